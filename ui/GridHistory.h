// The window's history of grid changes for undo and redo, on Qt's undo framework.
//
// Each step is one command of the window that changed the grid other than typing in an
// open cell editor (which has its own undo): a paste, an open, the result display, an
// acceptance of another order. A step keeps the order as it stood before and after
// (grid shape, MatrixBound, order box) and the cells whose texts changed, with both
// texts; undo and redo set the one or the other back.
#pragma once

#include <QUndoStack>

#include <functional>
#include <string>
#include <vector>

#include "Grids.h"

// The order as the window holds it: the grid's shape, MatrixBound and the order box.
struct TOrderState {
  TGridShape Shape;
  int Bound = 0;
  std::string OrderText;
  bool operator==(const TOrderState&) const = default;
};

class TGridHistory {
 public:
  // How the window's order is read and set back.
  struct TOrderAccess {
    std::function<TOrderState()> Capture;
    std::function<void(const TOrderState&)> Restore;
  };

  // Steps kept: older ones are dropped, so that many large pastes cannot exhaust memory.
  static constexpr int Limit = 100;

  TGridHistory(TStringGrid& grid, TOrderAccess access);

  QUndoStack& Stack() { return stack_; }

  // Runs `change` and keeps what it changed (order and cell texts) as one step named
  // `name`; a change that changed nothing leaves no step. When `change` throws, what it
  // changed before is kept all the same, and the exception goes on.
  void Record(const QString& name, const std::function<void()>& change);

 private:
  TStringGrid& grid_;
  TOrderAccess access_;
  QUndoStack stack_;
};
