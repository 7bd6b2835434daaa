// The K best assignments and the cost ranges on small problems built from the fuzzer's
// bytes (any shape up to 6 x 6, forbidden cells, both problem types, entries from narrow
// ranges to the 32-bit extremes), checked against every assignment.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "FuzzCheck.h"
#include "best_assignments.h"
#include "problem.h"
#include "shortest_paths.h"

namespace {

// Compares the ranked list and both kinds of cost range with a brute-force enumeration that shares
// no search code with them. The bytes are used in a fixed order (shape, flags, entries, forbidden
// cells, list length), so changing that order changes what a saved input means. One solution from
// the shortest-path solver feeds both functions under test. Ranges are checked by moving a single
// entry and enumerating again, several times per cell; a full 6 x 6 problem has 720 assignments,
// so the work rises steeply with this bound.
constexpr int kMaxOrder = 6;

// Hands out the input one byte at a time without owning it. Past the end it yields zeros, so even
// an empty input makes a valid problem.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Narrow ranges make equal totals frequent; the last one makes sums that no longer fit 32 bits. An
// exhausted input gives 0, which becomes -128 in range 2.
std::int32_t Entry(ByteReader& in, int range) {
  const std::uint8_t b = in.Byte();
  switch (range) {
    case 0: return b % 3;
    case 1: return b % 10;
    case 2: return static_cast<std::int32_t>(b) - 128;
    default:
      return b % 3 == 0 ? std::numeric_limits<std::int32_t>::min()
           : b % 3 == 1 ? std::numeric_limits<std::int32_t>::max()
                        : static_cast<std::int32_t>(b % 7);
  }
}

// ColumnOfRow holds Unassigned for a row left out, the same form as in the results it is compared
// with.
struct TAssignment {
  std::vector<int> ColumnOfRow;
  std::int64_t Total;
};

// Every assignment, with the entry at (row, column) moved by `delta`.
std::vector<TAssignment> Every(const TProblem& p, int row = -1, int column = -1, std::int64_t delta = 0) {
  std::vector<TAssignment> all;
  std::vector<int> columnOfRow(static_cast<std::size_t>(p.Rows), Unassigned);
  std::vector<char> used(static_cast<std::size_t>(p.Columns), 0);
  // Takes itself as a parameter because a lambda held in an auto variable can't name itself.
  const auto go = [&](auto&& self, int r, int skips, std::int64_t total) -> void {
    if (r == p.Rows) {
      all.push_back(TAssignment{columnOfRow, total});
      return;
    }
    // With 5 rows and 3 columns two rows may be skipped. Skipping fewer would need a fourth
    // column, so finished assignments always use up all skips.
    if (skips > 0) self(self, r + 1, skips - 1, total);
    for (int c = 0; c < p.Columns; ++c) {
      if (used[static_cast<std::size_t>(c)] || p.IsForbidden(r, c)) continue;
      used[static_cast<std::size_t>(c)] = 1;
      columnOfRow[static_cast<std::size_t>(r)] = c;
      self(self, r + 1, skips, total + p.At(r, c) + (r == row && c == column ? delta : 0));
      // Undone before the next column is tried, as all branches share these two vectors.
      columnOfRow[static_cast<std::size_t>(r)] = Unassigned;
      used[static_cast<std::size_t>(c)] = 0;
    }
  };
  go(go, 0, p.Rows - std::min(p.Rows, p.Columns), 0);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  TProblem p;
  p.Rows = in.Byte() % (kMaxOrder + 1);
  p.Columns = in.Byte() % (kMaxOrder + 1);
  const std::uint8_t flags = in.Byte();
  p.Type = flags & 1 ? TProblemType::Maximum : TProblemType::Minimum;
  // Flags 13 (binary 01101) mean maximum, range 2 and one forbidden cell in 8 on average.
  const int range = (flags >> 1) % 4;
  const int forbidden = (flags >> 3) % 4;  // out of 8
  const std::size_t cells = static_cast<std::size_t>(p.Rows) * static_cast<std::size_t>(p.Columns);
  p.Entries.resize(cells);
  for (auto& entry : p.Entries) entry = Entry(in, range);
  // Without forbidden cells the vector stays empty, so that form of a problem is tested too.
  if (forbidden > 0) {
    p.Forbidden.resize(cells);
    for (std::size_t k = 0; k < cells; ++k) p.Forbidden[k] = in.Byte() % 8 < forbidden;
  }
  const TSolution solution = TShortestPathSolver(p).Solve();
  if (!solution.Feasible) return 0;
  const bool minimum = p.Type == TProblemType::Minimum;
  const auto better = [minimum](std::int64_t a, std::int64_t b) { return minimum ? a < b : a > b; };

  const std::vector<TAssignment> all = Every(p);
  std::vector<std::int64_t> totals;
  for (const auto& a : all) totals.push_back(a.Total);
  // Equal totals stay in the list once per assignment, so ranks can be compared one to one
  // whatever order ties come in.
  std::sort(totals.begin(), totals.end(), better);
  const int count = 1 + in.Byte() % 40;
  const TBestAssignments best = FindBestAssignments(p, solution, count);
  FUZZ_CHECK(best.Assignments.size() == std::min(totals.size(), static_cast<std::size_t>(count)),
             "%zu listed of %zu", best.Assignments.size(), totals.size());
  std::set<std::vector<int>> seen;
  for (std::size_t k = 0; k < best.Assignments.size(); ++k) {
    const TRankedAssignment& a = best.Assignments[k];
    FUZZ_CHECK(a.Total == totals[k], "assignment %zu: %lld, the %zu-th best is %lld", k,
               static_cast<long long>(a.Total), k, static_cast<long long>(totals[k]));
    const auto same = std::find_if(all.begin(), all.end(), [&a](const TAssignment& b) { return b.ColumnOfRow == a.ColumnOfRow; });
    FUZZ_CHECK(same != all.end() && same->Total == a.Total, "assignment %zu is not what it says", k);
    FUZZ_CHECK(seen.insert(a.ColumnOfRow).second, "assignment %zu listed twice", k);
  }

  const TCostRanges ranges = ComputeCostRanges(p, solution);
  // The direction in which an entry gets worse: up for a minimum, down for a maximum.
  const std::int64_t worse = minimum ? 1 : -1;
  // Best total after moving one entry, over all assignments or only those using the cell; `first`
  // tells whether there was one.
  const auto bestOf = [&](int row, int column, std::int64_t delta, bool taking) {
    bool any = false;
    std::int64_t result = 0;
    for (const auto& a : Every(p, row, column, delta)) {
      if (taking && a.ColumnOfRow[static_cast<std::size_t>(row)] != column) continue;
      if (!any || better(a.Total, result)) result = a.Total;
      any = true;
    }
    return std::make_pair(any, result);
  };
  for (int r = 0; r < p.Rows; ++r) {
    const int chosen = solution.ColumnOfRow[static_cast<std::size_t>(r)];
    const std::int64_t tolerance = ranges.Tolerance[static_cast<std::size_t>(r)];
    if (chosen != Unassigned && tolerance != TCostRanges::None) {
      const std::int64_t total = solution.Total + worse * tolerance;
      FUZZ_CHECK(bestOf(r, chosen, worse * tolerance, false).second == total, "row %d keeps its optimum", r);
      // With a minimum of 10 and tolerance 3, raising the entry by 3 gives 13, and by 4 still 13,
      // through another assignment, which beats 14.
      FUZZ_CHECK(better(bestOf(r, chosen, worse * (tolerance + 1), false).second, total + worse),
                 "row %d loses its optimum", r);
    }
    for (int c = 0; c < p.Columns; ++c) {
      const std::int64_t threshold = ranges.Threshold[p.Index(r, c)];
      if (threshold == TCostRanges::None) {
        // Enumeration runs only if the cell is neither chosen nor forbidden.
        FUZZ_CHECK(c == chosen || p.IsForbidden(r, c) || !bestOf(r, c, 0, true).first, "cell %d, %d can be taken", r, c);
        continue;
      }
      FUZZ_CHECK(c != chosen && !p.IsForbidden(r, c) && threshold >= 0, "threshold at %d, %d", r, c);
      FUZZ_CHECK(bestOf(r, c, -worse * threshold, true).second == bestOf(r, c, -worse * threshold, false).second,
                 "cell %d, %d taken after improving by %lld", r, c, static_cast<long long>(threshold));
      // For threshold 0 this worsens the entry by one, and the chosen assignment, which does not
      // use the cell, must then win alone.
      FUZZ_CHECK(bestOf(r, c, -worse * (threshold - 1), true).second != bestOf(r, c, -worse * (threshold - 1), false).second,
                 "cell %d, %d not taken after improving by one less", r, c);
    }
  }
  return 0;
}
