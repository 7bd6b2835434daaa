// The kernels of the ranges' blocked relaxation (best_assignments.cpp), one for each
// instruction set, and the ranges computed with a kernel chosen: so that each kernel the
// processor runs can be compared with the others. Not part of the solver's contract.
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
// left alone; returns the least of the values lowered (or `far` when none was), and sets
// `lowered` to the groups where one was. Values lie below 2^61 in magnitude.
using TRangeLower = std::int64_t (*)(std::int64_t* __restrict to, const std::int64_t* __restrict from, std::int64_t d,
                                     TRangeGroups groups, TRangeGroups& lowered);

struct TRangeKernel {
  const char* Name;
  TRangeLower Lower;
};
// The kernels this processor runs: the plain one first, the widest (the one
// ComputeCostRanges takes) last.
std::vector<TRangeKernel> RangeKernels();
// The value the kernels return when they lower nothing.
std::int64_t RangeFar();

// ComputeCostRanges with the given kernel.
TCostRanges ComputeCostRangesWith(const TProblem& problem, const TSolution& solution, TRangeLower lower);

}  // namespace solver_detail
