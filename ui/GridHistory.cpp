/*
 * Turns grid changes into commands on a QUndoStack. Record captures the order before and after a
 * change and journals the cells in between; the step made from them writes either side back. Undo
 * and Redo commit the open editor before they move the stack.
 */
#include "GridHistory.h"

#include <utility>

namespace {

class TGridStep : public QUndoCommand {
 public:
  TGridStep(const QString& name, TStringGrid& grid, const TGridHistory::TOrderAccess& access,
            TOrderState before, TOrderState after, std::vector<TCellChange> cells)
      : QUndoCommand(name),
        grid_(grid),
        access_(access),
        before_(std::move(before)),
        after_(std::move(after)),
        cells_(std::move(cells)) {}

  void undo() override { Apply(before_, after_, &TCellChange::Before); }

  // The first redo comes when the step is pushed, after the change itself was made.
  void redo() override {
    if (done_) {
      done_ = false;
      return;
    }
    Apply(after_, before_, &TCellChange::After);
  }

 private:
  // The order first: texts are kept whether their cells are shown or not.
  void Apply(const TOrderState& order, const TOrderState& leaving,
             std::string TCellChange::*text) {
    access_.Restore(order, leaving);
    grid_.BeginUpdate();
    // Both directions walk the list forwards, so they rely on a cell standing in it once.
    for (const TCellChange& c : cells_) grid_.SetCells(c.Col, c.Row, c.*text);
    grid_.EndUpdate();
  }

  TStringGrid& grid_;
  // Refers to the history's own access_, which is declared before stack_ and so outlives the
  // steps.
  const TGridHistory::TOrderAccess& access_;
  TOrderState before_, after_;
  std::vector<TCellChange> cells_;
  bool done_ = true;
};

}  // namespace

TGridHistory::TGridHistory(TStringGrid& grid, TOrderAccess access)
    : grid_(grid), access_(std::move(access)) {
  stack_.setUndoLimit(Limit);
}

void TGridHistory::Record(const QString& name, const std::function<void()>& change) {
  grid_.CommitEdit();
  TOrderState before = access_.Capture();
  grid_.Model().BeginJournal();
  auto keep = [&] {
    // Ended before the comparison, so the journal is closed even when no step is kept or the
    // change threw.
    std::vector<TCellChange> cells = grid_.Model().EndJournal();
    TOrderState after = access_.Capture();
    if (cells.empty() && after == before) return;
    // The stack owns the step and calls its redo at once, the call that done_ swallows.
    stack_.push(new TGridStep(name, grid_, access_, std::move(before), std::move(after),
                              std::move(cells)));
  };
  try {
    change();
  } catch (...) {
    keep();
    throw;
  }
  keep();
}

void TGridHistory::RecordEdit(const TCellChange& change) {
  // One state serves as both sides: typing leaves the order alone.
  TOrderState state = access_.Capture();
  stack_.push(new TGridStep("Ввод", grid_, access_, state, state, {change}));
}

void TGridHistory::Undo() {
  grid_.CommitEdit();
  stack_.undo();
}

void TGridHistory::Redo() {
  grid_.CommitEdit();
  stack_.redo();
}
