// A fresh main window for each test, built as start-up builds it, shown and active, over
// zero-filled matrices.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include "Forms.h"
#include "Unit1.h"
#include "matrices.h"

// The title as the window shows it: Qt's "[*]" placeholder becomes "*" while the window
// is modified and disappears otherwise.
inline QString ShownTitle() {
  QString title = Form1->windowTitle();
  title.replace("[*]", Form1->isWindowModified() ? "*" : "");
  return title;
}

// Settings live in a folder of this test program's own (WINDOW_TEST_MAIN), so that test
// programs run side by side never share recent files; each window starts without any.
inline void ForgetSettings() { QSettings("hungarian", "hungarian").clear(); }

inline void OpenWindow() {
  ForgetSettings();
  std::memset(WorkMatrix, 0, sizeof WorkMatrix);
  std::memset(CostMatrix, 0, sizeof CostMatrix);
  MatrixBound = 0;
  Application->CreateForm(Form1);
  Form1->show();
  QApplication::setActiveWindow(Form1);
  QVERIFY(QTest::qWaitForWindowActive(Form1));
}

inline void CloseWindow() {
  delete Form1;
  Form1 = nullptr;
}

inline QString CellText(int col, int row) {
  return QString::fromStdString(Form1->StringGrid1->Cells(col, row));
}

using Matrix = QList<QStringList>;  // row by row, as the grid shows it

// The texts of the grid's cells 1..n, row by row.
inline Matrix GridMatrix(int n) {
  Matrix m;
  for (int r = 1; r <= n; ++r) {
    QStringList row;
    for (int c = 1; c <= n; ++c) row << CellText(c, r);
    m << row;
  }
  return m;
}

inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

#define WINDOW_TEST_MAIN(Class)                                                   \
  int main(int argc, char* argv[]) {                                              \
    QStandardPaths::setTestModeEnabled(true);                                     \
    QApplication app(argc, argv);                                                 \
    const QTemporaryDir settings;                                                 \
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path()); \
    TApplication application(argv[0]);                                            \
    Class test;                                                                   \
    return QTest::qExec(&test, argc, argv);                                       \
  }
