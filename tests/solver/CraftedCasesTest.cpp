// The slow inputs the adversary search found (bench/cases/), as they stand and beside a
// zero chain in larger orders: the optimum, every property of a finished calculation,
// and the same final state with and without an observer.
#include <gtest/gtest.h>

#include "SolverTestSupport.h"
#include "crafted_cases.h"

namespace {

using namespace solver_test;

TRows Rows(const bench::TSquare& matrix) {
  TRows rows(matrix.Order, std::vector<std::int64_t>(matrix.Order));
  for (int r = 0; r < matrix.Order; ++r)
    for (int c = 0; c < matrix.Order; ++c) rows[r][c] = matrix.At(r, c);
  return rows;
}

TEST(CraftedCases, OptimalSoundAndTheSameWatched) {
  const auto cases = bench::CraftedCases(BENCH_CASES_DIR);
  ASSERT_FALSE(cases.empty()) << "no cases in " << BENCH_CASES_DIR;
  TCalculationObserver silent;
  for (const auto& crafted : cases)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      SCOPED_TRACE(crafted.Name + (type == TProblemType::Minimum ? " minimum" : " maximum"));
      const TRows rows = Rows(crafted.Matrix);
      Load(rows);
      const std::int64_t total = Calculate(type);
      ASSERT_EQ(total, Order(rows) <= 8 ? BruteForce(rows, type) : Reference(rows, type));
      ExpectFinished(rows, type, total);
      if (HasFatalFailure()) return;
      const TSnapshot fast = Snapshot();
      Load(rows);
      ASSERT_EQ(Calculate(type, &silent), total);
      ASSERT_TRUE(Same(Snapshot(), fast)) << "observed and unobserved calculations differ";
    }
}

}  // namespace
