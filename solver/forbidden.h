// Forbidden cells: pairs an assignment may not take (hungarian-solve's "-" cells). The
// window never forbids a cell; nothing here runs unless a caller marks one.
//
// The method itself knows no forbidden cell. Each one is loaded with a number so far
// beyond the allowed entries that an assignment through it always costs more than any
// assignment that avoids them all (LoadForbiddenCells proves the bound). So the optimum
// found is an optimum among the allowed assignments whenever one exists, and otherwise
// it takes as few forbidden cells as any assignment can: its allowed stars form a
// largest matching on the allowed cells, from which FindHallViolation reads why no
// allowed assignment exists.
#pragma once

#include <vector>

#include "matrices.h"
#include "method.h"

// ForbiddenCell[c][r]: the cell at column c, row r (indices 1..N, column first) may not be
// chosen. All false until a caller sets some.
extern bool ForbiddenCell[MatrixSize][MatrixSize];

// What LoadForbiddenCells put into WorkMatrix at the forbidden cells (0 before it runs):
// the number the calculation started from there, where CostMatrix holds 0.
extern TValue ForbiddenEntry;

// After a load of the allowed entries (MatrixBound set; WorkMatrix Values equal to
// CostMatrix at every cell of the area; what the forbidden cells hold does not matter):
// puts ForbiddenEntry into WorkMatrix and 0 into CostMatrix at every forbidden cell of
// the area. Calculate(type) then returns the optimum among the assignments that avoid
// the forbidden cells, exactly, whenever there is one (UsesForbiddenCell is false); its
// total counts a forbidden cell as 0 otherwise.
void LoadForbiddenCells(TProblemType type);

// After Calculate: whether a star stands on a forbidden cell, i.e. no assignment avoids them.
bool UsesForbiddenCell();

// A set of lines allowed fewer partners than they are (Hall's condition fails for them):
// `Lines` are rows and `Partners` columns when `OfRows`, the other way round otherwise.
// Numbers from 1, in increasing order.
struct THallViolation {
  bool OfRows = true;
  std::vector<int> Lines;
  std::vector<int> Partners;  // every partner any of Lines is allowed, one fewer than Lines
};

// After Calculate with UsesForbiddenCell true, for a matrix of `rows` real rows and
// `columns` real columns padded to the square of order max(rows, columns) with allowed
// cells: a set of real rows (rows <= columns) or of real columns (rows > columns) that
// together are allowed fewer real partners than they are, with those partners. Found
// from the stars in O(N^2) by one breadth-first search of the alternating paths from a
// line whose star is forbidden.
THallViolation FindHallViolation(int rows, int columns);
