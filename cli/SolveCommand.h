// What hungarian-solve does with a matrix it has read: solves it once, by the method its
// options ask for, and writes every output asked (the result, --grid, --json, --steps,
// --trace, --report) from that one solve.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "MatrixReader.h"
#include "PairsReader.h"
#include "method.h"

// The command line, parsed.
struct TOptions {
  TProblemType type = TProblemType::Minimum;
  bool grid = false;
  bool trace = false;
  bool json = false;
  std::string report;  // the file of the report, or empty for none
  bool names = false;
  bool pairs = false;  // --pairs: the input is a table of allowed pairs
  bool classic = false;  // --method classic
  bool steps = false;
  int generate = 0;          // --generate N: the order of an exercise, or 0
  int adjustments = -1;      // --adjustments K
  bool seeded = false;       // --seed S
  std::uint64_t seed = 0;
  int timeRuns = 0;
  int best = 0;         // --best K: how many of the best assignments to list, or 0
  bool ranges = false;  // --ranges
  std::string file = "-";
};

// Solves `matrix` (read from `name`; its cells move out) as `options` ask and writes the
// outputs to `out` and `err` (and the report to its file). Returns the exit status: 0, 1
// when an output cannot be written, 2 for an order the options do not take, 3 when no
// assignment avoids the forbidden cells.
int SolveCommand(const TOptions& options, TReadMatrix& matrix, const std::string& name, std::ostream& out,
                 std::ostream& err);

// A table of pairs beyond the window's orders: solved over the pairs themselves, the
// result written as for a matrix with names (the lines of the result, the JSON object,
// the Hall set), without the displays of a whole matrix. Returns the exit status as
// SolveCommand does.
int SolvePairsCommand(const TOptions& options, TReadPairs& read, const std::string& name, std::ostream& out,
                      std::ostream& err);
