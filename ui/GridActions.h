// The window's file, clipboard and history commands as actions, each with its shortcut,
// and the grid's context menu built from them (right button, or the menu key).
//
// Open, save, undo and redo act anywhere in the window; copy, paste and Delete act on the
// grid (in the order box and in an open cell editor those keys keep their own meaning,
// and so does Ctrl+Z). The menu also offers the files opened last. An action is greyed while it cannot act: paste while the clipboard holds
// no text, undo and redo while there is nothing to undo or redo.
#pragma once

#include <QAction>
#include <QFileDialog>
#include <QList>
#include <QMenu>
#include <QObject>

#include <functional>

class TGridHistory;
class TRecentFiles;
class TStringGrid;

class TGridActions : public QObject {
  Q_OBJECT
 public:
  // `openRecent` opens a file the recent-files submenu offers.
  TGridActions(QWidget& window, TStringGrid& grid, TGridHistory& history,
               std::function<void(const QString& path)> openRecent);

  QAction* const Open;
  QAction* const Save;    // Ctrl+S: to the grid's file
  QAction* const SaveAs;  // the platform's "save as" key: always asks
  QAction* const Copy;
  QAction* const Paste;
  QAction* const Delete;
  QAction* const Undo;
  QAction* const Redo;

  // Adds an item at the end of the grid's context menu; the action acts on the window
  // through its own connections.
  void AddMenuItem(QAction* action);
  QMenu& Menu() { return *menu_; }
  TRecentFiles& Recent() { return *recent_; }

  // The options of the open and save dialogs (tests ask for Qt's own dialog).
  QFileDialog::Options DialogOptions;
  // The standard dialogs, starting in `folder` (the working folder when empty), the save
  // dialog with `name` filled in: the chosen file, or the empty text when the user
  // cancelled.
  QString AskOpenPath(const QString& folder);
  QString AskSavePath(const QString& folder, const QString& name);

 private:
  void UpdatePaste();

  QWidget& window_;
  QMenu* menu_;  // the grid owns it
  TRecentFiles* recent_;
};
