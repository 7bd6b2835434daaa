/*
 * Turns the main window's grid into a TStepInput and opens the step view on it whenever the action
 * is triggered. Show converts the whole grid before it makes or refills a view, so a cell that
 * fails to convert leaves an already open view as it was. The view is created on the first
 * successful call and refilled through Open on later ones.
 */
#include "StepCommand.h"

#include <QGuiApplication>
#include <QScreen>

#include "Classes.h"
#include "StepView.h"
#include "SysUtils.h"
#include "Unit1.h"

TStepCommand::TStepCommand(TForm1& form)
    : QObject(&form), Action(new QAction("Показать ход решения…", &form)), form_(form) {
  Action->setShortcut(QKeySequence(Qt::Key_F7));
  Action->setShortcutContext(Qt::WindowShortcut);
  Action->setShortcutVisibleInContextMenu(true);
  form.addAction(Action);
  form.Actions().AddMenuItem(Action);
  connect(Action, &QAction::triggered, this, [this] { DispatchEvent([this] { Show(); }); });
}

bool TStepCommand::Show() {
  const int n = MatrixBound - 1;
  TStepInput input;
  input.Problem.Rows = input.Problem.Columns = std::max(n, 0);
  input.Problem.Entries.assign(static_cast<std::size_t>(input.Problem.Rows) * static_cast<std::size_t>(input.Problem.Columns), 0);
  // Declared outside the try so that the handler still knows which cell failed to convert.
  int col = 0, row = 0;
  try {
    for (col = 1; col <= n; ++col)
      for (row = 1; row <= n; ++row)
        input.Problem.Entries[input.Problem.Index(row - 1, col - 1)] = StrToInt(form_.StringGrid1->Cells(col, row));
  } catch (const EConvertError& e) {
    if (Application) Application->ShowException(e);
    form_.StringGrid1->SetCurrentCell(col, row);
    form_.StringGrid1->setFocus();
    return false;
  }
  input.Problem.Type = form_.RadioGroup1->Buttons(0)->Checked() ? TProblemType::Maximum : TProblemType::Minimum;
  const bool first = view_ == nullptr;
  if (first) view_ = new TStepView(&form_);
  view_->Open(std::move(input));
  // Placed only once, so a later call leaves the window where the user has moved it.
  if (first) {
    // Beside the main window, on its screen.
    const QRect main = form_.frameGeometry();
    QPoint at(main.right() + 8, main.top());
    if (const QScreen* screen = form_.screen()) {
      const QRect free = screen->availableGeometry();
      // std::clamp needs a low bound not above the high one, so the high bound is raised to the
      // left edge when the view is wider than the free area.
      at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - view_->width())));
      at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - view_->height())));
    }
    view_->move(at);
  }
  view_->show();
  view_->raise();
  view_->activateWindow();
  return true;
}
