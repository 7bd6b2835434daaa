// The potentials and the alternative assignment on worked examples: which potentials are
// read off, and that reading them changes nothing. Random matrices of every kind are
// checked against brute force in RandomTest.cpp and CalculationTest.cpp.
#include <gtest/gtest.h>

#include "SolverTestSupport.h"

namespace {

using namespace solver_test;

struct TPotentialCase {
  const char* Name;
  TRows Entered;
  TProblemType Type;
  std::vector<TValue> Rows;
  std::vector<TValue> Columns;
  bool Unique;
};

void PrintTo(const TPotentialCase& c, std::ostream* os) { *os << c.Name; }

class Potentials : public testing::TestWithParam<TPotentialCase> {};

TEST_P(Potentials, ReadOffTheFinalTableau) {
  const auto& test = GetParam();
  const int n = Order(test.Entered);
  Load(test.Entered);
  const std::int64_t total = Calculate(test.Type);
  const TSnapshot finished = Snapshot();

  constexpr TValue Untouched = -777;
  TPotentials potentials;
  std::fill(std::begin(potentials.Row), std::end(potentials.Row), Untouched);
  std::fill(std::begin(potentials.Column), std::end(potentials.Column), Untouched);
  ComputePotentials(test.Type, potentials);
  EXPECT_EQ(std::vector<TValue>(potentials.Row + 1, potentials.Row + n + 1), test.Rows);
  EXPECT_EQ(std::vector<TValue>(potentials.Column + 1, potentials.Column + n + 1), test.Columns);
  for (const int i : {0, n + 1}) {
    EXPECT_EQ(potentials.Row[i], Untouched) << i;
    EXPECT_EQ(potentials.Column[i], Untouched) << i;
  }
  ExpectCertificate(test.Entered, test.Type, total);
  EXPECT_EQ(CheckedAlternative(test.Entered, total), !test.Unique);
  EXPECT_TRUE(Same(Snapshot(), finished)) << "the certificate changed the finished calculation";
}

const auto Min = TProblemType::Minimum;
const auto Max = TProblemType::Maximum;

INSTANTIATE_TEST_SUITE_P(
    Solver, Potentials,
    testing::Values(
        // No adjustment: the row minima, then the column minima of what they leave.
        TPotentialCase{"ReductionOnly", {{2, 5, 1}, {0, 2, 7}, {3, 4, 6}}, Min, {1, 0, 3}, {0, 1, 0}, true},
        // Maximised with no adjustment: the row maxima, and minus the column reduction.
        TPotentialCase{"ReductionOnlyMaximum", {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}}, Max, {4, 5, 3}, {0, -1, 0}, true},
        // After one adjustment by 1 the reduction's potentials no longer hold.
        TPotentialCase{"OneAdjustment", {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, Min, {0, 2, 3}, {0, 2, 3}, true},
        // Every assignment costs 6: any other permutation is an alternative.
        TPotentialCase{"EveryAssignmentOptimal", {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}, Min, {0, 1, 2}, {0, 1, 2},
                       false},
        // The two cheap cells of rows 1 and 2 can be exchanged; row 3 has one choice.
        TPotentialCase{"CompetingZeros", {{1, 1, 5}, {1, 1, 5}, {5, 5, 1}}, Min, {1, 1, 1}, {0, 0, 0}, false},
        TPotentialCase{"Extremes", {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}}, Max,
                       {INT32_MAX, INT32_MAX}, {0, 0}, true},
        TPotentialCase{"OrderOne", {{-5}}, Max, {-5}, {0}, true},
        TPotentialCase{"OrderZero", {}, Min, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
