// "Показать ход решения…" (F7, also in the grid's context menu): the step view
// (StepView.h) on the grid's current matrix and problem type, read as "Расчёт" reads them:
// each cell of columns 1..N, column by column, each from the top, converted to an integer;
// a cell that is not a number gets the same error box, becomes the grid's current cell,
// and no view opens. The read goes into the view's own problem: the solver's matrices,
// the grid and the result "Заценить" shows stay as they were.
#pragma once

#include <QAction>
#include <QObject>

class TForm1;
class TStepView;

class TStepCommand : public QObject {
  Q_OBJECT
 public:
  // Creates the action on `form` (its shortcut acts anywhere in the main window) and
  // adds it to the grid's context menu.
  explicit TStepCommand(TForm1& form);

  QAction* const Action;

  // Reads the grid and shows the view on it, beside the main window; returns false after
  // the error box when a cell is not a number.
  bool Show();
  // The view, once it has been opened (it lives as long as the main window).
  TStepView* View() const { return view_; }

 private:
  TForm1& form_;
  TStepView* view_ = nullptr;
};
