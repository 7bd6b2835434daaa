// The solver for problems of any shape up to MaxProblemOrder rows and columns: shortest
// augmenting paths over the shorter side, sized to the problem it is given. See
// shortest_paths.cpp for the method and its bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "path_state.h"
#include "problem.h"

// Which build of the vectorised scans a solver uses. Every version takes exactly the same
// decisions; Widest is the widest the processor runs, the others are for tests and
// measurements.
enum class TScanVersion { Widest, Avx512, Avx2, Plain };

class TShortestPathSolver {
 public:
  // `problem` outlives the solver. Allocates the working state for its size: a transposed
  // copy of its entries when it has more rows than columns (4 bytes a cell), a bit a cell
  // marking the forbidden ones when it has any, and a few arrays per line.
  explicit TShortestPathSolver(const TProblem& problem, TScanVersion version = TScanVersion::Widest);

  // The optimum of the problem with the proof of it, or, when no assignment avoids the
  // forbidden cells, Feasible = false and the Hall set that shows it. May be called again.
  TSolution Solve();

  // Whether the processor runs `version` (Widest and Plain: always).
  static bool Runs(TScanVersion version);

  // How many targets the searches of the last Solve settled in all (a search costs one
  // pass over the targets per target it settles): for tests and benchmarks of the bounds
  // in shortest_paths.cpp.
  std::int64_t SettledTargets() const { return Paths.Settles; }

 private:
  friend struct TShortestPathKernels;

  const TProblem& Problem;
  TScanVersion Version;
  // The problem as the engine sees it: Sources (the shorter side: the rows, or the
  // columns when there are more rows than columns) and Targets (the other side), each
  // source's costs contiguous over the targets, Pitch apart.
  bool Transposed = false;
  bool Maximum = false;
  bool Sparse = false;  // some cell is forbidden: ForbiddenBits marks them
  int Sources = 0;
  int Targets = 0;
  std::size_t Pitch = 0;
  // The costs are the entries, read with ~ when maximising (Flip = -1): the problem's own
  // entries when they are laid out so, else NarrowCopy, transposed. ForbiddenBits holds a
  // bit per cell (1 = forbidden), each source's BitPitch words apart, target j at bit
  // j % 64 of word j / 64.
  const std::int32_t* Narrow = nullptr;
  std::int32_t Flip = 0;
  std::unique_ptr<std::int32_t[]> NarrowCopy;  // allocated without being cleared: every
  std::unique_ptr<std::uint64_t[]> ForbiddenBits;  // cell is written once
  std::size_t BitPitch = 0;

  // The potentials, the matching and the searches' arrays (path_search.h).
  solver_detail::TPathState Paths;
  std::vector<int> FreeSources;

  // Where a search failed: the source it started from (the targets it settled are in
  // Paths).
  int FailedSource = -1;

  void BuildCosts();
  TSolution Answer() const;
  TSolution HallAnswer() const;
};
