// The record of one solve, step by step: what the HTML report, the trace and the JSON
// steps of hungarian-solve and the window's step view all read. Either method fills it
// once per solve (RecordWindow, RecordClassic); its readers only read it: none of them
// solves, counts, pads or reruns anything.
//
// Rows and columns are numbered from 1 throughout, as the reader names them; a vector
// indexed by a line number has N + 1 entries with [0] unused. No Qt here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matrices.h"
#include "method.h"
#include "problem.h"

// ---- Pieces of a step ----

// A grid cell, row first as the reader names it (the solver names the column first).
struct TGridCell {
  int Row = 0;
  int Column = 0;
  bool operator==(const TGridCell&) const = default;
};

// The N x N matrix at one moment: the numbers and the cell marks, row by row.
struct TTableau {
  int Order = 0;
  std::vector<TValue> Values;  // Values[(r - 1) * Order + (c - 1)]
  std::string Marks;           // the same layout; StarMark, CrossMark or BlankMark

  // The forbidden cells (the same layout), empty for none: a reader shows them as "—"
  // whatever number stands in for them.
  std::vector<bool> Forbidden;
  // The names of the matrix's own rows and columns ([0] names row 1), or none.
  std::shared_ptr<const std::vector<std::string>> RowNames;
  std::shared_ptr<const std::vector<std::string>> ColumnNames;

  TValue Value(int row, int column) const { return Values[Index(row, column)]; }
  char Mark(int row, int column) const { return Marks[Index(row, column)]; }
  bool IsForbidden(int row, int column) const { return !Forbidden.empty() && Forbidden[Index(row, column)]; }
  bool Star(int row, int column) const { return Mark(row, column) == StarMark; }
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(Order) +
           static_cast<std::size_t>(column - 1);
  }
};

// Marked lines: Rows[r] and Columns[c] (1..N; [0] unused) are true where marked. Lines
// run through the unmarked rows and the marked columns, in both methods.
struct TLineMarks {
  std::vector<bool> Rows;
  std::vector<bool> Columns;
  int MarkedRows() const;
  int MarkedColumns() const;
  bool RowLine(int row) const { return !Rows[static_cast<std::size_t>(row)]; }
  bool ColumnLine(int column) const { return Columns[static_cast<std::size_t>(column)]; }
  // 0 for a cell under no line, 1 under one, 2 where two lines cross.
  int Cover(int row, int column) const { return (RowLine(row) ? 1 : 0) + (ColumnLine(column) ? 1 : 0); }
  int Lines() const;  // unmarked rows plus marked columns
};

// How much one row or column changed in a step.
struct TLineChange {
  int Line = 0;
  TValue Change = 0;  // < 0: its numbers fell; > 0: they rose
};

// A row the shortest-path search of a path step reached, in the order it reached them.
struct TReachedRow {
  int Row = 0;
  int From = 0;        // the column whose cell (Row, From) turned to 0 and let it in
  int StarColumn = 0;  // the column of the row's star, through which the search went on; 0: the free row it ended at
  TValue Distance = 0;  // how much the numbers had to fall for it to be reached
};

// One classic adjustment inside a path step: the lines are the rows reached so far and
// the columns not reached (the search starts from a column), N - 1 of them, covering every
// zero. Subtracted (> 0) is the least uncovered number, in cell Least; it is subtracted
// from every uncovered cell (a reached column in a row not reached) and added where two
// lines cross (a reached row in a column not reached), which turns NewZeros into zeros and
// lets the search reach their rows.
struct TPathAdjustment {
  std::vector<int> LineRows;
  std::vector<int> LineColumns;
  TValue Subtracted = 0;
  TGridCell Least;                  // a cell holding it
  std::vector<TGridCell> NewZeros;  // the cells it turned to 0 that the search then took
};

// ---- Steps ----

enum class TStepKind {
  // Zeros starred (the window's single-zero rule with its crossed zeros, or the classic
  // method's largest set of independent zeros), rows and columns marked, lines drawn; the
  // assignment is complete, or (the window's method) it stalled here.
  Lines,
  // The same, then the least uncovered number subtracted from every uncovered cell and
  // added to every cell under two lines (the window's method caps it at 1 000 000; an
  // amount of 0 is its stall).
  Adjustment,
  // The window's method: the last Period iterations repeated Repeats more times at once.
  Cycle,
  // The window's finish after a stall: every zero whose row and column held no star starred.
  FreeStars,
  // The window's finish: one column joined along a shortest augmenting path, told as the
  // classic adjustments it is made of, then the stars swapped along the path.
  Path,
  // The end: the assignment, on the final matrix.
  Finish,
};

struct TStep {
  TStepKind Kind = TStepKind::Lines;
  // Lines, Adjustment, Cycle: the iteration, from 1 (Cycle: the first one repeated). Path:
  // the path's number, from 1.
  int Number = 0;
  // The matrix the step starts from, with the stars (and, in the window's method, the
  // crossed zeros) it has before it changes any number; FreeStars: with the new stars.
  // Empty past the record's memory bound (StepKeptValues). The matrix after a step is the
  // next step's (Finish holds the final one).
  std::optional<TTableau> Matrix;

  // Lines and Adjustment (FreeStars and Finish: the stars they leave).
  int Stars = 0;      // starred (independent) zeros
  std::vector<int> StarColumn;  // the column of each row's star, 0 for none (1..N)
  int FreeZeros = 0;  // the window's method: zeros neither starred nor crossed (a stall when > 0)
  TLineMarks Marks;   // when the method marked lines (Adjustment, and Lines of the classic method)
  // The window's method: zeros its marking left uncovered (in a marked row and an unmarked
  // column), which it cannot see as it marks from the first starless row only.
  std::vector<TGridCell> UncoveredZeros;
  // Adjustment.
  TValue Amount = 0;       // subtracted from uncovered cells, added where lines cross
  TValue LeastUncovered = 0;  // the least uncovered number itself (above Amount when capped)
  TGridCell Least;  // its first cell row by row

  // Cycle: how many iterations (Period) were repeated how many more times (Repeats), up
  // to iteration LastRepeated.
  int Period = 1;
  std::int64_t Repeats = 0;
  int LastRepeated = 0;

  // FreeStars: the zeros starred.
  std::vector<TGridCell> NewStars;
  // Path: NewStars are the cells starred along the path, from the joined column;
  // OldStars those unstarred, one fewer.
  std::vector<TGridCell> OldStars;
  int JoinedColumn = 0;
  TValue Shift = 0;                  // the sum of the Subtracted of its adjustments
  std::vector<TReachedRow> Reached;  // the rows the search reached, in order

  // Path: every row and column whose numbers changed, and by how much (a cell changes by
  // its row's change plus its column's); for an Adjustment see LineChangesOf.
  std::vector<TLineChange> RowChanges;
  std::vector<TLineChange> ColumnChanges;
};

// Every row and column an Adjustment or a Path changed, and by how much: for an
// adjustment the marked rows by -Amount and the marked columns by +Amount.
void LineChangesOf(const TStep& step, std::vector<TLineChange>& rows, std::vector<TLineChange>& columns);

// What each cell's number changes by in an Adjustment or a Path (0 for other steps), laid
// out as TTableau: < 0 where it falls (drawn ▼), > 0 where it rises (▲).
std::vector<TValue> CellChanges(const TStep& step, int order);

// The classic adjustments a path step is made of, in order (see TPathAdjustment); applied
// to the step's matrix they give the matrix on which its stars swap.
std::vector<TPathAdjustment> PathAdjustments(const TStep& path, int order);

// ---- The record ----

enum class TStepMethod { Window, Classic };

// The steps keep their matrices while these hold at most this many numbers in all (32 MB
// of numbers, 4 MB of marks); later steps keep none. The first step's matrix, the
// reduction's and the final one are always kept.
inline constexpr std::size_t StepKeptValues = 4'000'000;

struct TStepRecord {
  TStepMethod Method = TStepMethod::Window;
  TProblemType Type = TProblemType::Minimum;
  int Order = 0;  // of the square solved
  // The matrix's own rows and columns: those beyond them are filler lines of zeros that
  // made it square, and a line paired with a filler one is not assigned.
  int Rows = 0;
  int Columns = 0;
  bool IsFiller(int row, int column) const { return row > Rows || column > Columns; }
  std::string Source;  // where the matrix came from (a file name), or empty
  std::string Note;    // a sentence about the matrix for the reader, or empty
  std::vector<bool> Forbidden;  // of the square, laid out as TTableau; empty for none

  // Whether an assignment avoids the forbidden cells; when not, Hall holds the lines that
  // show it (from 0, as THallSet) and only Entered is set besides.
  bool Feasible = true;
  THallSet Hall;

  // The reduction.
  TTableau Entered;                   // the numbers entered, padded with filler zeros
  TValue Largest = 0;                 // of the entered matrix, when maximising
  std::optional<TTableau> Converted;  // maximising only: Largest minus each entry
  std::vector<TValue> RowMinima;      // 1..N
  TTableau AfterRows;
  std::vector<TValue> ColumnMinima;  // 1..N
  TTableau Prepared;                 // where the first iteration starts

  std::vector<TStep> Steps;  // the last one is the Finish
  int Iterations = 0;        // as the method counts them (cycles taken at once included)
  // How the window's method stalled (when it did, Finish tells the step it stalled at).
  bool Stalled = false;
  TStall StallKind = TStall::CompetingZeros;
  int StallIteration = 0;

  // The end.
  TTableau Final;               // the final matrix with its stars (and crossed zeros)
  std::vector<int> ColumnOfRow;  // the star column of each row of the square, 1..N
  std::int64_t Total = 0;        // of the entered numbers, the matrix's own cells
  // The proof: Final = entered - u - v (minimising) or u + v - entered (maximising) for
  // the window's method; for the classic one the potentials of the matrix minimised
  // (Start = u + v + Final), made of each line's minimum and the amounts RowShifts
  // (subtracted while the row was marked) and ColumnShifts (added while the column was).
  std::vector<TValue> RowPotentials;     // 1..N
  std::vector<TValue> ColumnPotentials;  // 1..N
  std::vector<TValue> RowShifts;         // 1..N, classic only
  std::vector<TValue> ColumnShifts;      // 1..N, classic only
  // How many optimal assignments there are (as CountOptimalAssignments, up to
  // OptimaCountLimit + 1), and another one when there are several (the column of each row,
  // 1..N, 0 for none).
  std::int64_t Optima = 1;
  std::vector<int> Alternative;  // empty when the optimum is unique
  bool Unique() const { return Alternative.empty(); }
};

// What a solve starts from: the problem, and what a report says of it besides.
struct TStepInput {
  TProblem Problem;  // rows and columns from 0, as the solver objects take it
  std::string Source;
  std::string Note;
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;

  // The problem that CostMatrix and MatrixBound hold now, as "Расчёт" took it.
  static TStepInput FromCostMatrix(TProblemType type);
};

// Solves `input` once by the window's method, watched (orders up to MaxWindowOrder), and
// returns its record; `solution`, when given, receives the answer as TWindowCalculation
// gives it. Final is then the tableau "Заценить" shows: "*" on its stars, the numbers
// elsewhere, "-" on forbidden cells.
TStepRecord RecordWindow(const TStepInput& input, TSolution* solution = nullptr);
// The same by the classic method (classic_method.h).
TStepRecord RecordClassic(const TStepInput& input, TSolution* solution = nullptr);
