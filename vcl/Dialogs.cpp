/*
 * Wraps Qt's message box and plain-text clipboard so that callers pass and receive UTF-8 and need
 * no Qt types.
 */
#include "Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QMessageBox>

#include "Forms.h"
#include "StdCtrls.h"

void ShowMessage(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, Application ? Application->Title() : QString(),
                  ToQString(text), QMessageBox::Ok);
  // Clears the icon that some styles put on OK.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.exec();
}

std::string ClipboardText() { return ToUtf8(QGuiApplication::clipboard()->text()); }

void SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}
