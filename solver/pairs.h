// An assignment problem given by its allowed cells alone (a table of pairs: row, column,
// entry), and the solver for it: shortest augmenting paths over the listed cells only.
// See pairs_paths.cpp for the method and its bounds. A cell not listed is not allowed,
// as a forbidden cell of a TProblem is not; the answer is the same TSolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "problem.h"

// The most rows, the most columns and the most allowed cells of a problem given by pairs.
inline constexpr int MaxPairsLines = 1'000'000;
inline constexpr std::size_t MaxPairs = 50'000'000;

// The allowed cells in compressed rows: row r's are the indices Start[r] to Start[r + 1]
// - 1 of Column and Entry, in any order of columns, no column twice in a row. Start has
// Rows + 1 elements (Start[0] == 0), or none when Rows is 0.
struct TPairsProblem {
  TProblemType Type = TProblemType::Minimum;
  int Rows = 0;
  int Columns = 0;
  std::vector<std::uint32_t> Start;
  std::vector<int> Column;
  std::vector<std::int32_t> Entry;

  std::size_t PairCount() const { return Column.size(); }
  std::size_t Begin(int row) const { return Start[static_cast<std::size_t>(row)]; }
  std::size_t End(int row) const { return Start[static_cast<std::size_t>(row) + 1]; }
};

// The allowed cells of `problem`, row by row in the order of the columns.
TPairsProblem PairsOf(const TProblem& problem);
// The problem the pairs stand for: every cell not listed forbidden (with entry 0).
TProblem DenseOf(const TPairsProblem& pairs);

// Whether pairs of a matrix with `rows` x `columns` cells of which `allowed` are allowed
// are solved faster by SolvePairs than by TShortestPathSolver on the matrix (measured:
// pairs_bench --threshold): one cell in five allowed or fewer, one in two from 2 000 x 2 000.
bool PairsAreFaster(int rows, int columns, std::size_t allowed);

// The optimum of `problem` with the proof of it (TSolution's potentials, on the real rows
// and columns), or, when no assignment keeps to the listed cells, Feasible = false and the
// Hall set that shows it. Requires a well-formed problem (as TPairsProblem states) of at
// most MaxPairsLines rows and columns and MaxPairs cells. Memory: the problem's own
// arrays are read where they stand when it has no more rows than columns, else a copy by
// columns (8 bytes a cell) is made; 12 bytes a line of the longer side and 12 of the
// shorter, 13 more a line of the longer side once a search is needed, 4 bytes a tight
// cell and 16 a line of the shorter side for the phases, 4 more a tight cell and 12 a
// line of the longer side when they go on in layered rounds, and up to 16 bytes a line of
// the shorter side (1 MB on small tables) for the start's queues; the searches' part and the copy
// are freed before the answer (TSolution's own 12 bytes a line, most of them the
// engine's own arrays handed over) is made.
TSolution SolvePairs(const TPairsProblem& problem);

// CertifiesOptimum (problem.h) for a problem given by pairs: the proof is checked at the
// listed cells only, in O(Rows + Columns + pairs).
bool CertifiesOptimum(const TPairsProblem& problem, const TSolution& solution);

// FindAlternativeAssignment (certificate.h) for a problem given by pairs, in O(Rows +
// Columns + pairs).
bool FindAlternativeAssignment(const TPairsProblem& problem, const TSolution& solution, std::vector<int>& columnOfRow);
