// Prints each step of one calculation as a student would write it down: the matrix
// after every stage with its marks, the lines each adjustment is drawn through with
// their count, the matrix before and after each shift, and each stall in words with the
// augmenting paths that resolved it.
#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "classic_method.h"
#include "method.h"

// Whether the cell at column c, row r of the tableau is forbidden: it then shows "-".
using TForbidden = std::function<bool(int column, int row)>;

class TTracePrinter : public TCalculationObserver {
 public:
  TTracePrinter(std::ostream& out, TProblemType type, TForbidden forbidden = [](int, int) { return false; })
      : out_(out), type_(type), forbidden_(std::move(forbidden)) {}

  void Prepared() override;
  void ZerosAssigned(int iteration) override;
  void MatrixAdjusted(int iteration, TValue amount) override;
  void CyclesRepeated(int iteration, int period, std::int64_t count) override;
  void FreeZerosStarred() override;
  void PathAugmented(const TAugmentingPath& path) override;
  void StallResolved(TStall kind, int iteration) override;
  void Completed(int iterations) override;

 private:
  std::ostream& out_;
  TProblemType type_;
  TForbidden forbidden_;
  // The Values before the path joined next, row by row, so that its changes can be told.
  std::vector<TValue> pathBefore_;
  void KeepPathValues();
  // The Values as the single-zero rule left them, so that an adjustment can be shown
  // before the numbers changed: before_[(c - 1) * N + (r - 1)].
  std::vector<TValue> before_;
  // The star column of each row at the last ZerosAssigned (0 for none).
  std::vector<int> stars_;
  // The steps of the shortest-path finish, told after the stall that it resolved.
  std::ostringstream finish_;
  int paths_ = 0;
  TValue lastAmount_ = 0;  // of the last adjustment shown
};

// A tableau's N x N area as a table: each number followed by its mark ("*" starred,
// "|" crossed; shown on zeros only; a forbidden cell shows "-"), the header row holding the column numbers with the column marks ("+"),
// the first column the row numbers with the row marks. Each line ends with "\n".
void PrintWorkMatrix(std::ostream& out, const TTableauView& tableau, const TForbidden& forbidden);

// The steps of a solution by the classic method, as --trace prints them: the reduction,
// then each iteration's matrix with its independent zeros ("*"), the marked rows and
// columns ("+"), the least uncovered number ("<"), the lines against N and what was
// subtracted, and at the end the assignment and its sum. Words from StepText.h.
void PrintClassicTrace(std::ostream& out, const TClassicSolution& solution);
