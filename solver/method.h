// The assignment method over the matrices of matrices.h.
//
// Every routine takes its order from MatrixBound (N = MatrixBound - 1) and works on
// WorkMatrix in place; none touches CostMatrix. The two tests return 1 or 0.
#pragma once

#include <cstdint>
#include <string>

#include "matrices.h"

// Preparation.
void MaxToMin();      // every Value becomes the largest Value minus itself
void ReduceMatrix();  // rows reduced to a least Value of 0, then columns
void ClearMarks();    // every Mark of rows and columns 0..N becomes BlankMark

// Zero assignment.
int HasFreeZero();           // 1 when a zero of the N x N area is neither starred nor crossed
void AssignSingleZeros();    // row pass, then column pass, of the single-free-zero rule
int IsAssignmentComplete();  // 1 when exactly N cells are starred

// Line marking and adjustment.
void MarkLines();    // the first starless row, its crossed zeros' columns, their stars' rows
void AdjustMatrix(); // shift by the least Value of marked rows in unmarked columns (at most 1 000 000)

enum class TProblemType { Maximum, Minimum };

// The two states in which the routines above make no further progress.
enum class TStall {
  CompetingZeros,  // free zeros are left, but no row and no column holds exactly one
  ZeroAmount,      // the adjustment amount is 0: the matrix would not change
};

// What one calculation does, step by step, for a reader who follows the method.
// Each call sees WorkMatrix as it stands at that point. The default does nothing.
class TCalculationObserver {
 public:
  virtual ~TCalculationObserver() = default;
  // MaxToMin (when maximising), ReduceMatrix and ClearMarks have run.
  virtual void Prepared() {}
  // Iteration `iteration` (from 1) has starred and crossed all it can; its marks stand.
  // Also called when the single-zero rule stalls with free zeros left (StallResolved
  // follows), so that the stalled marks can be shown.
  virtual void ZerosAssigned(int iteration) { (void)iteration; }
  // MarkLines and AdjustMatrix have run; the line marks still stand.
  virtual void MatrixAdjusted(int iteration, TValue amount) { (void)iteration; (void)amount; }
  // `count` more adjustments identical to the last one were applied at once: the same
  // lines would have been marked again and again with the capped amount `amount`.
  // `iteration` is the last of the iterations so skipped; the next one is iteration + 1.
  // The line marks of the last adjustment still stand.
  virtual void AdjustmentsRepeated(int iteration, std::int64_t count, TValue amount) {
    (void)iteration; (void)count; (void)amount;
  }
  // The routines stalled in state `kind` during iteration `iteration` (for ZeroAmount,
  // after MatrixAdjusted with the amount 0), and the calculation was finished from the
  // stars and the matrix they reached by shortest augmenting paths. WorkMatrix now holds
  // the finished state: N stars, every other zero crossed, line marks blank. Completed
  // follows with the same iteration count.
  virtual void StallResolved(TStall kind, int iteration) { (void)kind; (void)iteration; }
  // The assignment is complete: N stars, every other zero crossed, line marks blank.
  virtual void Completed(int iterations) { (void)iterations; }
};

// One whole calculation on a loaded matrix.
//
// Requires: 1 <= MatrixBound <= MatrixSize; for every c, r in 1..N,
//   WorkMatrix[c][r].Value == CostMatrix[c][r] (the load).
// Guarantees: returns the least (TProblemType::Minimum) or greatest (Maximum) total of
//   CostMatrix over all ways of choosing one cell in every row and every column, exactly;
//   WorkMatrix's N x N area holds N stars on zeros, one in each row and column, and a
//   CrossMark on every other zero; every Value is 0 or more; the line marks are blank.
//   Always terminates.
std::int64_t Calculate(TProblemType type, TCalculationObserver* observer = nullptr);

// The text the result display writes for the cell at column c, row r: "*" on a starred
// cell, else the decimal Value. Shared by the window and the command-line tool.
std::string ResultText(int column, int row);
