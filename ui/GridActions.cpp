/*
 * Builds the window's commands, gathers them in the grid's context menu, and greys or enables
 * undo, redo and paste as the history and the clipboard change. Undo and redo are connected to the
 * history here; opening, saving, copying, pasting and deleting get no handler in this class, so
 * the code that holds it connects them. The two Ask methods show a modal dialog and return a path
 * without reading or writing the file. The history is kept by reference in the undo and redo
 * handlers, so it must live as long as they can fire.
 */
#include "GridActions.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

#include "GridHistory.h"
#include "Grids.h"
#include "RecentFiles.h"

namespace {

// The owner is the action's parent, which deletes it, and also the widget its shortcut context is
// measured from: with the grid as owner, Ctrl+C acts only while the grid or a child of it has the
// focus.
QAction* MakeAction(QWidget& owner, const QString& text, const QList<QKeySequence>& keys,
                    Qt::ShortcutContext context) {
  auto* action = new QAction(text, &owner);
  action->setShortcuts(keys);
  action->setShortcutContext(context);
  owner.addAction(action);
  return action;
}

// The platform's "save as" keys; where it has none (Windows, the offscreen platform), the
// key that GNOME, KDE and macOS give it.
QList<QKeySequence> SaveAsKeys() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::SaveAs);
  if (keys.isEmpty()) keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  return keys;
}

const QString kFilter = QStringLiteral(
    "Матрицы (*.txt *.tsv *.csv *.dat);;Все файлы (*)");

}  // namespace

TGridActions::TGridActions(QWidget& window, TStringGrid& grid, TGridHistory& history,
                           std::function<void(const QString&)> openRecent)
    : QObject(&window),
      Open(MakeAction(window, "Открыть…", {QKeySequence(Qt::CTRL | Qt::Key_O)}, Qt::WindowShortcut)),
      Save(MakeAction(window, "Сохранить", {QKeySequence(Qt::CTRL | Qt::Key_S)},
                      Qt::WindowShortcut)),
      SaveAs(MakeAction(window, "Сохранить как…", SaveAsKeys(), Qt::WindowShortcut)),
      Copy(MakeAction(grid, "Копировать", {QKeySequence(Qt::CTRL | Qt::Key_C)},
                      Qt::WidgetWithChildrenShortcut)),
      Paste(MakeAction(grid, "Вставить", {QKeySequence(Qt::CTRL | Qt::Key_V)},
                       Qt::WidgetWithChildrenShortcut)),
      Delete(MakeAction(grid, "Удалить", {QKeySequence(Qt::Key_Delete)},
                        Qt::WidgetWithChildrenShortcut)),
      Undo(MakeAction(window, "Отменить", {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                      Qt::WindowShortcut)),
      Redo(MakeAction(window, "Повторить",
                      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                      Qt::WindowShortcut)),
      window_(window),
      menu_(new QMenu(&grid)) {
  // The list's order is the menu's order. SaveAs must stand in it exactly once: its turn sets
  // recent_, which Recent() dereferences, and moves openRecent away.
  for (QAction* a : {Open, Save, SaveAs, Copy, Paste, Delete, Undo, Redo}) {
    a->setShortcutVisibleInContextMenu(true);
    menu_->addAction(a);
    if (a == SaveAs) {
      QMenu* recent = menu_->addMenu("Недавние файлы");
      recent_ = new TRecentFiles(*recent, std::move(openRecent));
      menu_->addSeparator();
    }
    if (a == Delete) menu_->addSeparator();
  }
  grid.SetPopupMenu(menu_);

  QUndoStack& stack = history.Stack();
  // The stack signals only changes, so the state at the start is set by hand.
  Undo->setEnabled(stack.canUndo());
  Redo->setEnabled(stack.canRedo());
  connect(&stack, &QUndoStack::canUndoChanged, Undo, &QAction::setEnabled);
  connect(&stack, &QUndoStack::canRedoChanged, Redo, &QAction::setEnabled);
  // Goes through the history, not the stack's own undo, so that an open cell editor is committed
  // first.
  connect(Undo, &QAction::triggered, this, [&history] { history.Undo(); });
  connect(Redo, &QAction::triggered, this, [&history] { history.Redo(); });

  UpdatePaste();
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TGridActions::UpdatePaste);
  // A second look as the menu opens, in case a clipboard change went unreported.
  connect(menu_, &QMenu::aboutToShow, this, &TGridActions::UpdatePaste);
}

void TGridActions::AddMenuItem(QAction* action) { menu_->addAction(action); }

// Whether the clipboard offers text at all; its text itself is fetched only by a paste.
void TGridActions::UpdatePaste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  Paste->setEnabled(data && data->hasText());
}

QString TGridActions::AskOpenPath(const QString& folder) {
  QFileDialog dialog(&window_, "Открыть матрицу", folder, kFilter);
  dialog.setOptions(DialogOptions);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString TGridActions::AskSavePath(const QString& folder, const QString& name) {
  QFileDialog dialog(&window_, "Сохранить матрицу", folder, kFilter);
  dialog.setOptions(DialogOptions);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added when the typed name has no suffix: "m" becomes "m.txt", while "m.csv" stays as typed.
  dialog.setDefaultSuffix("txt");
  // filePath joins the two, "/data" and "a.txt" giving "/data/a.txt", and leaves an absolute name
  // as it is.
  if (!name.isEmpty()) dialog.selectFile(folder.isEmpty() ? name : QDir(folder).filePath(name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}
