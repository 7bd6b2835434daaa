#include "classic_method.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

#include "certificate.h"

namespace {

// The marking of the textbook, from a largest set of independent zeros.
void MarkLines(TClassicIteration& step) {
  const TSquareMatrix& m = step.Matrix;
  const int n = m.Order;
  step.MarkedRows.assign(static_cast<std::size_t>(n), false);
  step.MarkedColumns.assign(static_cast<std::size_t>(n), false);
  std::vector<int> rowOfColumn(static_cast<std::size_t>(n), -1);
  std::vector<int> pending;
  for (int r = 0; r < n; ++r) {
    const int c = step.ZeroOfRow[static_cast<std::size_t>(r)];
    if (c >= 0) {
      rowOfColumn[static_cast<std::size_t>(c)] = r;
    } else {
      step.MarkedRows[static_cast<std::size_t>(r)] = true;
      pending.push_back(r);
    }
  }
  while (!pending.empty()) {
    const int r = pending.back();
    pending.pop_back();
    for (int c = 0; c < n; ++c) {
      if (!m.IsZero(r, c) || step.MarkedColumns[static_cast<std::size_t>(c)]) continue;
      step.MarkedColumns[static_cast<std::size_t>(c)] = true;
      const int chosen = rowOfColumn[static_cast<std::size_t>(c)];
      // A largest set leaves no marked column without a chosen zero.
      if (chosen >= 0 && !step.MarkedRows[static_cast<std::size_t>(chosen)]) {
        step.MarkedRows[static_cast<std::size_t>(chosen)] = true;
        pending.push_back(chosen);
      }
    }
  }
  step.Lines = 0;
  for (int i = 0; i < n; ++i) {
    step.Lines += step.MarkedRows[static_cast<std::size_t>(i)] ? 0 : 1;
    step.Lines += step.MarkedColumns[static_cast<std::size_t>(i)] ? 1 : 0;
  }
}

// The least allowed number of each row (byColumns false) or each column; every line has
// an allowed cell once the problem is known to be feasible.
std::vector<TValue> MinimaOf(const TSquareMatrix& m, bool byColumns) {
  std::vector<TValue> minima(static_cast<std::size_t>(m.Order), 0);
  for (int line = 0; line < m.Order; ++line) {
    bool found = false;
    TValue least = 0;
    for (int i = 0; i < m.Order; ++i) {
      const int r = byColumns ? i : line;
      const int c = byColumns ? line : i;
      if (m.IsForbidden(r, c)) continue;
      if (!found || m.At(r, c) < least) least = m.At(r, c);
      found = true;
    }
    minima[static_cast<std::size_t>(line)] = least;
  }
  return minima;
}

// The problem padded to a square with filler zeros, its forbidden cells carried over.
TSquareMatrix PaddedSquare(const TProblem& problem) {
  TSquareMatrix square(std::max(problem.Rows, problem.Columns));
  if (problem.HasForbidden()) square.Forbidden.assign(square.Values.size(), false);
  for (int r = 0; r < problem.Rows; ++r)
    for (int c = 0; c < problem.Columns; ++c) {
      if (problem.IsForbidden(r, c)) {
        square.Forbidden[square.Index(r, c)] = true;
      } else {
        square.At(r, c) = problem.At(r, c);
      }
    }
  return square;
}

// With forbidden cells: the lines that show no assignment avoids them, or none. A largest
// set of allowed cells, no two in a line, is a largest matching of the padded square; its
// real cells are a largest matching of the problem itself, for a filler line is allowed
// everywhere and so never lies in a set of lines allowed too few partners.
std::optional<THallSet> HallSetOf(const TProblem& problem, const TSquareMatrix& square) {
  if (square.Forbidden.empty()) return std::nullopt;
  TSquareMatrix allowed(square.Order);
  allowed.Forbidden = square.Forbidden;
  const std::vector<int> padded = LargestIndependentZeros(allowed);
  if (std::find(padded.begin(), padded.end(), -1) == padded.end()) return std::nullopt;
  std::vector<int> columnOfRow(static_cast<std::size_t>(problem.Rows), Unassigned);
  for (int r = 0; r < problem.Rows; ++r) {
    const int c = padded[static_cast<std::size_t>(r)];
    if (c >= 0 && c < problem.Columns) columnOfRow[static_cast<std::size_t>(r)] = c;
  }
  return FindHallSet(problem, columnOfRow);
}

}  // namespace

std::vector<int> LargestIndependentZeros(const TSquareMatrix& matrix, std::vector<int> start) {
  const int n = matrix.Order;
  const auto size = static_cast<std::size_t>(n);
  std::vector<int> zeroOfRow(size, -1);
  std::vector<int> rowOfColumn(size, -1);
  if (start.size() == size) {
    for (int r = 0; r < n; ++r) {
      const int c = start[static_cast<std::size_t>(r)];
      if (c >= 0 && c < n && matrix.IsZero(r, c) && rowOfColumn[static_cast<std::size_t>(c)] < 0) {
        zeroOfRow[static_cast<std::size_t>(r)] = c;
        rowOfColumn[static_cast<std::size_t>(c)] = r;
      }
    }
  }
  // One search from all rows without a zero at once, rows in order and columns from the
  // left, adds one zero along the first augmenting path it finds; a search that finds
  // none ends it. So a set that is already largest costs one pass over the matrix.
  std::vector<int> parentRow(size);
  std::vector<bool> rowSeen(size);
  std::deque<int> rows;
  while (true) {
    std::fill(parentRow.begin(), parentRow.end(), -1);
    std::fill(rowSeen.begin(), rowSeen.end(), false);
    rows.clear();
    for (int r = 0; r < n; ++r)
      if (zeroOfRow[static_cast<std::size_t>(r)] < 0) {
        rows.push_back(r);
        rowSeen[static_cast<std::size_t>(r)] = true;
      }
    int end = -1;
    while (!rows.empty() && end < 0) {
      const int r = rows.front();
      rows.pop_front();
      for (int c = 0; c < n; ++c) {
        if (!matrix.IsZero(r, c) || parentRow[static_cast<std::size_t>(c)] >= 0) continue;
        parentRow[static_cast<std::size_t>(c)] = r;
        const int next = rowOfColumn[static_cast<std::size_t>(c)];
        if (next < 0) {
          end = c;
          break;
        }
        if (!rowSeen[static_cast<std::size_t>(next)]) {
          rowSeen[static_cast<std::size_t>(next)] = true;
          rows.push_back(next);
        }
      }
    }
    if (end < 0) return zeroOfRow;
    // Flip the path back to the row without a zero where it began.
    for (int column = end; column >= 0;) {
      const int row = parentRow[static_cast<std::size_t>(column)];
      const int previous = zeroOfRow[static_cast<std::size_t>(row)];
      zeroOfRow[static_cast<std::size_t>(row)] = column;
      rowOfColumn[static_cast<std::size_t>(column)] = row;
      column = previous;
    }
  }
}

namespace {
std::atomic<std::int64_t> ClassicRuns{0};
}  // namespace

std::int64_t ClassicSolveRuns() { return ClassicRuns.load(std::memory_order_relaxed); }

TClassicSolution SolveClassic(const TProblem& problem) {
  ClassicRuns.fetch_add(1, std::memory_order_relaxed);
  TClassicSolution s;
  const TSquareMatrix entered = PaddedSquare(problem);
  const int n = entered.Order;
  const auto size = static_cast<std::size_t>(n);
  s.Type = problem.Type;
  s.Order = n;
  s.Rows = problem.Rows;
  s.Columns = problem.Columns;
  s.Entered = entered;
  if (const std::optional<THallSet> hall = HallSetOf(problem, entered)) {
    s.Feasible = false;
    s.Hall = *hall;
    return s;
  }
  // Every cell below stays 0 where it is forbidden: it has no number to reduce or adjust.
  const auto eachAllowed = [&entered, n](auto&& visit) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        if (!entered.IsForbidden(r, c)) visit(r, c);
  };
  s.Start = entered;
  if (s.Type == TProblemType::Maximum && n > 0) {
    bool found = false;
    eachAllowed([&](int r, int c) {
      if (!found || entered.At(r, c) > s.Largest) s.Largest = entered.At(r, c);
      found = true;
    });
    eachAllowed([&](int r, int c) { s.Start.At(r, c) = s.Largest - entered.At(r, c); });
  }
  s.RowMinima = MinimaOf(s.Start, false);
  s.AfterRows = s.Start;
  eachAllowed([&](int r, int c) { s.AfterRows.At(r, c) -= s.RowMinima[static_cast<std::size_t>(r)]; });
  s.ColumnMinima = MinimaOf(s.AfterRows, true);
  s.Reduced = s.AfterRows;
  eachAllowed([&](int r, int c) { s.Reduced.At(r, c) -= s.ColumnMinima[static_cast<std::size_t>(c)]; });
  s.RowShifts.assign(size, 0);
  s.ColumnShifts.assign(size, 0);

  TSquareMatrix current = s.Reduced;
  std::vector<int> zeros;
  std::size_t kept = 0;  // numbers kept in the iterations' matrices
  // Passes the step's matrix on as `current`, leaving it in the step only where it is kept.
  const auto passOn = [&current](TClassicIteration& step, bool keep) {
    current = keep ? step.Matrix : std::move(step.Matrix);
    if (!keep) step.Matrix = TSquareMatrix();
  };
  while (true) {
    TClassicIteration& step = s.Iterations.emplace_back();
    const bool keep = kept + current.Values.size() <= ClassicKeptValues;
    if (keep) kept += current.Values.size();
    // The marking and the search read the matrix from the step; one not kept is given back.
    step.Matrix = std::move(current);
    // The chosen zeros all survive an adjustment (they lie in a marked row and a marked
    // column, or in neither), so each iteration grows the previous set.
    zeros = LargestIndependentZeros(step.Matrix, zeros);
    step.ZeroOfRow = zeros;
    step.IndependentZeros = static_cast<int>(std::count_if(zeros.begin(), zeros.end(), [](int c) { return c >= 0; }));
    MarkLines(step);
    if (step.Lines >= n) {
      passOn(step, keep);
      break;
    }
    // Some allowed cell is uncovered. The marked rows outnumber the marked columns (the
    // lines, unmarked rows and marked columns, are fewer than N), and every zero of a
    // marked row lies in a marked column; if every allowed cell of the marked rows did,
    // those rows would be allowed fewer columns than they are, and the problem, checked
    // above, would have no assignment.
    step.Adjusted = true;
    eachAllowed([&](int r, int c) {
      if (step.Cover(r, c) == 0 && (step.LeastRow < 0 || step.Matrix.At(r, c) < step.Subtracted)) {
        step.Subtracted = step.Matrix.At(r, c);
        step.LeastRow = r;
        step.LeastColumn = c;
      }
    });
    if (step.LeastRow < 0) throw std::logic_error("the classic method found no uncovered cell of a feasible problem");
    const TValue amount = step.Subtracted;
    passOn(step, keep);
    eachAllowed([&](int r, int c) {
      const int cover = step.Cover(r, c);
      if (cover == 0) current.At(r, c) -= amount;
      if (cover == 2) current.At(r, c) += amount;
    });
    for (int i = 0; i < n; ++i) {
      if (step.MarkedRows[static_cast<std::size_t>(i)]) s.RowShifts[static_cast<std::size_t>(i)] += amount;
      if (step.MarkedColumns[static_cast<std::size_t>(i)]) s.ColumnShifts[static_cast<std::size_t>(i)] += amount;
    }
  }
  s.Final = current;
  s.ColumnOfRow = zeros;
  s.RowPotentials.resize(size);
  s.ColumnPotentials.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    s.RowPotentials[i] = s.RowMinima[i] + s.RowShifts[i];
    s.ColumnPotentials[i] = s.ColumnMinima[i] - s.ColumnShifts[i];
  }
  for (int r = 0; r < n; ++r) s.Total += entered.At(r, s.ColumnOfRow[static_cast<std::size_t>(r)]);
  return s;
}

TClassicSolution SolveClassic(TProblemType type, const TSquareMatrix& entered) {
  TProblem problem;
  problem.Type = type;
  problem.Rows = problem.Columns = entered.Order;
  problem.Entries.reserve(entered.Values.size());
  for (const TValue value : entered.Values) problem.Entries.push_back(static_cast<std::int32_t>(value));
  if (std::find(entered.Forbidden.begin(), entered.Forbidden.end(), true) != entered.Forbidden.end())
    problem.Forbidden = entered.Forbidden;
  return SolveClassic(problem);
}

TSolution ClassicAnswer(const TClassicSolution& s) {
  TSolution answer;
  answer.Feasible = s.Feasible;
  answer.Hall = s.Hall;
  if (!s.Feasible) return answer;
  answer.Total = s.Total;
  answer.ColumnOfRow.assign(static_cast<std::size_t>(s.Rows), Unassigned);
  answer.RowOfColumn.assign(static_cast<std::size_t>(s.Columns), Unassigned);
  for (int r = 0; r < s.Rows; ++r) {
    const int c = s.ColumnOfRow[static_cast<std::size_t>(r)];
    if (c >= s.Columns) continue;
    answer.ColumnOfRow[static_cast<std::size_t>(r)] = c;
    answer.RowOfColumn[static_cast<std::size_t>(c)] = r;
  }
  // Potentials of the entered numbers: Start = u + v + Final, and for a maximum
  // Start = Largest - entry, so entry = (Largest - u) + (-v) - Final.
  const bool maximum = s.Type == TProblemType::Maximum;
  std::vector<TValue> u = s.RowPotentials;
  std::vector<TValue> v = s.ColumnPotentials;
  if (maximum) {
    for (TValue& value : u) value = s.Largest - value;
    for (TValue& value : v) value = -value;
  }
  // Every filler row has the same potential U: a filler row's entries are 0, so at the
  // column c it takes v[c] = -U, while 0 - U' - v[c] keeps the sign of every final number
  // for any other filler row's U', and the same from that row's side gives U' = U. Moving U
  // from the filler rows to the columns leaves every real cell's sum alone, gives the
  // columns a filler row took potential 0, and every column -Final of a filler row's cell:
  // <= 0 for a minimum, >= 0 for a maximum. The same holds of filler columns.
  const TValue rowShift = s.Rows < s.Order ? u[static_cast<std::size_t>(s.Rows)] : 0;
  const TValue columnShift = s.Columns < s.Order ? v[static_cast<std::size_t>(s.Columns)] : 0;
  answer.RowPotential.resize(static_cast<std::size_t>(s.Rows));
  answer.ColumnPotential.resize(static_cast<std::size_t>(s.Columns));
  for (int r = 0; r < s.Rows; ++r) answer.RowPotential[static_cast<std::size_t>(r)] = u[static_cast<std::size_t>(r)] - rowShift + columnShift;
  for (int c = 0; c < s.Columns; ++c)
    answer.ColumnPotential[static_cast<std::size_t>(c)] = v[static_cast<std::size_t>(c)] + rowShift - columnShift;
  return answer;
}

std::int64_t CountOptimalAssignments(const TSquareMatrix& final, int rows, int columns, std::int64_t limit) {
  if (columns >= rows) return CountZeroAssignments(final, limit, rows);
  // Filler columns: the same count on the transposed matrix, whose first rows are real.
  TSquareMatrix transposed(final.Order);
  if (!final.Forbidden.empty()) transposed.Forbidden.assign(transposed.Values.size(), false);
  for (int r = 0; r < final.Order; ++r)
    for (int c = 0; c < final.Order; ++c) {
      transposed.At(c, r) = final.At(r, c);
      if (final.IsForbidden(r, c)) transposed.Forbidden[transposed.Index(c, r)] = true;
    }
  return CountZeroAssignments(transposed, limit, columns);
}

std::int64_t CountOptimalAssignments(const TClassicSolution& s, std::int64_t limit) {
  return s.Feasible ? CountOptimalAssignments(s.Final, s.Rows, s.Columns, limit) : 0;
}

namespace {

// The zeros still open to a count, as a row-by-row table of flags, with one assignment on
// them: ColumnOf, the column of each row, and RowOf, the row of each column.
struct TZeroGraph {
  int Order = 0;
  std::vector<char> Open;  // Open[r * Order + c]
  std::vector<int> ColumnOf;
  std::vector<int> RowOf;

  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(Order) + static_cast<std::size_t>(column);
  }
  bool IsOpen(int row, int column) const { return Open[Index(row, column)] != 0; }
  void Close(int row, int column) { Open[Index(row, column)] = 0; }
  // An open zero outside the assignment: an arc from its row to the row holding its column.
  bool IsArc(int row, int column) const { return column != ColumnOf[static_cast<std::size_t>(row)] && IsOpen(row, column); }
  int Holder(int column) const { return RowOf[static_cast<std::size_t>(column)]; }
};

// The rows' strongly connected components under the arcs (Tarjan's algorithm, with an
// explicit stack, O(N^2)). An arc lies on an alternating cycle, and so in some other
// assignment on the open zeros, exactly when its two rows share a component.
std::vector<int> RowComponents(const TZeroGraph& g) {
  const int n = g.Order;
  const auto size = static_cast<std::size_t>(n);
  std::vector<int> index(size, -1), low(size, 0), component(size, -1), stack;
  std::vector<bool> onStack(size, false);
  int next = 0, components = 0;
  std::vector<std::pair<int, int>> calls;  // a row and the next column to try from it
  for (int root = 0; root < n; ++root) {
    if (index[static_cast<std::size_t>(root)] >= 0) continue;
    calls.emplace_back(root, 0);
    while (!calls.empty()) {
      const int row = calls.back().first;
      int& column = calls.back().second;
      const auto r = static_cast<std::size_t>(row);
      if (index[r] < 0) {
        index[r] = low[r] = next++;
        stack.push_back(row);
        onStack[r] = true;
      }
      int child = -1;
      for (; column < n && child < 0; ++column) {
        if (!g.IsArc(row, column)) continue;
        const auto holder = static_cast<std::size_t>(g.Holder(column));
        if (index[holder] < 0) {
          child = static_cast<int>(holder);
        } else if (onStack[holder]) {
          low[r] = std::min(low[r], index[holder]);
        }
      }
      if (child >= 0) {
        calls.emplace_back(child, 0);  // `column` is not used after this
        continue;
      }
      if (low[r] == index[r]) {
        int member;
        do {
          member = stack.back();
          stack.pop_back();
          onStack[static_cast<std::size_t>(member)] = false;
          component[static_cast<std::size_t>(member)] = components;
        } while (member != row);
        ++components;
      }
      calls.pop_back();
      if (!calls.empty()) {
        const auto parent = static_cast<std::size_t>(calls.back().first);
        low[parent] = std::min(low[parent], low[r]);
      }
    }
  }
  return component;
}

// Closes every open zero that lies in no assignment on the open zeros.
void CloseUnusable(TZeroGraph& g) {
  const std::vector<int> component = RowComponents(g);
  for (int r = 0; r < g.Order; ++r)
    for (int c = 0; c < g.Order; ++c)
      if (g.IsArc(r, c) &&
          component[static_cast<std::size_t>(r)] != component[static_cast<std::size_t>(g.Holder(c))])
        g.Close(r, c);
}

// Moves the assignment around an alternating cycle through the arc (row, column), which
// CloseUnusable left open, so that `row` takes `column`: a path of arcs, found breadth
// first, from the row losing `column` back to `row`, each of its rows taking the column
// that leads on from it.
void TakeAlongCycle(TZeroGraph& g, int row, int column) {
  const auto size = static_cast<std::size_t>(g.Order);
  const int start = g.Holder(column);
  std::vector<int> parentRow(size, -1), viaColumn(size, -1);
  parentRow[static_cast<std::size_t>(start)] = start;
  std::deque<int> queue{start};
  while (!queue.empty() && parentRow[static_cast<std::size_t>(row)] < 0) {
    const int r = queue.front();
    queue.pop_front();
    for (int c = 0; c < g.Order; ++c) {
      if (!g.IsArc(r, c) || parentRow[static_cast<std::size_t>(g.Holder(c))] >= 0) continue;
      parentRow[static_cast<std::size_t>(g.Holder(c))] = r;
      viaColumn[static_cast<std::size_t>(g.Holder(c))] = c;
      queue.push_back(g.Holder(c));
    }
  }
  for (int at = row; at != start;) {
    const int from = parentRow[static_cast<std::size_t>(at)];
    const int c = viaColumn[static_cast<std::size_t>(at)];
    g.ColumnOf[static_cast<std::size_t>(from)] = c;
    g.RowOf[static_cast<std::size_t>(c)] = from;
    at = from;
  }
  g.ColumnOf[static_cast<std::size_t>(row)] = column;
  g.RowOf[static_cast<std::size_t>(column)] = row;
}

}  // namespace

std::int64_t CountZeroAssignments(const TSquareMatrix& matrix, std::int64_t limit, int countedRows) {
  const int n = matrix.Order;
  const int counted = countedRows < 0 ? n : std::min(countedRows, n);
  TZeroGraph first;
  first.Order = n;
  first.ColumnOf = LargestIndependentZeros(matrix);
  // One assignment on zeros to start from; without one there is none.
  if (std::find(first.ColumnOf.begin(), first.ColumnOf.end(), -1) != first.ColumnOf.end()) return 0;
  first.RowOf.assign(static_cast<std::size_t>(n), -1);
  for (int r = 0; r < n; ++r) first.RowOf[static_cast<std::size_t>(first.ColumnOf[static_cast<std::size_t>(r)])] = r;
  first.Open.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) first.Open[first.Index(r, c)] = matrix.IsZero(r, c) ? 1 : 0;
  // The assignments on the open zeros, told apart by their first `counted` rows, fall in
  // two by an arc (r, c) of such a row: those that take it (the zeros that rival it
  // closed, the assignment moved along its cycle) and those that do not (it closed). With
  // the zeros in no assignment closed first, both halves hold an assignment, so each split
  // finds one more: at most limit + 1 splits of O(N^2) each, whatever the matrix. Where no
  // arc of a counted row is left, those rows have one choice: one assignment.
  std::int64_t count = 0;
  const std::function<void(TZeroGraph&)> split = [&](TZeroGraph& g) {
    while (count <= limit) {
      CloseUnusable(g);
      int row = -1, column = -1;
      for (int r = 0; r < counted && row < 0; ++r)
        for (int c = 0; c < n && row < 0; ++c)
          if (g.IsArc(r, c)) {
            row = r;
            column = c;
          }
      if (row < 0) {
        ++count;
        return;
      }
      TZeroGraph taking = g;
      TakeAlongCycle(taking, row, column);
      for (int i = 0; i < n; ++i) {
        if (i != column) taking.Close(row, i);
        if (i != row) taking.Close(i, column);
      }
      split(taking);
      g.Close(row, column);  // on in this frame with the assignments that avoid it
    }
  };
  split(first);
  return std::min(count, limit + 1);
}
