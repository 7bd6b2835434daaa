// The steps of the shortest-path finish as an observer is told them: each path starts at
// a column without a star, alternates new stars with stars that move, ends in a row that
// had none, runs over zeros of the matrix it leaves, and adds exactly one star.
#include <gtest/gtest.h>

#include <random>

#include "SolverTestSupport.h"
#include "internal.h"

namespace {

using namespace solver_test;

// The star column of each row (0 for none), read from the marks.
std::vector<int> StarColumns() {
  std::vector<int> columnOfRow(MatrixBound, 0);
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) columnOfRow[r] = c;
  return columnOfRow;
}

class TPathChecker : public TCalculationObserver {
 public:
  int Paths = 0;
  int ShiftedPaths = 0;
  bool Started = false;

  void FreeZerosStarred() override {
    ASSERT_FALSE(Started) << "told twice";
    Started = true;
    Before = StarColumns();
    Values = solver_test::Values();
  }
  void PathAugmented(const TAugmentingPath& path) override {
    ASSERT_TRUE(Started) << "a path before the free zeros were starred";
    ++Paths;
    const std::vector<int> after = StarColumns();
    ASSERT_GE(path.Length, 1);
    // Column[0] had no star; the rows of the path but the last had their star in the next
    // column of the path; the last row had none.
    for (int r = 1; r < MatrixBound; ++r) ASSERT_NE(Before[r], path.Column[0]);
    for (int i = 0; i < path.Length; ++i) {
      const int c = path.Column[i];
      const int r = path.Row[i];
      ASSERT_EQ(after[r], c) << "new star " << i;
      ASSERT_EQ(WorkMatrix[c][r].Value, 0);
      if (i + 1 < path.Length) {
        ASSERT_EQ(Before[r], path.Column[i + 1]) << "old star " << i;
      }
    }
    ASSERT_EQ(Before[path.Row[path.Length - 1]], 0);
    // Every other row keeps its star; every Value stays 0 or more and changes only when the
    // path needed a shift.
    int added = 0;
    for (int r = 1; r < MatrixBound; ++r) {
      if (Before[r] == 0 && after[r] != 0) ++added;
      ASSERT_TRUE(after[r] != 0 || Before[r] == 0);
    }
    ASSERT_EQ(added, 1);
    const TRows now = solver_test::Values();
    for (const auto& row : now)
      for (auto value : row) ASSERT_GE(value, 0);
    ASSERT_GE(path.Shift, 0);
    if (path.Shift == 0) {
      ASSERT_EQ(now, Values) << "a path over zeros changed the matrix";
    }
    if (path.Shift > 0) ++ShiftedPaths;
    Before = after;
    Values = now;
  }

 private:
  std::vector<int> Before;
  TRows Values;
};

TEST(SolverFinish, EachPathIsToldWithTheMatrixItLeaves) {
  std::mt19937_64 random(77);
  int paths = 0;
  int shifted = 0;
  for (int order = 2; order <= 7; ++order)
    for (int sample = 0; sample < 60; ++sample)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        TRows rows(order, std::vector<std::int64_t>(order));
        for (auto& row : rows)
          for (auto& value : row) value = static_cast<std::int64_t>(random() % (sample % 2 == 0 ? 3 : 10));
        SCOPED_TRACE(testing::PrintToString(rows));
        Load(rows);
        const std::int64_t total = Calculate(type);
        const TSnapshot unwatched = Snapshot();
        TPathChecker checker;
        Load(rows);
        ASSERT_EQ(Calculate(type, &checker), total);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Same(Snapshot(), unwatched));
        paths += checker.Paths;
        shifted += checker.ShiftedPaths;
      }
  // Both kinds of path must have been seen for the checks above to mean anything.
  EXPECT_GT(paths, 0);
  EXPECT_GT(shifted, 0);
}

}  // namespace

// The search is built once per vector width (path_search.h); every version the processor can
// run must take exactly the decisions of the widest, at orders around the width of a block
// of rows and on matrices whose finish runs long searches (c = i * j).
TEST(SolverFinish, EveryVersionOfTheSearchDecidesAlike) {
  std::mt19937_64 random(91);
  std::vector<TRows> matrices;
  for (const int order : {3, 15, 16, 17, 40, 200}) {
    TRows digits(order, std::vector<std::int64_t>(order));
    TRows whole(order, std::vector<std::int64_t>(order));
    TRows product(order, std::vector<std::int64_t>(order));
    for (int r = 0; r < order; ++r)
      for (int c = 0; c < order; ++c) {
        digits[r][c] = static_cast<std::int64_t>(random() % 10);
        whole[r][c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
        product[r][c] = static_cast<std::int64_t>(r + 1) * (c + 1);
      }
    matrices.push_back(digits);
    matrices.push_back(whole);
    matrices.push_back(product);
  }
  int others = 0;
  for (std::size_t m = 0; m < matrices.size(); ++m)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const TRows& rows = matrices[m];
      SCOPED_TRACE("matrix " + std::to_string(m) + " of order " + std::to_string(Order(rows)) +
                   (type == TProblemType::Minimum ? ", minimum" : ", maximum"));
      Load(rows);
      const std::int64_t total = Calculate(type);
      ASSERT_EQ(total, Reference(rows, type));
      const TSnapshot widest = Snapshot();
      for (const auto version : {TScanVersion::Avx512, TScanVersion::Avx2, TScanVersion::Plain}) {
        Load(rows);
        solver_detail::TWindowLoop loop(WindowTableau());
        if (!loop.UseSearchVersion(version)) continue;
        ++others;
        loop.Run(type, nullptr);
        ASSERT_TRUE(Same(Snapshot(), widest)) << "version " << static_cast<int>(version);
      }
    }
  EXPECT_GE(others, static_cast<int>(matrices.size()) * 2);  // the plain version at least
}
