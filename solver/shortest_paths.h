// The solver for problems of any shape up to MaxProblemOrder rows and columns: shortest
// augmenting paths over the shorter side, sized to the problem it is given. See
// shortest_paths.cpp for the method and its bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "problem.h"

// Which build of the vectorised scans a solver uses. Every version takes exactly the same
// decisions; Widest is the widest the processor runs, the others are for tests and
// measurements.
enum class TScanVersion { Widest, Avx512, Avx2, Plain };

class TShortestPathSolver {
 public:
  // `problem` outlives the solver. Allocates the working state for its size: a packed
  // copy of its entries when it has more rows than columns (4 bytes a cell) or forbidden
  // cells (8 bytes a cell), and a few arrays per line.
  explicit TShortestPathSolver(const TProblem& problem, TScanVersion version = TScanVersion::Widest);

  // The optimum of the problem with the proof of it, or, when no assignment avoids the
  // forbidden cells, Feasible = false and the Hall set that shows it. May be called again.
  TSolution Solve();

  // Whether the processor runs `version` (Widest and Plain: always).
  static bool Runs(TScanVersion version);

 private:
  friend struct TShortestPathKernels;

  const TProblem& Problem;
  TScanVersion Version;
  // The problem as the engine sees it: Sources (the shorter side: the rows, or the
  // columns when there are more rows than columns) and Targets (the other side), each
  // source's costs contiguous over the targets, Pitch apart.
  bool Transposed = false;
  bool Maximum = false;
  bool Sparse = false;  // some cell is forbidden: the wide copy with Absent there
  int Sources = 0;
  int Targets = 0;
  std::size_t Pitch = 0;
  // The narrow costs are the entries, read with ~ when maximising (Flip = -1): the
  // problem's own entries when they are laid out so, else NarrowCopy, transposed. The
  // wide costs, with forbidden cells, are a copy holding twice the cost, or Absent.
  const std::int32_t* Narrow = nullptr;
  std::int32_t Flip = 0;
  std::unique_ptr<std::int32_t[]> NarrowCopy;  // allocated without being cleared: every
  std::unique_ptr<std::int64_t[]> WideCosts;   // cell is written once

  // The potentials of the sources and of the targets, and the matching.
  std::vector<std::int64_t> SourcePotential;
  std::vector<std::int64_t> TargetPotential;
  std::vector<int> TargetOfSource;
  std::vector<int> SourceOfTarget;

  // The search's arrays over the targets and its lists.
  std::vector<std::int64_t> Key;
  std::vector<int> From;
  std::vector<std::int64_t> Offset;
  std::vector<std::int64_t> Distance;
  std::vector<int> Settled;
  std::vector<int> Live;  // per block of targets the vector scans take: how many still to settle
  std::vector<int> FreeSources;

  // Where a search failed: the source it started from and the targets it settled.
  int FailedSource = -1;
  int FailedSettled = 0;

  void BuildCosts();
  TSolution Answer() const;
  TSolution HallAnswer() const;
};
