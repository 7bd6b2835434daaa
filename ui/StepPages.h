// The pages of the step view: what one solve's record (StepRecord.h) shows, one page per
// entry of the view's list of steps. A page names its table (kept in the record, or made
// here from the one before it when the record kept none or a path's adjustment needs its
// own) and what is drawn on it: the lines, the marked rows and columns, the ringed cells
// and how much each row and column changes in the step. Nothing here solves: every number
// comes from the record, and a derived table only applies the changes the record states.
// No Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StepRecord.h"

enum class TPageKind {
  Entered,      // the matrix as entered (maximising: before it is turned round)
  RowMinima,    // each row's least number subtracted
  ColumnMinima,  // each column's least number subtracted
  Step,         // one step of the record (Lines, Adjustment, Cycle, FreeStars, Finish)
  PathAdjustment,  // one classic adjustment inside a path step
  PathSwap,     // the stars swapped along a path
  NoAssignment,  // the problem has no assignment: the lines that show it
};

struct TStepPage {
  TPageKind Kind = TPageKind::Step;
  std::string Title;
  std::string Sentence;
  int Step = -1;        // the record's step (Step, PathAdjustment, PathSwap), else -1
  int Adjustment = -1;  // PathAdjustment: which of the path's adjustments (from 0)

  // Lines drawn through rows and columns (1..N, [0] unused), or empty for none.
  std::vector<bool> RowLines;
  std::vector<bool> ColumnLines;
  // Rows and columns marked "+" (1..N), or empty for none.
  std::vector<bool> RowMarks;
  std::vector<bool> ColumnMarks;
  // Cells ringed: the least uncovered number, or each row's or column's minimum.
  std::vector<TGridCell> Ringed;
  // How the step changes the numbers: a cell changes by its row's amount plus its
  // column's (1..N), forbidden cells excepted; empty when nothing changes.
  std::vector<TValue> RowChange;
  std::vector<TValue> ColumnChange;

  TValue Change(int row, int column) const {
    if (RowChange.empty()) return 0;
    return RowChange[static_cast<std::size_t>(row)] + ColumnChange[static_cast<std::size_t>(column)];
  }
};

// The pages of `record` with their titles and sentences, in order; the tables are found
// by TStepPages::Table.
class TStepPages {
 public:
  explicit TStepPages(std::shared_ptr<const TStepRecord> record);

  const TStepRecord& Record() const { return *record_; }
  int Count() const { return static_cast<int>(pages_.size()); }
  const TStepPage& Page(int i) const { return pages_[static_cast<std::size_t>(i)]; }
  // The table page `i` shows. Made on the first call when the record holds none for it,
  // from the nearest table before it, and kept.
  const TTableau& Table(int i) const;

 private:
  void Add(TStepPage page, const TTableau* table);
  const TTableau* Kept(int i) const;
  // The table after page i's changes, stars as the page's step leaves them.
  TTableau After(int i) const;

  std::shared_ptr<const TStepRecord> record_;
  std::vector<TStepPage> pages_;
  std::vector<const TTableau*> tables_;             // the record's own, or null
  // Derived on demand: kept at every 32nd page and for the page asked for last, so that
  // a table is never made from more than 32 pages of changes and memory stays bounded.
  mutable std::vector<std::unique_ptr<TTableau>> made_;
  mutable int lastAsked_ = -1;
};
