// What a planner asks after the optimum: the next best assignments, and how far each cost
// may move before the optimum changes. Both start from a solved problem: its assignment
// and the potentials that prove it (TSolution), whichever method found them, so the
// problem is never solved again from scratch. See best_assignments.cpp for the method.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "problem.h"

// The most assignments FindBestAssignments lists, and the memory its bookkeeping may take
// by default before it stops early (TBestAssignments::Truncated).
inline constexpr int MaxBestCount = 10'000;
inline constexpr std::size_t DefaultBestMemory = std::size_t{1} << 30;

struct TRankedAssignment {
  std::int64_t Total = 0;
  std::vector<int> ColumnOfRow;  // the chosen column of each row, Unassigned where none
};

struct TBestAssignments {
  // In order of total, best first (least for Minimum, greatest for Maximum); the first is
  // the solution given. Assignments of equal total come in the order the partition
  // reaches them, the same for the same problem and solution.
  std::vector<TRankedAssignment> Assignments;
  // The memory budget ran out before `count` were found, although more may exist.
  bool Truncated = false;
};

// The `count` best assignments of `problem` (Murty's partitioning of the assignments, each
// part solved from its parent's matching and potentials by one shortest augmenting path),
// or all of them when there are fewer. Two of them always differ in some row's chosen
// column: lines of the longer side left without a partner are not told apart.
// Requires: `solution` is feasible and certifies its optimum for `problem`
// (CertifiesOptimum); 1 <= count. Memory: about 40 bytes per line of the problem for each
// assignment listed and each part solved, and the cheapest cells of each row the searches
// keep (16 bytes a cell, at most 256 a row); past `memory` bytes it stops with Truncated.
TBestAssignments FindBestAssignments(const TProblem& problem, const TSolution& solution, int count,
                                     std::size_t memory = DefaultBestMemory);

// Memory for tables written all over at once, such as the ranges' answer: from 512 KB on,
// whole large pages of the system where it gives them on request (a page fault for every
// 4 KB of such a table would cost as much as a good part of the work that fills it);
// smaller ones as operator new gives them.
namespace solver_detail {
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes) noexcept;
}  // namespace solver_detail

template <typename T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() noexcept = default;
  template <typename U>
  TLargeAllocator(const TLargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(solver_detail::AllocateLarge(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t count) noexcept { solver_detail::FreeLarge(memory, count * sizeof(T)); }
  friend bool operator==(const TLargeAllocator&, const TLargeAllocator&) noexcept { return true; }
};

// The most cells ComputeCostRanges takes: its answer holds 8 bytes a cell.
inline constexpr std::int64_t MaxRangeCells = 25'000'000;

// How far costs may move with the optimum as it stands. Amounts are 0 or more and count
// towards a worse total (up for Minimum, down for Maximum) for Tolerance, towards a better
// one for Threshold. Exact in 64 bits.
struct TCostRanges {
  // The amount that marks "no such amount" in both tables below.
  static constexpr std::int64_t None = INT64_MIN;
  // By row: how far the chosen cell's entry may worsen with `solution`'s assignment still
  // optimal: exactly that amount keeps it optimal, one more does not. None where no other
  // assignment avoids that cell (any worsening keeps it optimal) or the row has no column.
  std::vector<std::int64_t> Tolerance;
  // Rows x Columns, row by row as TProblem's entries: how far the entry of a cell not
  // chosen must improve before some optimal assignment takes it: exactly that amount
  // makes one take it, one less does not. None on chosen and forbidden cells and where no
  // assignment avoiding the forbidden cells takes it.
  std::vector<std::int64_t, TLargeAllocator<std::int64_t>> Threshold;
};

// Requires: `solution` is feasible and certifies its optimum for `problem`;
// Rows * Columns <= MaxRangeCells. The shortest paths from each line of the shorter side
// that holds a cell, and from the lines of the longer side left over, 256 of them at a
// time (128 when a distance may not fit 32 bits: the line count times the largest reduced
// cost reaches 2^31) over the cheapest cells of each row: O(N^3) in all at worst, much less
// on most problems (see the .cpp). Memory beside the answer: 1 KB a line of the shorter
// side for the distances of a block, and the cells kept (16 bytes each, at most 256 a row).
// The answer, and the distances from 512 KB on, fill whole large pages (TLargeAllocator).
TCostRanges ComputeCostRanges(const TProblem& problem, const TSolution& solution);
