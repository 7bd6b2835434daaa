// Helpers shared by the solver's tests: loading matrices written as the grid shows them,
// reading marks back as text, the properties every finished calculation must have, two
// independent ways to find the optimal total, and checks of the optimality certificate
// and of the uniqueness test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "certificate.h"
#include "matrices.h"
#include "method.h"
#include "problem.h"

namespace solver_test {

// A matrix as the grid shows it: Rows[r][c] is the number in grid row r + 1, column c + 1.
using TRows = std::vector<std::vector<std::int64_t>>;

inline int Order(const TRows& rows) { return static_cast<int>(rows.size()); }

// The load of a calculation: WorkMatrix's Values and CostMatrix from the rows, [column][row].
inline void Load(const TRows& rows) {
  LoadMatrix(Order(rows), [&rows](int c, int r) { return rows[r - 1][c - 1]; });
}

// Values beyond 32 bits, for tests of single routines: CostMatrix is not meaningful then.
inline void LoadValues(const TRows& rows) {
  Load(rows);
  for (int r = 1; r <= Order(rows); ++r)
    for (int c = 1; c <= Order(rows); ++c) WorkMatrix[c][r].Value = rows[r - 1][c - 1];
}

inline TRows Values() {
  const int n = MatrixBound - 1;
  TRows rows(n, std::vector<std::int64_t>(n));
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) rows[r - 1][c - 1] = WorkMatrix[c][r].Value;
  return rows;
}

// The marks of the N x N area, one string per row, one character per column; a blank
// mark (the character 0 included) shows as '.'.
inline char Shown(char mark) {
  return mark == StarMark || mark == CrossMark || mark == LineMark ? mark : '.';
}
inline std::vector<std::string> Marks() {
  const int n = MatrixBound - 1;
  std::vector<std::string> rows(n, std::string(n, '.'));
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) rows[r - 1][c - 1] = Shown(WorkMatrix[c][r].Mark);
  return rows;
}
// The row marks (column 0, rows 1..N) and the column marks (row 0, columns 1..N).
inline std::string RowMarks() {
  std::string marks;
  for (int r = 1; r < MatrixBound; ++r) marks += Shown(WorkMatrix[0][r].Mark);
  return marks;
}
inline std::string ColumnMarks() {
  std::string marks;
  for (int c = 1; c < MatrixBound; ++c) marks += Shown(WorkMatrix[c][0].Mark);
  return marks;
}

// Sets the marks of the N x N area from the same notation ('.' for blank).
inline void SetMarks(const std::vector<std::string>& rows) {
  for (int r = 1; r < MatrixBound; ++r)
    for (int c = 1; c < MatrixBound; ++c) {
      const char shown = rows[r - 1][c - 1];
      WorkMatrix[c][r].Mark = shown == '.' ? BlankMark : shown;
    }
}

// What the result display writes, row by row: ResultText for every cell.
inline std::vector<std::vector<std::string>> Display() {
  const int n = MatrixBound - 1;
  std::vector<std::vector<std::string>> rows(n, std::vector<std::string>(n));
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) rows[r - 1][c - 1] = ResultText(c, r);
  return rows;
}

// The matrix the calculation loop starts from, before the reduction: the entered numbers,
// or for a maximisation the largest entry minus each one.
inline TRows Prepared(const TRows& rows, TProblemType type) {
  if (type == TProblemType::Minimum || rows.empty()) return rows;
  std::int64_t largest = rows[0][0];
  for (const auto& row : rows)
    for (std::int64_t value : row) largest = std::max(largest, value);
  TRows prepared = rows;
  for (auto& row : prepared)
    for (auto& value : row) value = largest - value;
  return prepared;
}

// Every property a finished calculation promises, with `rows` the matrix that was loaded:
// N stars on zeros, one in each row and column; every other zero crossed and every other
// cell blank; blank line marks; every Value 0 or more; the final matrix the prepared one
// minus a constant per row and per column; the total the entered numbers at the stars.
inline void ExpectFinished(const TRows& rows, TProblemType type, std::int64_t total) {
  const int n = Order(rows);
  ASSERT_EQ(MatrixBound, n + 1);
  std::vector<int> starsInRow(n + 1, 0);
  std::vector<int> starsInColumn(n + 1, 0);
  std::int64_t starredTotal = 0;
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) {
      const TCell& cell = WorkMatrix[c][r];
      ASSERT_GE(cell.Value, 0) << "column " << c << ", row " << r;
      if (cell.Mark == StarMark) {
        ASSERT_EQ(cell.Value, 0) << "star off a zero at column " << c << ", row " << r;
        ++starsInRow[r];
        ++starsInColumn[c];
        starredTotal += rows[r - 1][c - 1];
      } else if (cell.Value == 0) {
        ASSERT_EQ(cell.Mark, CrossMark) << "uncrossed zero at column " << c << ", row " << r;
      } else {
        ASSERT_EQ(cell.Mark, BlankMark) << "mark off a zero at column " << c << ", row " << r;
      }
    }
  for (int i = 1; i <= n; ++i) {
    ASSERT_EQ(starsInRow[i], 1) << "row " << i;
    ASSERT_EQ(starsInColumn[i], 1) << "column " << i;
  }
  for (int i = 0; i <= n; ++i) {
    ASSERT_EQ(WorkMatrix[0][i].Mark, BlankMark) << "row mark " << i;
    ASSERT_EQ(WorkMatrix[i][0].Mark, BlankMark) << "column mark " << i;
  }
  ASSERT_EQ(total, starredTotal);
  // prepared - final = rowConstant[r] + columnConstant[c] exactly when every 2 x 2
  // difference against row 1 and column 1 vanishes.
  const TRows prepared = Prepared(rows, type);
  auto shift = [&](int c, int r) { return prepared[r - 1][c - 1] - WorkMatrix[c][r].Value; };
  for (int c = 2; c <= n; ++c)
    for (int r = 2; r <= n; ++r)
      ASSERT_EQ(shift(c, r) - shift(1, r) - shift(c, 1) + shift(1, 1), 0)
          << "not a shift per row and column at column " << c << ", row " << r;
}

// The calculation as the routines alone run it: no stall handling, no limit and no
// repeated adjustments taken at once. Returns the number of adjustments it made when it
// completes the assignment within `maxAdjustments` of them; nothing when it stalls (a
// call or an adjustment that changes nothing, after which it would repeat for ever) or
// would need more.
inline std::optional<int> RunRoutinesOneByOne(TProblemType type, int maxAdjustments) {
  if (type == TProblemType::Maximum) MaxToMin();
  ReduceMatrix();
  ClearMarks();
  for (int adjustments = 0;; ++adjustments) {
    while (HasFreeZero() == 1) {
      const auto before = Marks();
      AssignSingleZeros();
      if (Marks() == before) return std::nullopt;
    }
    if (IsAssignmentComplete() == 1) return adjustments;
    if (adjustments == maxAdjustments) return std::nullopt;
    MarkLines();
    const auto before = Values();
    AdjustMatrix();
    if (Values() == before) return std::nullopt;
    ClearMarks();
  }
}

// The whole of WorkMatrix within the order, line marks included.
using TSnapshot = std::vector<TCell>;
inline TSnapshot Snapshot() {
  TSnapshot cells;
  for (int c = 0; c < MatrixBound; ++c)
    for (int r = 0; r < MatrixBound; ++r) cells.push_back(WorkMatrix[c][r]);
  return cells;
}
inline bool Same(const TSnapshot& a, const TSnapshot& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Value != b[i].Value || a[i].Mark != b[i].Mark) return false;
  return true;
}

// The best total over all permutations, for small orders.
inline std::int64_t BruteForce(const TRows& rows, TProblemType type) {
  const int n = Order(rows);
  std::vector<int> columnOfRow(n);
  std::iota(columnOfRow.begin(), columnOfRow.end(), 0);
  bool first = true;
  std::int64_t best = 0;
  do {
    std::int64_t total = 0;
    for (int r = 0; r < n; ++r) total += rows[r][columnOfRow[r]];
    if (first || (type == TProblemType::Minimum ? total < best : total > best)) best = total;
    first = false;
  } while (std::next_permutation(columnOfRow.begin(), columnOfRow.end()));
  return best;
}

// An independent O(N^3) reference: the textbook Hungarian method with row and column
// potentials and one shortest augmenting path per row (dense, 0-based, no early exits),
// on a 64-bit copy of the costs.
inline std::int64_t Reference(const TRows& rows, TProblemType type) {
  const int n = Order(rows);
  if (n == 0) return 0;
  const std::int64_t sign = type == TProblemType::Minimum ? 1 : -1;
  const std::int64_t infinity = INT64_MAX / 4;
  std::vector<std::int64_t> u(n + 1, 0), v(n + 1, 0), way_min(n + 1);
  std::vector<int> rowOfColumn(n + 1, 0), way(n + 1, 0);
  std::vector<char> used(n + 1);
  for (int i = 1; i <= n; ++i) {
    rowOfColumn[0] = i;
    int j0 = 0;
    std::fill(way_min.begin(), way_min.end(), infinity);
    std::fill(used.begin(), used.end(), 0);
    do {
      used[j0] = 1;
      const int i0 = rowOfColumn[j0];
      std::int64_t delta = infinity;
      int j1 = 0;
      for (int j = 1; j <= n; ++j) {
        if (used[j]) continue;
        const std::int64_t cur = sign * rows[i0 - 1][j - 1] - u[i0] - v[j];
        if (cur < way_min[j]) {
          way_min[j] = cur;
          way[j] = j0;
        }
        if (way_min[j] < delta) {
          delta = way_min[j];
          j1 = j;
        }
      }
      for (int j = 0; j <= n; ++j) {
        if (used[j]) {
          u[rowOfColumn[j]] += delta;
          v[j] -= delta;
        } else {
          way_min[j] -= delta;
        }
      }
      j0 = j1;
    } while (rowOfColumn[j0] != 0);
    do {
      const int j1 = way[j0];
      rowOfColumn[j0] = rowOfColumn[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  std::int64_t total = 0;
  for (int j = 1; j <= n; ++j) total += rows[rowOfColumn[j] - 1][j - 1];
  return total;
}

// The certificate of a finished calculation, with `rows` the matrix that was loaded and
// `total` what Calculate returned. Checked from the entries alone, these prove the total
// optimal: entry - u - v is 0 or more (Minimum) or 0 or less (Maximum) everywhere and 0
// on every star, and the potentials add up to the total. Besides, the final Values are
// exactly those differences (their sign turned for Maximum).
inline void ExpectCertificate(const TRows& rows, TProblemType type, std::int64_t total) {
  const int n = Order(rows);
  TPotentials potentials;
  ComputePotentials(type, potentials);
  const std::int64_t sign = type == TProblemType::Minimum ? 1 : -1;
  std::int64_t sum = 0;
  for (int i = 1; i <= n; ++i) sum += potentials.Row[i] + potentials.Column[i];
  ASSERT_EQ(sum, total) << "the potentials do not add up to the total";
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) {
      const std::int64_t slack = sign * (rows[r - 1][c - 1] - potentials.Row[r] - potentials.Column[c]);
      ASSERT_GE(slack, 0) << "column " << c << ", row " << r;
      if (WorkMatrix[c][r].Mark == StarMark) {
        ASSERT_EQ(slack, 0) << "star at column " << c << ", row " << r;
      }
      ASSERT_EQ(slack, WorkMatrix[c][r].Value) << "column " << c << ", row " << r;
    }
}

// The stars of a finished calculation: the column of each row, from 1 (index 0 unused).
inline std::vector<int> StarColumns() {
  std::vector<int> columns(static_cast<std::size_t>(MatrixBound), 0);
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) columns[static_cast<std::size_t>(r)] = c;
  return columns;
}

// FindAlternativeAssignment after a calculation of `rows` with the optimal `total`: when it
// finds one, a permutation other than the stars with the same total; when it finds none,
// columnOfRow untouched. Returns whether it found one.
inline bool CheckedAlternative(const TRows& rows, std::int64_t total) {
  const int n = Order(rows);
  int columnOfRow[MatrixSize];
  std::fill(std::begin(columnOfRow), std::end(columnOfRow), -1);
  const bool found = FindAlternativeAssignment(columnOfRow);
  if (!found) {
    for (int r = 0; r < MatrixSize; ++r) EXPECT_EQ(columnOfRow[r], -1) << "row " << r << " written";
    return false;
  }
  const std::vector<int> stars = StarColumns();
  std::vector<int> used(static_cast<std::size_t>(n) + 1, 0);
  std::int64_t sum = 0;
  bool differs = false;
  for (int r = 1; r <= n; ++r) {
    const int c = columnOfRow[r];
    EXPECT_TRUE(c >= 1 && c <= n) << "row " << r << " in column " << c;
    if (c < 1 || c > n) return true;
    EXPECT_EQ(used[static_cast<std::size_t>(c)]++, 0) << "column " << c << " taken twice";
    sum += rows[r - 1][c - 1];
    differs = differs || c != stars[static_cast<std::size_t>(r)];
  }
  EXPECT_TRUE(differs) << "the alternative is the stars";
  EXPECT_EQ(sum, total) << "the alternative is not optimal";
  return true;
}

// How many permutations reach `total`, for small orders.
inline int CountOptima(const TRows& rows, std::int64_t total) {
  const int n = Order(rows);
  std::vector<int> columnOfRow(n);
  std::iota(columnOfRow.begin(), columnOfRow.end(), 0);
  int count = 0;
  do {
    std::int64_t sum = 0;
    for (int r = 0; r < n; ++r) sum += rows[r][columnOfRow[r]];
    count += sum == total ? 1 : 0;
  } while (std::next_permutation(columnOfRow.begin(), columnOfRow.end()));
  return count;
}

// The uniqueness test against every permutation: an alternative is found exactly when more
// than one permutation reaches the optimum.
inline void ExpectUniquenessAsBruteForce(const TRows& rows, std::int64_t total) {
  const bool found = CheckedAlternative(rows, total);
  EXPECT_EQ(found, CountOptima(rows, total) > 1) << (found ? "an alternative to a unique optimum"
                                                           : "no alternative, but several optima");
}


// ---- Problems with forbidden cells and unbalanced shapes ----

// The best total over every way of giving each line of the smaller side its own line of
// the larger one through allowed cells, and how many such ways reach it; none when there
// is no such way.
struct TBest {
  std::int64_t Total;
  int Ways;
};
inline std::optional<TBest> BruteForce(const TProblem& p) {
  const int order = std::max(p.Rows, p.Columns);
  std::vector<int> perm(static_cast<std::size_t>(order));
  for (int i = 0; i < order; ++i) perm[static_cast<std::size_t>(i)] = i;
  std::map<std::vector<int>, std::int64_t> totals;  // by the real rows' columns
  do {
    std::int64_t total = 0;
    bool allowed = true;
    std::vector<int> real(static_cast<std::size_t>(p.Rows), Unassigned);
    for (int r = 0; r < p.Rows && allowed; ++r) {
      const int c = perm[static_cast<std::size_t>(r)];
      if (c >= p.Columns) continue;  // a filler column
      allowed = !p.IsForbidden(r, c);
      total += p.At(r, c);
      real[static_cast<std::size_t>(r)] = c;
    }
    if (allowed) totals[real] = total;
  } while (std::next_permutation(perm.begin(), perm.end()));
  if (totals.empty()) return std::nullopt;
  TBest best{totals.begin()->second, 0};
  for (const auto& [columns, total] : totals)
    if (p.Type == TProblemType::Minimum ? total < best.Total : total > best.Total) best.Total = total;
  for (const auto& [columns, total] : totals) best.Ways += total == best.Total ? 1 : 0;
  return best;
}

// A Hall set shows what it claims: rows when they are the smaller side (or as many),
// columns otherwise; the partners named are all the partners the lines are allowed, and
// too few.
inline void ExpectHallSetShowsInfeasibility(const TProblem& p, const THallSet& hall) {
  EXPECT_EQ(hall.OfRows, p.Rows <= p.Columns);
  const int lineCount = hall.OfRows ? p.Rows : p.Columns;
  ASSERT_FALSE(hall.Lines.empty());
  for (const int line : hall.Lines) EXPECT_TRUE(line >= 0 && line < lineCount) << line;
  std::set<int> partners;
  const int partnerCount = hall.OfRows ? p.Columns : p.Rows;
  for (const int line : hall.Lines)
    for (int partner = 0; partner < partnerCount; ++partner) {
      const bool forbidden = hall.OfRows ? p.IsForbidden(line, partner) : p.IsForbidden(partner, line);
      if (!forbidden) partners.insert(partner);
    }
  EXPECT_EQ(std::vector<int>(partners.begin(), partners.end()), hall.Partners);
  EXPECT_LT(hall.Partners.size(), hall.Lines.size());
  EXPECT_TRUE(std::is_sorted(hall.Lines.begin(), hall.Lines.end()));
}

inline TProblem MakeProblem(int rows, int columns, std::vector<std::int32_t> entries, std::vector<bool> forbidden,
                            TProblemType type) {
  TProblem p;
  p.Type = type;
  p.Rows = rows;
  p.Columns = columns;
  p.Entries = std::move(entries);
  p.Forbidden = std::move(forbidden);
  return p;
}

}  // namespace solver_test
