// "Сохранить ход решения…": the report of the last completed calculation, saved as an
// HTML file through the standard save dialog and then opened in the desktop's browser.
//
// The command keeps what that calculation started from (the problem type and the entered
// numbers) and draws the report by a watched rerun of it (report/), which leaves the
// solver's matrices as they were; the window itself holds no report logic. It is greyed
// until a calculation completes, and again from the start of a calculation that does not.
#pragma once

#include <QAction>
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "StepRecord.h"

class TReportCommand : public QObject {
  Q_OBJECT
 public:
  // Creates the action on `window` (its shortcut, Ctrl+Shift+H, acts anywhere in it and
  // clashes with no standard key: Ctrl+Shift+S is the platform's "save as").
  explicit TReportCommand(QWidget& window);

  QAction* const Action;

  // A calculation of the numbers in CostMatrix for `type` has just completed.
  void Remember(TProblemType type);
  // A calculation has begun: until it completes there is no report to save.
  void Forget();
  // The step view's command: the report of `record`, by the method it was solved by,
  // which the save dialog then offers as its one file type; nothing is solved again.
  void Remember(std::shared_ptr<const TStepRecord> record);

  // Asks for the file and the method (two file types: the window's variant, as the
  // calculation ran, or the classic method of the textbooks), writes the report and opens
  // it; on failure says so in the error box and changes nothing else.
  void Save();
  // Writes the report of the remembered calculation, by the classic method when asked, to
  // `path` and opens it. Returns false, after the error box, when the file cannot be
  // written.
  bool SaveTo(const QString& path, bool classic = false);

  // Where the save dialog starts (the window's file dialogs' folder); the working folder
  // when it gives the empty text.
  std::function<QString()> StartFolder;
  // The options of the save dialog (tests ask for Qt's own dialog).
  QFileDialog::Options DialogOptions;
  // Opens the saved report; QDesktopServices::openUrl by default, which hands it to the
  // desktop's browser. Returns false when the desktop has none.
  std::function<bool(const QUrl&)> OpenUrl;

 private:
  QWidget& window_;
  std::optional<TStepInput> input_;
  std::shared_ptr<const TStepRecord> record_;
};
