// The Hungarian method as textbooks and lecture notes teach it, step by step, as data:
// reduce the rows, then the columns; cover all zeros with the fewest lines, found from a
// largest set of independent zeros by the usual marking; while fewer than N lines, take
// the least uncovered number away from every uncovered cell and add it where two lines
// cross; with N lines, read the assignment off the independent zeros.
//
// Every problem the solver objects take: a matrix that is not square is padded with
// filler lines of zeros, and forbidden cells are cells without a number: they are never a
// zero, never the least uncovered cell and never chosen.
//
// A pure routine: no global state, nothing of the window's solver is touched. Rows and
// columns are numbered from 0 here; readers of the steps number them from 1.
#pragma once

#include <cstdint>
#include <vector>

#include "matrices.h"
#include "method.h"
#include "problem.h"

// A square matrix, row by row, perhaps with forbidden cells.
struct TSquareMatrix {
  int Order = 0;
  std::vector<TValue> Values;  // Values[r * Order + c]; 0 at a forbidden cell
  std::vector<bool> Forbidden;  // the same layout; empty for none

  TSquareMatrix() = default;
  explicit TSquareMatrix(int order)
      : Order(order), Values(static_cast<std::size_t>(order) * static_cast<std::size_t>(order), 0) {}
  TValue At(int row, int column) const { return Values[Index(row, column)]; }
  TValue& At(int row, int column) { return Values[Index(row, column)]; }
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(Order) + static_cast<std::size_t>(column);
  }
  bool IsForbidden(int row, int column) const { return !Forbidden.empty() && Forbidden[Index(row, column)]; }
  // A zero of the method: an allowed cell holding 0.
  bool IsZero(int row, int column) const { return At(row, column) == 0 && !IsForbidden(row, column); }
  bool operator==(const TSquareMatrix&) const = default;
};

// One iteration of the classic method: the matrix it starts from, the lines it draws
// and, unless the lines number N, the adjustment it makes.
// The iterations keep their matrices while these hold at most this many numbers in all
// (32 MB); later iterations keep none (an empty Matrix). A matrix of products, i x j at
// order 200, takes about 20 000 iterations.
inline constexpr std::size_t ClassicKeptValues = 4'000'000;

struct TClassicIteration {
  TSquareMatrix Matrix;  // at the start of the iteration; empty past ClassicKeptValues
  // A largest set of independent zeros: the column of the zero chosen in each row, or -1.
  std::vector<int> ZeroOfRow;
  int IndependentZeros = 0;
  // The marking: rows without a chosen zero; columns with a zero in a marked row; rows
  // with a chosen zero in a marked column; again until nothing new is marked.
  std::vector<bool> MarkedRows;
  std::vector<bool> MarkedColumns;
  // Lines run through the unmarked rows and the marked columns; they cover every zero,
  // and there are as many as there are independent zeros.
  int Lines = 0;
  // The least uncovered number and the first cell (row by row) holding it; only when the
  // lines number fewer than N. It is subtracted from every uncovered cell and added to
  // every cell under two lines; the result is the next iteration's Matrix.
  bool Adjusted = false;
  TValue Subtracted = 0;
  int LeastRow = -1;
  int LeastColumn = -1;

  bool RowLine(int row) const { return !MarkedRows[static_cast<std::size_t>(row)]; }
  bool ColumnLine(int column) const { return MarkedColumns[static_cast<std::size_t>(column)]; }
  // 0 for a cell under no line, 1 under one, 2 where two lines cross.
  int Cover(int row, int column) const { return (RowLine(row) ? 1 : 0) + (ColumnLine(column) ? 1 : 0); }
};

// The whole classic solution of one problem.
struct TClassicSolution {
  TProblemType Type = TProblemType::Minimum;
  int Order = 0;  // of the square solved: the larger of Rows and Columns
  int Rows = 0;   // of the problem; rows from Rows on, or columns from Columns on, are filler
  int Columns = 0;
  // Whether some assignment avoids every forbidden cell. When not, Hall says why (as
  // TSolution states), Entered is set, and nothing else is: the method does not start.
  bool Feasible = true;
  THallSet Hall;
  TSquareMatrix Entered;  // the problem's numbers padded with filler zeros
  // Maximisation is solved as minimisation of Largest - entry.
  TValue Largest = 0;
  TSquareMatrix Start;  // the matrix minimised: Entered, or Largest - Entered
  std::vector<TValue> RowMinima;  // of Start
  TSquareMatrix AfterRows;
  std::vector<TValue> ColumnMinima;  // of AfterRows
  TSquareMatrix Reduced;             // where the first iteration starts
  // Every iteration; the last one draws N lines and adjusts nothing.
  std::vector<TClassicIteration> Iterations;
  TSquareMatrix Final;  // the last iteration's matrix
  // The assignment read off the last independent zeros, filler lines included.
  std::vector<int> ColumnOfRow;
  std::int64_t Total = 0;  // of the entered numbers
  // Potentials of Start, traced through the method: each row's minimum plus every amount
  // subtracted while the row was marked; each column's minimum less every amount added
  // while the column was marked. Start = row + column potential + Final, cell by cell, so
  // the potentials add up to the optimum of Start.
  std::vector<TValue> RowPotentials;
  std::vector<TValue> ColumnPotentials;
  // The amounts that made them: RowShifts[r] is the sum of the amounts subtracted from
  // row r's uncovered cells, ColumnShifts[c] the sum added to column c's crossing cells.
  std::vector<TValue> RowShifts;
  std::vector<TValue> ColumnShifts;

  int Adjustments() const { return Iterations.empty() ? 0 : static_cast<int>(Iterations.size()) - 1; }
};

// Solves `problem` (orders up to MaxWindowOrder are what it is meant for: it keeps every
// step) by the classic method, minimising or maximising the total. Always ends: every
// adjustment either enlarges the set of independent zeros or marks more lines, so there
// are at most N * (N + 1) iterations, whatever the numbers, each O(N^2). An order of 0
// gives one iteration with no lines and an empty assignment. When no assignment avoids the
// forbidden cells, found before the first reduction, the solution is not Feasible.
TClassicSolution SolveClassic(const TProblem& problem);

// How many times this process has solved a problem by the classic method: a count for
// tests that a command solves each problem once.
std::int64_t ClassicSolveRuns();

// The same for a square matrix of entries of 32 bits or less, as the window takes them,
// with its forbidden cells.
TClassicSolution SolveClassic(TProblemType type, const TSquareMatrix& entered);

// The answer of a feasible solution as the solver objects give it: the problem's own rows
// and columns, Unassigned where a filler line was chosen, and potentials of the entered
// numbers that prove the total as TSolution states (the traced potentials, moved by one
// constant between the rows and the columns so that the longer side's lines left without
// a partner have potential 0).
TSolution ClassicAnswer(const TClassicSolution& solution);

// How many optimal assignments a problem of `rows` x `columns` has, from the final
// matrix of a method that solved it padded to a square with filler lines (a matrix that
// is nonnegative and 0 on an optimal assignment): the ways of choosing N independent zeros
// of it, where ways that differ only in the filler lines are one assignment. Counted up to
// `limit` + 1: a return above `limit` means "more than limit".
std::int64_t CountOptimalAssignments(const TSquareMatrix& final, int rows, int columns, std::int64_t limit);
std::int64_t CountOptimalAssignments(const TClassicSolution& solution, std::int64_t limit);

// A largest set of independent zeros of `matrix` (no two in a row or a column): the column
// chosen in each row, or -1. Starts from `start` (a set of independent zeros, or empty)
// and adds one zero at a time along shortest augmenting paths, rows in order, columns
// scanned from the left.
std::vector<int> LargestIndependentZeros(const TSquareMatrix& matrix, std::vector<int> start = {});

// How many ways there are to choose N independent zeros of `matrix`, counted up to
// `limit` + 1 (a return above `limit` means "more than limit"), where ways that choose the
// same zeros in the first `countedRows` rows (all rows when -1) count once. On a final
// matrix of the method these are exactly the optimal assignments.
std::int64_t CountZeroAssignments(const TSquareMatrix& matrix, std::int64_t limit, int countedRows = -1);
