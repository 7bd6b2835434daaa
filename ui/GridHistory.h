// The window's history of grid changes for undo and redo, on Qt's undo framework.
//
// Each step is one change of the grid: a paste, the typing in one cell (from the opening
// of its editor to its closing), a Delete, an open, the result display, an acceptance
// of another order. A step keeps the window's state as it stood before and after (grid
// shape, MatrixBound, order box, the file the grid belongs to and what that file holds) and the cells whose texts
// changed, with both texts; undo and redo set the one or the other back. An open cell
// editor is closed, keeping its text as a step of its own, before any other step.
#pragma once

#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CellText.h"
#include "Grids.h"

// The order as the window holds it: the grid's shape, MatrixBound and the order box; and
// the file the grid was last opened from or saved to (empty: none).
struct TOrderState {
  TGridShape Shape;
  int Bound = 0;
  std::string OrderText;
  QString File;
  // The matrix as that file holds it (or as the window started, without a file): what
  // the cells are compared with to tell whether there is anything unsaved.
  std::shared_ptr<const TCellBlock> Baseline;
  bool operator==(const TOrderState&) const = default;
};

class TGridHistory {
 public:
  // How the window's order is read and set back: Restore(state, leaving) sets `state`
  // where `leaving` stood.
  struct TOrderAccess {
    std::function<TOrderState()> Capture;
    std::function<void(const TOrderState& state, const TOrderState& leaving)> Restore;
  };

  // Steps kept: older ones are dropped, so that many large pastes cannot exhaust memory.
  static constexpr int Limit = 100;

  TGridHistory(TStringGrid& grid, TOrderAccess access);

  QUndoStack& Stack() { return stack_; }

  // Undo and redo as the window's commands give them: an open cell editor is closed
  // first, so that its typing is the step they undo or redo past.
  void Undo();
  void Redo();

  // Runs `change` and keeps what it changed (order and cell texts) as one step named
  // `name`; a change that changed nothing leaves no step. When `change` throws, what it
  // changed before is kept all the same, and the exception goes on.
  void Record(const QString& name, const std::function<void()>& change);

  // Keeps the typing in one cell, already in the grid, as one step.
  void RecordEdit(const TCellChange& change);

 private:
  TStringGrid& grid_;
  TOrderAccess access_;
  QUndoStack stack_;
};
