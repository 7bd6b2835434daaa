// Random and published matrices: the optimal total against a brute force and against an
// independent reference, the properties of every finished calculation, its certificate and
// uniqueness, and the same final state as the routines called one by one wherever they
// reach the end by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>

#include "SolverTestSupport.h"

namespace {

using namespace solver_test;

// The families of entries. The number of the enumerator goes into the generator seeds of the
// random tests, so reordering or inserting one changes the matrices they draw.
enum class TRange { Ties, Digits, Negatives, AroundTheCap, Extremes, Whole32Bits };

struct TRangeCase {
  const char* Name;
  TRange Range;
};

std::int64_t Draw(TRange range, std::mt19937_64& random) {
  switch (range) {
    case TRange::Ties: return static_cast<std::int64_t>(random() % 3);
    case TRange::Digits: return static_cast<std::int64_t>(random() % 10);
    // From -50 to 50: a remainder of 0 gives -50 and one of 100 gives 50.
    case TRange::Negatives: return static_cast<std::int64_t>(random() % 101) - 50;
    // From 0 to 3 000 000, so that values can fall on both sides of the one million at which
    // AdjustMatrix starts its amount.
    case TRange::AroundTheCap: return static_cast<std::int64_t>(random() % 3'000'001);
    // Both ends of the 32-bit range and their neighbours, mixed with values around zero. The
    // difference of the two ends is 4 294 967 295, which does not fit in 32 bits. The divisor 7
    // has to follow the length of the table.
    case TRange::Extremes: {
      static constexpr std::int64_t values[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
      return values[random() % 7];
    }
    // Keeps the low 32 bits of the draw and reads them as signed, so 0xFFFFFFFF becomes -1 and
    // negative entries are as likely as the others.
    case TRange::Whole32Bits: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
  }
  return 0;
}

// Fills a square matrix row by row from the caller's generator, which moves on with each entry. A
// matrix therefore depends on what was drawn before it, and adding or removing a draw changes the
// later ones.
TRows RandomRows(int order, TRange range, std::mt19937_64& random) {
  TRows rows(order, std::vector<std::int64_t>(order));
  for (auto& row : rows)
    for (auto& value : row) value = Draw(range, random);
  return rows;
}

class RandomSmall : public testing::TestWithParam<TRangeCase> {};

// Each range gives 7 orders x 40 samples x 2 problem types = 560 matrices, a new one for each
// type. Order 7 already has 5040 assignments, which keeps the brute force affordable.
TEST_P(RandomSmall, OptimalSoundAndAsTheRoutinesWhereTheyFinish) {
  std::mt19937_64 random(1000 + static_cast<int>(GetParam().Range));
  TCalculationObserver silent;
  int finishedByRoutines = 0;
  for (int order = 1; order <= 7; ++order)
    for (int sample = 0; sample < 40; ++sample)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        const TRows rows = RandomRows(order, GetParam().Range, random);
        SCOPED_TRACE(testing::PrintToString(rows) + (type == TProblemType::Minimum ? " minimum" : " maximum"));
        Load(rows);
        const std::int64_t total = Calculate(type);
        ASSERT_EQ(total, BruteForce(rows, type));
        ExpectFinished(rows, type, total);
        ExpectCertificate(rows, type, total);
        ExpectUniquenessAsBruteForce(rows, total);
        // A fatal failure inside a helper leaves only that helper, so the loops have to be stopped
        // here.
        if (HasFatalFailure()) return;
        // Kept before the next Load replaces the shared state; both later runs on this matrix are
        // compared with it.
        const TSnapshot fast = Snapshot();

        // Calculate works on the loaded matrix in place, so the entries are loaded again before
        // each run.
        Load(rows);
        ASSERT_EQ(Calculate(type, &silent), total);
        ASSERT_TRUE(Same(Snapshot(), fast)) << "observed and unobserved calculations differ";

        // Where the routines alone complete, Calculate ends exactly where they do.
        Load(rows);
        // The condition asks whether there is a result, not what it is, so a total of 0 counts as
        // finished. A run that gives none within the limit is passed over, not failed.
        if (RunRoutinesOneByOne(type, 100'000)) {
          ++finishedByRoutines;
          ASSERT_TRUE(Same(Snapshot(), fast)) << "the routines alone end elsewhere";
        }
      }
  // The comparison with the routines must have had something to compare.
  EXPECT_GT(finishedByRoutines, 20);
}

// The names become part of the test names, so they must be distinct and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Solver, RandomSmall,
                         testing::Values(TRangeCase{"Ties", TRange::Ties}, TRangeCase{"Digits", TRange::Digits},
                                         TRangeCase{"Negatives", TRange::Negatives},
                                         TRangeCase{"AroundTheCap", TRange::AroundTheCap},
                                         TRangeCase{"Extremes", TRange::Extremes},
                                         TRangeCase{"Whole32Bits", TRange::Whole32Bits}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TLargeCase {
  const char* Name;
  TRange Range;
  int Order;
  // Matrices for each problem type: 30 samples draw 60 matrices.
  int Samples;
};

class RandomLarge : public testing::TestWithParam<TLargeCase> {};

// Order 12, the smallest here, already has 479 001 600 assignments, so the totals are compared
// with Reference instead of the brute force.
TEST_P(RandomLarge, MatchesTheReference) {
  const auto& test = GetParam();
  // Order and range are added into one seed, for example 2000 + 200 + 1 = 2201 for Digits200. Two
  // cases with the same sum would share one stream of draws; the sums of the cases listed below
  // all differ.
  std::mt19937_64 random(2000 + test.Order + static_cast<int>(test.Range));
  for (int sample = 0; sample < test.Samples; ++sample)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const TRows rows = RandomRows(test.Order, test.Range, random);
      Load(rows);
      const std::int64_t total = Calculate(type);
      ASSERT_EQ(total, Reference(rows, type)) << "sample " << sample;
      ExpectFinished(rows, type, total);
      ExpectCertificate(rows, type, total);
      // The result is dropped, since there is no brute force count here to say whether another
      // optimum must exist.
      CheckedAlternative(rows, total);
      if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, RandomLarge,
    testing::Values(TLargeCase{"Ties12", TRange::Ties, 12, 30}, TLargeCase{"Digits20", TRange::Digits, 20, 20},
                    TLargeCase{"Negatives40", TRange::Negatives, 40, 10},
                    TLargeCase{"AroundTheCap60", TRange::AroundTheCap, 60, 5},
                    TLargeCase{"Extremes30", TRange::Extremes, 30, 10},
                    TLargeCase{"Whole32Bits100", TRange::Whole32Bits, 100, 2},
                    TLargeCase{"Digits200", TRange::Digits, 200, 1},
                    TLargeCase{"Whole32Bits200", TRange::Whole32Bits, 200, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TPatternCase {
  const char* Name;
  int Order;
  // Takes the column first and counts both from 1, while TRows is indexed by row first and from 0.
  std::int64_t (*Entry)(int column, int row);
};

class Patterns : public testing::TestWithParam<TPatternCase> {};

TEST_P(Patterns, MatchTheReference) {
  const auto& test = GetParam();
  TRows rows(test.Order, std::vector<std::int64_t>(test.Order));
  // With LargeStepsApart, column 2 and row 3 give (14 + 39) % 41 = 12, so 600 000 000 goes to
  // rows[2][1].
  for (int r = 1; r <= test.Order; ++r)
    for (int c = 1; c <= test.Order; ++c) rows[r - 1][c - 1] = test.Entry(c, r);
  for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
    Load(rows);
    const std::int64_t total = Calculate(type);
    EXPECT_EQ(total, Reference(rows, type));
    ExpectFinished(rows, type, total);
    ExpectCertificate(rows, type, total);
    CheckedAlternative(rows, total);
  }
}

// AlternatingExtremes can pair odd columns with even rows and the reverse, so its minimum is 50 x
// INT32_MIN, a total that needs 64 bits. LargeStepsApart peaks at 40 x 50 000 000 = 2 000 000 000,
// still within a 32-bit entry.
INSTANTIATE_TEST_SUITE_P(
    Solver, Patterns,
    testing::Values(
        TPatternCase{"Product", 200, [](int c, int r) -> std::int64_t { return c * r; }},
        TPatternCase{"AllEqual", 200, [](int, int) -> std::int64_t { return 7; }},
        // Every assignment has the same total.
        TPatternCase{"Sum", 120, [](int c, int r) -> std::int64_t { return c + r; }},
        TPatternCase{"Distance", 100, [](int c, int r) -> std::int64_t { return (c - r) * (c - r); }},
        TPatternCase{"AlternatingExtremes", 50,
                     [](int c, int r) -> std::int64_t { return (c + r) % 2 == 0 ? INT32_MAX : INT32_MIN; }},
        TPatternCase{"LargeStepsApart", 40, [](int c, int r) -> std::int64_t { return (c * 7 + r * 13) % 41 * 50'000'000LL; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Chains of single zeros ----

// Zeros on a path through the matrix, row p[k] holding the zeros of columns q[k] and
// q[k + 1], the last row only q[N - 1]'s; 1..9 elsewhere. The passes resolve such a chain
// from its end; how many links a call takes depends on how the path runs against the
// order of the passes, down to one per call when it runs backwards. Whatever the shuffle,
// the calculation takes exactly the routines' decisions.
TRows Chain(int order, bool backwards, std::mt19937_64& random) {
  std::vector<int> rowsOnPath(order), columnsOnPath(order);
  std::iota(rowsOnPath.begin(), rowsOnPath.end(), 0);
  std::iota(columnsOnPath.begin(), columnsOnPath.end(), 0);
  // At order 3 the reversed path puts zeros in row 2 at columns 2 and 1, in row 1 at columns 1 and
  // 0, and in row 0 at column 0 only. The generator then supplies just the other entries.
  if (backwards) {
    std::reverse(rowsOnPath.begin(), rowsOnPath.end());
    std::reverse(columnsOnPath.begin(), columnsOnPath.end());
  } else {
    std::shuffle(rowsOnPath.begin(), rowsOnPath.end(), random);
    std::shuffle(columnsOnPath.begin(), columnsOnPath.end(), random);
  }
  TRows rows(order, std::vector<std::int64_t>(order));
  // Starting at 1 keeps stray zeros out, which would add links or branches to the chain.
  for (auto& row : rows)
    for (auto& value : row) value = 1 + static_cast<std::int64_t>(random() % 9);
  // The last row on the path has one zero and must take it, which leaves the row before it only
  // its own first zero, and so on back to the start. The zeros thus allow exactly one complete
  // assignment, with total 0.
  for (int k = 0; k < order; ++k) {
    rows[rowsOnPath[k]][columnsOnPath[k]] = 0;
    if (k + 1 < order) rows[rowsOnPath[k]][columnsOnPath[k + 1]] = 0;
  }
  return rows;
}

TEST(SolverChains, ResolvedAsTheRoutinesResolveThem) {
  std::mt19937_64 random(77);
  for (const int order : {2, 9, 64, 65, 120})
    for (const bool backwards : {true, false})
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        const TRows rows = Chain(order, backwards, random);
        SCOPED_TRACE(std::to_string(order) + (backwards ? " backwards" : " shuffled"));
        Load(rows);
        const std::int64_t total = Calculate(type);
        ASSERT_EQ(total, Reference(rows, type));
        ExpectFinished(rows, type, total);
        const TSnapshot fast = Snapshot();
        Load(rows);
        const bool finished = RunRoutinesOneByOne(type, 1000).has_value();
        // Minimised, the chain itself is the assignment, found without an adjustment.
        if (type == TProblemType::Minimum) {
          ASSERT_TRUE(finished);
        }
        // Maximised, the zeros are the least entries and the chain no longer leads to the answer,
        // so the routines may stop at their limit without a state to compare.
        if (finished) {
          EXPECT_TRUE(Same(Snapshot(), fast)) << "the routines alone end elsewhere";
        }
      }
}

// ---- OR-Library instances ----

struct TLibraryCase {
  const char* File;
  // The optimal totals of the same matrix, minimised and maximised.
  std::int64_t Least;
  std::int64_t Greatest;
};

class Library : public testing::TestWithParam<TLibraryCase> {};

TEST_P(Library, PublishedOptimaBothWays) {
  const auto& test = GetParam();
  std::ifstream in(std::string(ORLIB_DIR) + "/" + test.File);
  // An absent file skips the test, while one that is present but cannot be read to the end fails
  // it.
  if (!in) GTEST_SKIP() << "no " << ORLIB_DIR << "/" << test.File;
  int order = 0;
  ASSERT_TRUE(in >> order);
  // Checked before the order sizes the matrix: a negative number would turn into a huge length.
  ASSERT_TRUE(order >= 1 && order <= MaxOrder);
  // The file lists the costs row by row; rows wrap over several lines.
  TRows rows(order, std::vector<std::int64_t>(order));
  for (auto& row : rows)
    for (auto& value : row) ASSERT_TRUE(in >> value);
  for (const auto& [type, expected] : {std::pair{TProblemType::Minimum, test.Least},
                                       std::pair{TProblemType::Maximum, test.Greatest}}) {
    Load(rows);
    const std::int64_t total = Calculate(type);
    EXPECT_EQ(total, expected);
    ExpectFinished(rows, type, total);
    ExpectCertificate(rows, type, total);
    CheckedAlternative(rows, total);
  }
}

// The first nine characters drop the ".txt", whose dot a test name may not contain. Another file
// must differ within those nine characters.
INSTANTIATE_TEST_SUITE_P(Solver, Library,
                         testing::Values(TLibraryCase{"assign100.txt", 305, 9900},
                                         TLibraryCase{"assign200.txt", 475, 19939}),
                         [](const auto& info) { return std::string(info.param.File).substr(0, 9); });

}  // namespace
