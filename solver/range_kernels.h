// The kernels of the ranges' blocked relaxation (best_assignments.cpp), one for each
// instruction set and width of the lanes, and the ranges computed with a kernel chosen: so
// that each kernel the processor runs can be compared with the others. Not part of the
// solver's contract.
#pragma once

#include <cstdint>
#include <vector>

#include "best_assignments.h"
#include "problem.h"

namespace solver_detail {

// The lanes of a block of holders come in groups of RangeGroupLanes; a TRangeGroups has a
// bit for each group.
inline constexpr int RangeGroupLanes = 8;
using TRangeGroups = std::uint32_t;

// to[w] = min(to[w], from[w] + d) over the lanes w of the groups given, the other lanes
// left alone; returns the least of the values lowered (the largest TLane when none was),
// and sets `lowered` to the groups where one was. from[w] + d never overflows a TLane.
template <typename TLane>
using TRangeLower = TLane (*)(TLane* __restrict to, const TLane* __restrict from, TLane d, TRangeGroups groups,
                              TRangeGroups& lowered);

// The blocked relaxation and the thresholds, built for one instruction set with its kernels
// inlined (defined in best_assignments.cpp).
struct TRangeSweeps;

// The kernels of one instruction set: on 64-bit lanes, and on 32-bit lanes, which the
// ranges take when every distance fits them; and the sweeps built on them, which the ranges
// computed with this kernel go through.
struct TRangeKernel {
  const char* Name;
  TRangeLower<std::int64_t> Lower64;
  TRangeLower<std::int32_t> Lower32;
  const TRangeSweeps* Sweeps;
};
// The kernels this processor runs: the plain ones first, the widest (those
// ComputeCostRanges takes) last.
std::vector<TRangeKernel> RangeKernels();

// ComputeCostRanges with the given kernels; on 64-bit lanes always when `narrow` is false.
TCostRanges ComputeCostRangesWith(const TProblem& problem, const TSolution& solution, const TRangeKernel& kernel,
                                  bool narrow = true);

}  // namespace solver_detail
