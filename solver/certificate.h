// What a finished calculation proves about its answer: potentials that certify the total
// is optimal, and whether another assignment reaches the same total.
//
// Both read WorkMatrix and CostMatrix as Calculate left them (the same MatrixBound, no
// routine run since); neither changes them. Both are O(N^2), exact in 64-bit integers,
// and allocate nothing.
#pragma once

#include "matrices.h"
#include "method.h"

// Row and column potentials: Row[r] for rows and Column[c] for columns, r, c in 1..N.
struct TPotentials {
  TValue Row[MatrixSize];
  TValue Column[MatrixSize];
};

// After Calculate(type): potentials for the matrix as entered (CostMatrix), read off the
// final tableau. Calculate leaves the prepared matrix less a constant per row and per
// column, so with entry = CostMatrix[c][r] and W = WorkMatrix[c][r].Value:
//   Minimum: entry - Row[r] - Column[c] == W, so it is 0 or more everywhere;
//   Maximum: Row[r] + Column[c] - entry == W, so entry - Row[r] - Column[c] is 0 or less.
// On every starred cell W is 0, so the potentials of the rows and of the columns add up
// to the total Calculate returned: every assignment's total differs from that sum by the
// W of its cells, which all have one sign, and that is the proof that none does better.
// The potentials are fixed up to one constant moved from the columns to the rows; it is
// chosen so that the least column potential is 0 (Minimum) or the greatest is 0
// (Maximum). A calculation that made no adjustment then gives the row minima and the
// column minima of the reduction (Minimum), or the row maxima and minus the column
// reduction (Maximum). Indices 0 and above N are left as they were.
void ComputePotentials(TProblemType type, TPotentials& potentials);

// After Calculate: another optimal assignment, if there is one. An assignment is optimal
// exactly when all its cells are zeros of the final tableau (its total exceeds the
// optimum by the sum of their Values, all 0 or more), so another one exists exactly when
// the zeros hold a second perfect assignment besides the stars: an alternating cycle of
// zeros and stars. Returns true and fills columnOfRow[1..N] (the column chosen in each
// row) with the stars with one such cycle exchanged; returns false and leaves
// columnOfRow as it was when the optimum is unique.
bool FindAlternativeAssignment(int (&columnOfRow)[MatrixSize]);
