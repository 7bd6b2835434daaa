// The record of one calculation, step by step, as the report draws it: pictures of the
// working matrix at each step the observer is told about, with what happened between
// them. No Qt here: the window and hungarian-solve both write their reports from it.
//
// The record is taken by a watched run of the calculation on a solver object of its own
// (RecordCalculation), which never touches the window's matrices, so asking for a report
// never changes what "Заценить" shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matrices.h"
#include "method.h"
#include "problem.h"

// Orders up to this one get every tableau; above it the report gives each iteration as a
// line and draws only the first and the final tableaux. Fifteen columns of numbers still
// fit the width of an A4 page.
inline constexpr int DrawnOrderLimit = 15;
// At most this many tableaux are drawn for one calculation; the steps after that are
// given as lines, so that a slow calculation of a small matrix stays a small document.
inline constexpr int DrawnTableauLimit = 240;

// A grid cell, row first as the reader names it (the solver names the column first).
struct TGridCell {
  int Row;
  int Column;
  bool operator==(const TGridCell&) const = default;
};

// WorkMatrix's N x N area at one moment: the Values and the cell marks, row by row.
struct TTableau {
  int Order = 0;
  std::vector<TValue> Values;  // Values[(r - 1) * Order + (c - 1)]
  std::string Marks;           // the same layout; StarMark, CrossMark or BlankMark

  // The forbidden cells (the same layout), empty for none: a report draws them as "—"
  // whatever number stands in for them.
  std::vector<bool> Forbidden;
  // The names of the matrix's own rows and columns (from 1 on: [0] is row 1), or none.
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

// Line marks: Rows[r] and Columns[c] (1..N; index 0 unused) are true where marked.
struct TLineMarks {
  std::vector<bool> Rows;
  std::vector<bool> Columns;
  int MarkedRows() const;
  int MarkedColumns() const;
};

// One iteration of the calculation loop.
struct TIteration {
  int Number = 0;
  int Stars = 0;                   // after the single-zero rule
  int FreeZeros = 0;               // left unstarred and uncrossed (a stall when above 0)
  std::optional<TTableau> Assigned;  // the marks after the single-zero rule, when drawn
  // The adjustment, when the iteration made one (or found its amount 0).
  bool Adjusted = false;
  TValue Amount = 0;
  TLineMarks Lines;
  std::optional<TTableau> AfterAdjustment;  // when drawn
  // Repetitions taken at once, after this one, of the cycle of the last Period iterations
  // (with Period 1: identical capped adjustments).
  int Period = 1;
  std::int64_t Repeats = 0;
  int LastRepeated = 0;  // the number of the last iteration so skipped
  std::optional<TTableau> AfterRepeats;  // when drawn
  // The Values at the start of the iteration, row by row, when every matrix is kept.
  std::vector<TValue> Start;
};

// One augmenting path of the shortest-path finish.
struct TPathStep {
  std::vector<TGridCell> NewStars;  // in order from the joined column
  std::vector<TGridCell> OldStars;  // the stars that moved away, in the same order
  TValue Shift = 0;
  std::optional<TTableau> After;  // when drawn
};

// How a stalled calculation was finished.
struct TFinish {
  TStall Kind = TStall::CompetingZeros;
  int Iteration = 0;
  std::vector<TGridCell> FreeStars;       // zeros starred at once
  std::optional<TTableau> AfterFreeStars;  // when drawn
  std::vector<TPathStep> Paths;
};

struct TCalculationRecord {
  TProblemType Type = TProblemType::Minimum;
  int Order = 0;
  // The matrix's own rows and columns: those beyond them are filler lines of zeros that
  // made it square, and a line paired with a filler one is not assigned.
  int Rows = 0;
  int Columns = 0;
  bool IsFiller(int row, int column) const { return row > Rows || column > Columns; }
  std::string Source;  // where the matrix came from (a file name), or empty
  std::string Note;    // a sentence about the matrix for the reader, or empty
  // The reduction, each stage as a full tableau of Values only.
  TTableau Entered;
  TValue Largest = 0;               // of the entered matrix, for maximisation
  std::optional<TTableau> Converted;  // maximisation only: Largest minus each entry
  std::vector<TValue> RowMinima;      // 1..N
  TTableau AfterRows;
  std::vector<TValue> ColumnMinima;  // 1..N
  TTableau Prepared;                 // after the columns too: where the loop starts
  std::vector<TIteration> Iterations;
  std::optional<TFinish> Finish;
  int IterationCount = 0;
  TTableau Final;
  std::int64_t Total = 0;
  // Whether an assignment avoids the forbidden cells; when not, the lines that show it
  // (from 0), and the total, potentials and uniqueness are not set.
  bool Feasible = true;
  THallSet Hall;
  // The forbidden cells, laid out as TCalculationInput::Entries; empty for none.
  std::vector<bool> Forbidden;
  // The proof of optimality and the uniqueness of the optimum.
  std::vector<TValue> RowPotentials;     // 1..N
  std::vector<TValue> ColumnPotentials;  // 1..N
  bool Unique = true;
  std::vector<int> Alternative;  // the column of each row, 1..N, when not unique
  // Whether every iteration keeps its starting Values (TIteration::Start).
  bool EveryMatrix = false;
  // Whether the tableaux of the iterations are drawn (the order is small enough).
  bool Drawn() const { return Order <= DrawnOrderLimit; }
};

// What a calculation starts from: the problem type and the entered numbers.
struct TCalculationInput {
  TProblemType Type = TProblemType::Minimum;
  int Order = 0;
  std::vector<std::int32_t> Entries;  // Entries[(r - 1) * Order + (c - 1)]
  std::vector<bool> Forbidden;        // the same layout; empty for none
  // The matrix's own rows and columns when the square is a padded one (the rest filler
  // lines of zeros); -1: the square itself.
  int Rows = -1;
  int Columns = -1;
  // The names of the matrix's own rows and columns, when the input gave them.
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;
  std::string Source;
  std::string Note;  // e.g. how the matrix was made square
  bool EveryMatrix = false;  // keep every iteration's starting Values (for the steps as data)

  // The numbers of the calculation that CostMatrix and MatrixBound hold now.
  static TCalculationInput FromCostMatrix(TProblemType type);
};

// Runs the calculation of `input` watched, on a solver object of its own, and returns its
// record. Requires an order from 0 to MaxWindowOrder.
TCalculationRecord RecordCalculation(const TCalculationInput& input);
