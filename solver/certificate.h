// What a finished calculation proves about its answer: potentials that certify the total
// is optimal, whether another assignment reaches the same total, and, where no assignment
// avoids the forbidden cells, the lines that show it. The functions on a TProblem serve
// the solver objects; the two on the window's matrices read WorkMatrix and CostMatrix as
// Calculate left them. None changes what it reads; all are exact in 64-bit integers.
#pragma once

#include <vector>

#include "matrices.h"
#include "method.h"
#include "problem.h"

// ---- On a problem and its solution ----

// Another optimal assignment of `problem` besides `solution`'s (feasible, with the
// potentials of TSolution), if there is one. An assignment is optimal exactly when all
// its cells are tight (entry - RowPotential - ColumnPotential == 0) and every line of the
// longer side it leaves without a partner has potential 0. So another one exists exactly
// when the tight allowed cells hold an alternating cycle through the chosen cells, or an
// alternating path from a chosen line of the longer side whose potential is 0 to a line
// of it left without a partner. Returns true and fills `columnOfRow` (Unassigned where a
// row has no column) with one such exchanged; false, leaving it alone, when the optimum is
// unique. O(Rows * Columns).
bool FindAlternativeAssignment(const TProblem& problem, const TSolution& solution, std::vector<int>& columnOfRow);

// For `problem` and an assignment `columnOfRow` of it that is a largest matching on its
// allowed cells (Unassigned where a row has none, and no forbidden cell chosen) but leaves
// some line of the shorter side (rows when Rows <= Columns) without a partner: the lines
// reached from such a line by alternating paths, and the partners they are allowed, one
// fewer. Found by one breadth-first search, O(Rows * Columns).
THallSet FindHallSet(const TProblem& problem, const std::vector<int>& columnOfRow);

// ---- On the window's matrices ----

// Row and column potentials: Row[r] for rows and Column[c] for columns, r, c in 1..N.
struct TPotentials {
  TValue Row[MatrixSize];
  TValue Column[MatrixSize];
};

// After Calculate(type): potentials for the matrix as entered (CostMatrix), read off the
// final tableau as ReadPotentials (window_method.h) states: entry - Row[r] - Column[c] is
// the final Value (Minimum) or minus it (Maximum), 0 on every star, and the potentials add
// up to the total. Indices 0 and above N are left as they were.
void ComputePotentials(TProblemType type, TPotentials& potentials);

// After Calculate: another optimal assignment, if there is one: the perfect assignments
// on the final zeros other than the stars. Returns true and fills columnOfRow[1..N] (the
// column chosen in each row); returns false and leaves columnOfRow as it was when the
// optimum is unique.
bool FindAlternativeAssignment(int (&columnOfRow)[MatrixSize]);
