// Solver objects are independent: an object gives what the window's calculation gives on
// the same matrix, and two objects run step by step in turns give what each gives alone.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SolverTestSupport.h"
#include "problem.h"
#include "window_method.h"

namespace {

using namespace solver_test;

TProblem Square(const TRows& rows, TProblemType type) {
  TProblem problem;
  problem.Type = type;
  problem.Rows = problem.Columns = Order(rows);
  for (const auto& row : rows)
    for (const std::int64_t value : row) problem.Entries.push_back(static_cast<std::int32_t>(value));
  return problem;
}

// The tableau as text: every Value and mark of rows and columns 0..N.
std::string Picture(const TTableauView& tableau) {
  std::string text;
  for (int r = 0; r <= tableau.Order; ++r) {
    for (int c = 0; c <= tableau.Order; ++c) {
      const TCell& cell = tableau.At(c, r);
      text += std::to_string(r > 0 && c > 0 ? cell.Value : 0);
      text += Shown(cell.Mark);
      text += ' ';
    }
    text += '\n';
  }
  return text;
}

// Takes a picture of the tableau at every step, and before each step waits for its turn
// when it shares them with another calculation.
class TTurns {
 public:
  void Take(int who) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return next_ == who || finished_[1 - who]; });
  }
  void Pass(int who) {
    std::lock_guard lock(mutex_);
    next_ = 1 - who;
    changed_.notify_all();
  }
  void Finish(int who) {
    std::lock_guard lock(mutex_);
    finished_[who] = true;
    next_ = 1 - who;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int next_ = 0;
  bool finished_[2] = {false, false};
};

class TFilm : public TCalculationObserver {
 public:
  TFilm(TTurns* turns = nullptr, int who = 0) : turns_(turns), who_(who) {}
  std::vector<std::string> Frames;

  void Prepared() override { Shoot(); }
  void ZerosAssigned(int) override { Shoot(); }
  void MatrixAdjusted(int, TValue) override { Shoot(); }
  void CyclesRepeated(int, int, std::int64_t) override { Shoot(); }
  void FreeZerosStarred() override { Shoot(); }
  void PathAugmented(const TAugmentingPath&) override { Shoot(); }
  void StallResolved(TStall, int) override { Shoot(); }
  void Completed(int) override { Shoot(); }

 private:
  TTurns* turns_;
  int who_;
  void Shoot() {
    if (turns_ != nullptr) turns_->Take(who_);
    Frames.push_back(Picture(Tableau()));
    if (turns_ != nullptr) turns_->Pass(who_);
  }
};

// Matrices whose calculations go through every kind of step: adjustments, cycles taken at
// once, stalls finished by paths, forbidden cells.
std::vector<TProblem> Problems() {
  std::mt19937_64 random(2026);
  std::vector<TProblem> problems;
  for (const int order : {7, 30, 64}) {
    TRows digits(order, std::vector<std::int64_t>(order));
    TRows product(order, std::vector<std::int64_t>(order));
    TRows wide(order, std::vector<std::int64_t>(order));
    for (int r = 0; r < order; ++r)
      for (int c = 0; c < order; ++c) {
        digits[r][c] = static_cast<std::int64_t>(random() % 10);
        product[r][c] = static_cast<std::int64_t>(r + 1) * (c + 1);
        wide[r][c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
      }
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      problems.push_back(Square(digits, type));
      problems.push_back(Square(product, type));
      problems.push_back(Square(wide, type));
      TProblem forbidden = Square(digits, type);
      forbidden.Forbidden.assign(forbidden.Entries.size(), false);
      for (std::size_t i = 0; i < forbidden.Entries.size(); i += 5) forbidden.Forbidden[i] = true;
      problems.push_back(forbidden);
    }
  }
  return problems;
}

// An object's final tableau, total and stars are exactly the window's calculation's.
TEST(SolverObjects, GiveWhatTheWindowGives) {
  for (const TProblem& problem : Problems()) {
    if (problem.HasForbidden()) continue;  // the window never forbids a cell
    const int n = problem.Rows;
    LoadMatrix(n, [&](int c, int r) { return problem.At(r - 1, c - 1); });
    const std::int64_t total = Calculate(problem.Type);
    TWindowCalculation calculation(problem);
    const TSolution& solution = calculation.Run();
    EXPECT_EQ(solution.Total, total);
    EXPECT_EQ(Picture(calculation.Tableau()), Picture(WindowTableau()));
    EXPECT_TRUE(CertifiesOptimum(problem, solution));
  }
}

// Two objects, each in its own thread, take turns at every step the observer sees: each
// goes through exactly the pictures and reaches exactly the answer it does alone.
TEST(SolverObjects, InterleavedStepByStepGiveWhatEachGivesAlone) {
  const std::vector<TProblem> problems = Problems();
  int compared = 0;
  for (std::size_t i = 0; i + 1 < problems.size(); i += 2) {
    const TProblem* pair[2] = {&problems[i], &problems[i + 1]};
    TFilm alone[2];
    TSolution soloSolution[2];
    for (int k = 0; k < 2; ++k) {
      TWindowCalculation calculation(*pair[k]);
      soloSolution[k] = calculation.Run(&alone[k]);
    }
    TTurns turns;
    TFilm together[2] = {TFilm(&turns, 0), TFilm(&turns, 1)};
    TSolution jointSolution[2];
    std::thread threads[2];
    for (int k = 0; k < 2; ++k)
      threads[k] = std::thread([&, k] {
        TWindowCalculation calculation(*pair[k]);
        jointSolution[k] = calculation.Run(&together[k]);
        turns.Finish(k);
      });
    for (auto& thread : threads) thread.join();
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("problem " + std::to_string(i + static_cast<std::size_t>(k)));
      EXPECT_EQ(together[k].Frames, alone[k].Frames);
      EXPECT_EQ(jointSolution[k].Total, soloSolution[k].Total);
      EXPECT_EQ(jointSolution[k].ColumnOfRow, soloSolution[k].ColumnOfRow);
      EXPECT_EQ(jointSolution[k].RowPotential, soloSolution[k].RowPotential);
      compared += static_cast<int>(alone[k].Frames.size());
    }
  }
  // The calculations took many steps each, so the turns interleaved them finely.
  EXPECT_GT(compared, 200);
}

}  // namespace
