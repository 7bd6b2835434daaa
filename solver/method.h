// The assignment method over the matrices of matrices.h: the solver's contract.
//
// Terms. N = MatrixBound - 1; the area is the cells WorkMatrix[c][r] with c, r in 1..N
// (column first). A free zero is a cell of the area whose Value is 0 and whose Mark is
// neither StarMark nor CrossMark (BlankMark, the character 0 and anything else count as
// blank). A row is starless when none of its cells in the area carries StarMark. A row
// or column is marked when its line mark (WorkMatrix[0][r] or WorkMatrix[c][0]) is
// LineMark.
//
// Every routine requires 1 <= MatrixBound <= MatrixSize (an order from 0 to MaxOrder),
// takes no argument, works on WorkMatrix in place, touches no cell with an index above
// N, never touches CostMatrix, and allocates nothing. Loops run from 1 while the index
// is below MatrixBound, columns in the outer loop; only ClearMarks runs from 0. The two
// tests return exactly 1 or 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "matrices.h"

// ---- Preparation ----

// Ensures: with m the largest Value of the area (found in column-major order, starting
// from WorkMatrix[1][1]), every Value v of the area becomes m - v. Afterwards every Value
// is 0 or more, and the cheapest assignment is the dearest one before. Marks untouched.
// Exact for Values loaded from 32-bit entries (the difference needs 33 bits), and for the
// forbidden cells of window_method.h (below 2^40).
void MaxToMin();

// Ensures: each row r = 1..N in turn loses its least Value, then each column c = 1..N in
// turn loses its least Value as the rows left it. Afterwards every Value is 0 or more and
// every row and column of the area holds a 0; every full assignment's total changed by
// the same constant. Rows come first: the result differs from columns first. Marks
// untouched.
void ReduceMatrix();

// Ensures: the Mark of every cell with both indices in 0..N is BlankMark: the area's
// marks, the row and column marks and WorkMatrix[0][0]. Values untouched.
void ClearMarks();

// ---- Zero assignment ----

// Returns 1 when the area holds a free zero, else 0. Changes nothing.
int HasFreeZero();

// Row pass, then column pass. The row pass takes rows 1..N in order: a row holding
// exactly one free zero, counted with the marks as they stand at its turn, gets StarMark
// on it, and every other zero of that star's column that is not starred gets CrossMark.
// The column pass does the same for columns 1..N, crossing along the star's row. A line
// with no free zero or with two or more is passed over: there is no tie-break.
// Requires, for its guarantees: the marks of the area were blank when the iteration began
// and the Values have not changed since. Ensures then: marks only move from blank to
// StarMark or CrossMark; stars and crosses stand only on zeros; each row and column holds
// at most one star; a zero is free exactly while neither its row nor its column holds a
// star. A call that stars nothing changes no mark (competing free zeros, see TStall).
void AssignSingleZeros();

// Returns 1 when exactly N cells of the area carry StarMark, else 0. Only the count is
// compared. Order 0 gives 1. Changes nothing.
int IsAssignmentComplete();

// ---- Line marking and adjustment ----

// Requires: blank line marks; no free zero left (HasFreeZero returned 0); fewer than N
// stars. Ensures: the first starless row s gets LineMark; then every column in which s
// holds CrossMark; then every row holding a star in one of those columns. Nothing more:
// the marking does not continue from the rows found last. Under the requirements there
// is exactly one more marked row than marked columns, and some column stays unmarked.
// With every row starred it marks nothing. Only line marks are written.
void MarkLines();

// Requires: the line marks of MarkLines. The amount starts at 1 000 000 (the cap, not
// the largest integer) and becomes any smaller Value of a marked row in an unmarked
// column; the amount is subtracted from every such cell and added to every cell of an
// unmarked row in a marked column; other cells keep their Value; no mark changes.
// Ensures: every Value stays 0 or more; every full assignment's total drops by the
// amount, so the cheapest stays the cheapest. An amount below the cap creates a zero; an
// amount of 0 changes nothing (see TStall).
void AdjustMatrix();

enum class TProblemType { Maximum, Minimum };

// The states in which Calculate stops running the routines above and finishes by other
// means: in the first two the routines make no further progress.
enum class TStall {
  CompetingZeros,  // a call of AssignSingleZeros starred nothing while HasFreeZero was 1
  ZeroAmount,      // the adjustment amount was 0: AdjustMatrix would change nothing
  WorkBudget,      // WorkBudget(N) spent: the routines still progressed, too slowly
};

// The work a calculation of order `order` spends in its loop before it finishes by other
// means, in units of about one cell visited or one word of a bit set handled: a fixed
// part for small orders and a part that grows as N^2, the cost of one pass over the
// matrix. Every adjustment lowers the sum of the Values, so the routines alone would end
// too, but a small amount against Values near 2^32 can take some 10^8 iterations where
// they do not repeat as a cycle (cycles are taken at once). Random matrices of every kind
// finish or stall far below the budget; what reaches it takes at most a few times the
// time of a shortest-path solver on the same matrix, the finish included.
constexpr std::int64_t WorkBudget(int order) {
  return 6'000 + 30LL * order * order;
}

// One augmenting path of the shortest-path finish, from the column it joined to the
// assignment to the starless row where it ended. The path alternates new and old stars:
// the cells (Column[i], Row[i]) for i in 0..Length-1 are starred, and for i >= 1 the star
// at (Column[i], Row[i - 1]) moved away from there (Row[i - 1] had been that column's
// star row). Column[0] is the joined column; Row[Length - 1] was starless.
struct TAugmentingPath {
  int Length;
  int Column[MatrixSize];
  int Row[MatrixSize];
  // The least total of the Values along such a path before it was taken: 0 when it ran
  // over zeros only and nothing moved; otherwise the Values were shifted by lines (less
  // in the columns the search reached, more in the rows it reached) so that it runs over
  // zeros, the others staying 0 or more.
  TValue Shift;
  // The rows the search reached, in the order it reached them, Reached of them: row
  // ReachedRow[i] at distance ReachedDistance[i] (what the Values had to fall by for it to
  // be reached), through the cell in column ReachedFrom[i]; ReachedStar[i] is the column of
  // its star then, through which the search went on, and 0 for the last, the starless row.
  // Distances never fall along the order. Each row in the matrix after the path rose by
  // Shift less its distance, each reached column (Column[0] and the reached stars'
  // columns) fell by Shift less the distance of the row whose star took the search there
  // (Column[0]: by Shift), and nothing else changed.
  int Reached;
  int ReachedRow[MatrixSize];
  int ReachedFrom[MatrixSize];
  int ReachedStar[MatrixSize];
  TValue ReachedDistance[MatrixSize];
};

// A tableau laid out as WorkMatrix is, column by column with the line marks at index 0:
// the cell at column c, row r (0..Order each) is Cells[c * Stride + r]. The window's
// calculation views WorkMatrix itself (Stride MatrixSize); a solver object views its own.
struct TTableauView {
  TCell* Cells = nullptr;
  int Stride = 0;
  int Order = 0;

  TCell* Column(int column) const { return Cells + static_cast<std::ptrdiff_t>(column) * Stride; }
  TCell& At(int column, int row) const { return Column(column)[row]; }
};

// The view of WorkMatrix at the order MatrixBound gives.
TTableauView WindowTableau();

// What one calculation does, step by step, for a reader who follows the method.
// Each call sees the calculation's tableau (Tableau(): WorkMatrix for Calculate) as it
// stands at that point, with the marks the routines would have made. The default does
// nothing.
class TCalculationObserver {
 public:
  virtual ~TCalculationObserver() = default;
  // The tableau the calculation works on; set before the first hook.
  const TTableauView& Tableau() const { return tableau_; }
  void Watch(const TTableauView& tableau) { tableau_ = tableau; }
  // MaxToMin (when maximising), ReduceMatrix and ClearMarks have run.
  virtual void Prepared() {}
  // Iteration `iteration` (from 1) has starred and crossed all it can; its marks stand.
  // Also called when the single-zero rule stalls with free zeros left (StallResolved
  // follows), so that the stalled marks can be shown.
  virtual void ZerosAssigned(int iteration) { (void)iteration; }
  // MarkLines and AdjustMatrix have run; the line marks still stand.
  virtual void MatrixAdjusted(int iteration, TValue amount) { (void)iteration; (void)amount; }
  // The last `period` iterations (each reported by ZerosAssigned and MatrixAdjusted) form
  // a cycle: the matrix had the same zeros when they began as it has now, and `count`
  // more repetitions of them, with the same stars, crosses, marked lines and amounts,
  // were applied at once. `iteration` is the last of the iterations so skipped; the next
  // one is iteration + 1. The line marks of the cycle's last adjustment still stand. With
  // period 1 this is a run of capped adjustments of the same lines.
  virtual void CyclesRepeated(int iteration, int period, std::int64_t count) {
    (void)iteration; (void)period; (void)count;
  }
  // The routines stalled in state `kind` during iteration `iteration` (for ZeroAmount,
  // after MatrixAdjusted with the amount 0; for WorkBudget, right after ZerosAssigned),
  // and the calculation was finished from the stars and the matrix they reached by
  // shortest augmenting paths (FreeZerosStarred and PathAugmented tell its steps before
  // this call). WorkMatrix now holds the finished state: N stars, every other zero
  // crossed, line marks blank. Completed follows with the same iteration count.
  virtual void StallResolved(TStall kind, int iteration) { (void)kind; (void)iteration; }
  // The shortest-path finish after a stall has starred every zero whose row and column
  // held no star yet (each column in turn takes its first such zero). WorkMatrix holds the
  // stars so far with CrossMark on every other zero, line marks blank. Called before the
  // first PathAugmented, and only when the finish runs.
  virtual void FreeZerosStarred() {}
  // The shortest-path finish has joined one more column to the assignment along `path`.
  // WorkMatrix holds the Values after the shift the path needed and the stars so far,
  // with CrossMark on every other zero, line marks blank.
  virtual void PathAugmented(const TAugmentingPath& path) { (void)path; }
  // The assignment is complete: N stars, every other zero crossed, line marks blank.
  virtual void Completed(int iterations) { (void)iterations; }

 private:
  TTableauView tableau_;
};

// Loads a matrix of order `order` for Calculate, as the window loads its grid: MatrixBound
// becomes order + 1; then for each column c = 1..order (outer loop) and each row
// r = 1..order (inner loop), WorkMatrix[c][r].Value takes entry(c, r), and after it
// CostMatrix[c][r] takes entry(c, r) again: two calls per cell, each store from its own
// call. An exception thrown by `entry` ends the load at that cell and goes on to the
// caller: the cells before it in that order hold their new numbers, it and every later
// one keep what they held. An order outside 0..MaxOrder changes nothing and returns
// false. No mark is written.
template <typename TEntry>
bool LoadMatrix(int order, TEntry&& entry) {
  if (order < 0 || order > MaxOrder) return false;
  MatrixBound = order + 1;
  for (int c = 1; c <= order; ++c)
    for (int r = 1; r <= order; ++r) {
      WorkMatrix[c][r].Value = static_cast<std::int32_t>(entry(c, r));
      CostMatrix[c][r] = static_cast<std::int32_t>(entry(c, r));
    }
  return true;
}

// One whole calculation on a loaded matrix: MaxToMin when maximising, ReduceMatrix,
// ClearMarks, then the calculation loop (while HasFreeZero, AssignSingleZeros; stop when
// IsAssignmentComplete; else MarkLines, AdjustMatrix, ClearMarks and again).
//
// Requires: 1 <= MatrixBound <= MatrixSize (otherwise it returns 0 and changes nothing);
//   for every c, r in 1..N, WorkMatrix[c][r].Value == CostMatrix[c][r] (LoadMatrix). The
//   marks may hold anything.
// Guarantees: returns the least (TProblemType::Minimum) or greatest (Maximum) total of
//   CostMatrix over all ways of choosing one cell in every row and every column, exactly
//   (64-bit, for any 32-bit entries); WorkMatrix's N x N area holds N stars on zeros, one
//   in each row and column, and a CrossMark on every other zero, every other Mark of rows
//   and columns 0..N is BlankMark; every Value is 0 or more, and the area is the prepared
//   matrix (after MaxToMin, if any) minus a constant per row and per column. Nothing with
//   an index above N is touched, nor CostMatrix.
//   So the final Values certify the total: there are row potentials u and column
//   potentials v (ComputePotentials, certificate.h) with Value == entry - u_r - v_c
//   (Minimum) or u_r + v_c - entry (Maximum) at every cell, entry the CostMatrix number;
//   entry - u_r - v_c is then 0 or more (Minimum) or 0 or less (Maximum) everywhere, 0
//   on every star, and the potentials add up to the total. The optimal assignments are
//   exactly the perfect assignments on the final zeros (FindAlternativeAssignment).
//   Wherever the loop above reaches a complete assignment by itself within the work
//   budget, the stars, the crosses, the final Values and the total are exactly the
//   loop's, with or without an observer: the loop runs on bit sets of the zeros, resolves
//   chains of single zeros without rescanning the matrix, and applies cycles of
//   iterations that repeat with the same decisions at once (CyclesRepeated), none of
//   which changes a decision. Where it stalls, or has not completed within
//   WorkBudget(N) (TStall), the calculation finishes from the stars and the matrix
//   reached with shortest augmenting paths, in O(N^3) more steps; the total is still the
//   optimum, but the stars (where several assignments reach it) and the final Values may
//   differ from those the loop would have reached in the end. Always terminates; the
//   same with or without an observer. The loop's bookkeeping is an object of the call's
//   own (TWindowLoop, sized to the order, a few hundred kilobytes at most), so a
//   calculation on WorkMatrix and any number of solver objects (window_method.h) never
//   share state.
// With an observer the marks are written into WorkMatrix before each hook, from the same
// state the loop decides on, so that each hook sees them as the routines would leave them.
std::int64_t Calculate(TProblemType type, TCalculationObserver* observer = nullptr);

// The text the result display writes for the cell at column c, row r: "*" on a starred
// cell, else the decimal Value (a leading "-" when negative, no separators). Shared by
// the window and the command-line tool. Requires 0 <= column, row <= MaxOrder.
std::string ResultText(int column, int row);
