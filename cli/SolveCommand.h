// What hungarian-solve does with a matrix it has read: solves it once, by the method its
// options ask for, and writes every output asked (the result, --grid, --json, --steps,
// --trace, --report) from that one solve.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "MatrixReader.h"
#include "method.h"

// The command line, parsed.
struct TOptions {
  TProblemType type = TProblemType::Minimum;
  bool grid = false;
  bool trace = false;
  bool json = false;
  std::string report;  // the file of the report, or empty for none
  bool names = false;
  bool classic = false;  // --method classic
  bool steps = false;
  int generate = 0;          // --generate N: the order of an exercise, or 0
  int adjustments = -1;      // --adjustments K
  bool seeded = false;       // --seed S
  std::uint64_t seed = 0;
  int timeRuns = 0;
  std::string file = "-";
};

// Solves `matrix` (read from `name`; its cells move out) as `options` ask and writes the
// outputs to `out` and `err` (and the report to its file). Returns the exit status: 0, 1
// when an output cannot be written, 2 for an order the options do not take, 3 when no
// assignment avoids the forbidden cells.
int SolveCommand(const TOptions& options, TReadMatrix& matrix, const std::string& name, std::ostream& out,
                 std::ostream& err);
