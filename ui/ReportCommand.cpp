/*
 * Saves the course of a solution as an HTML report and then opens it. The source is either a
 * finished record or an input from which the course is recorded at the moment of saving; where
 * both are held, the record wins. The Remember overloads and Forget set the source and enable or
 * grey the action, Save asks for the path and the kind of report, and SaveTo renders, writes and
 * opens the file.
 */
#include "ReportCommand.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>
#include <string>

#include "Dialogs.h"
#include "Forms.h"
#include "HtmlReport.h"

namespace {

// The two kinds of report the save dialog offers, as its file types.
const QString kWindowFilter = "Ход решения, как его ведёт окно (*.html *.htm)";
// Save compares the chosen filter with this very text to tell the kind of report, so the dialog
// must be given the same string.
const QString kClassicFilter = "Ход решения классическим методом учебников (*.html *.htm)";

}  // namespace

TReportCommand::TReportCommand(QWidget& window)
    : QObject(&window),
      Action(new QAction("Сохранить ход решения…", &window)),
      OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      window_(window) {
  Action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
  Action->setShortcutContext(Qt::WindowShortcut);
  Action->setShortcutVisibleInContextMenu(true);
  // Greyed until a Remember call supplies something to report.
  Action->setEnabled(false);
  window.addAction(Action);
  connect(Action, &QAction::triggered, this, &TReportCommand::Save);
}

void TReportCommand::Remember(TProblemType type) {
  input_ = TStepInput::FromCostMatrix(type);
  Action->setEnabled(true);
}

void TReportCommand::Forget() {
  input_.reset();
  Action->setEnabled(false);
}

// A null record is accepted: it drops the one held and greys the action.
void TReportCommand::Remember(std::shared_ptr<const TStepRecord> record) {
  record_ = std::move(record);
  Action->setEnabled(record_ != nullptr);
}

void TReportCommand::Save() {
  if (!input_ && !record_) return;
  const TProblemType type = record_ ? record_->Type : input_->Problem.Type;
  const int order = record_ ? record_->Order : input_->Problem.Rows;
  QString folder = StartFolder ? StartFolder() : QString();
  if (folder.isEmpty()) folder = QDir::currentPath();
  QFileDialog dialog(&window_, "Сохранить ход решения", folder);
  // A record was made by one method, so only that kind is offered; an input can still be played
  // through by either, and the user picks by file type.
  if (record_)
    dialog.setNameFilters({record_->Method == TStepMethod::Classic ? kClassicFilter : kWindowFilter, "Все файлы (*)"});
  else
    dialog.setNameFilters({kWindowFilter, kClassicFilter, "Все файлы (*)"});
  dialog.setOptions(DialogOptions);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix("html");
  dialog.selectFile(QDir(folder).filePath(QString::fromStdString(ReportFileName(type, order))));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // For an input, any choice but the classic filter, "all files" included, gives the window's
  // kind.
  SaveTo(dialog.selectedFiles().front(), record_ ? record_->Method == TStepMethod::Classic
                                                 : dialog.selectedNameFilter() == kClassicFilter);
}

// `classic` matters only for an input, since a record is rendered as it stands. The result tells
// whether the file was written, not whether it could be opened.
bool TReportCommand::SaveTo(const QString& path, bool classic) {
  if (!input_ && !record_) return false;
  const std::string html = record_ ? RenderHtmlReport(*record_)
                                   : RenderHtmlReport(classic ? RecordClassic(*input_) : RecordWindow(*input_));
  // Written beside the target and renamed over it at the end: a failure leaves any
  // earlier file of that name as it was.
  QSaveFile file(path);
  // The steps stop at the first failure, so commit, which replaces the target, is reached only
  // after every byte was accepted.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(html.data(), static_cast<qint64>(html.size())) == static_cast<qint64>(html.size()) &&
                       file.commit();
  if (!written) {
    const QFileInfo target(path);
    // Tested from the most specific cause down; the system's own error text is used when the
    // folder exists and the target is not itself a folder.
    const QString reason = !target.absoluteDir().exists() ? QString("папки «%1» нет").arg(QDir::toNativeSeparators(target.absolutePath()))
                           : target.isDir()              ? QString("это папка")
                                                         : QString("нет прав на запись или нет места на диске (%1)").arg(file.errorString());
    // Both values go into one arg call, so a "%2" inside the path is not taken for the place of
    // the reason.
    const QString message =
        QString("Не удалось сохранить ход решения в файл «%1»: %2").arg(QDir::toNativeSeparators(path), reason);
    if (Application) Application->ShowException(std::runtime_error(message.toStdString()));
    return false;
  }
  // The report is already on disk here, so a failed opening only tells the user where it is and
  // still counts as success.
  if (!OpenUrl(QUrl::fromLocalFile(path)))
    ShowMessage(QString("Ход решения сохранён в файл «%1»; откройте его в браузере.")
                    .arg(QDir::toNativeSeparators(path))
                    .toStdString());
  return true;
}
