#include "classic_method.h"

#include <algorithm>
#include <deque>
#include <functional>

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
      if (m.At(r, c) != 0 || step.MarkedColumns[static_cast<std::size_t>(c)]) continue;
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

std::vector<TValue> RowMinimaOf(const TSquareMatrix& m) {
  std::vector<TValue> minima(static_cast<std::size_t>(m.Order), 0);
  for (int r = 0; r < m.Order; ++r) {
    TValue least = m.At(r, 0);
    for (int c = 1; c < m.Order; ++c) least = std::min(least, m.At(r, c));
    minima[static_cast<std::size_t>(r)] = least;
  }
  return minima;
}

std::vector<TValue> ColumnMinimaOf(const TSquareMatrix& m) {
  std::vector<TValue> minima(static_cast<std::size_t>(m.Order), 0);
  for (int c = 0; c < m.Order; ++c) {
    TValue least = m.At(0, c);
    for (int r = 1; r < m.Order; ++r) least = std::min(least, m.At(r, c));
    minima[static_cast<std::size_t>(c)] = least;
  }
  return minima;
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
      if (c >= 0 && c < n && matrix.At(r, c) == 0 && rowOfColumn[static_cast<std::size_t>(c)] < 0) {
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
        if (matrix.At(r, c) != 0 || parentRow[static_cast<std::size_t>(c)] >= 0) continue;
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

TClassicSolution SolveClassic(TProblemType type, const TSquareMatrix& entered) {
  TClassicSolution s;
  const int n = entered.Order;
  const auto size = static_cast<std::size_t>(n);
  s.Type = type;
  s.Order = n;
  s.Entered = entered;
  s.Start = entered;
  if (type == TProblemType::Maximum && n > 0) {
    s.Largest = *std::max_element(entered.Values.begin(), entered.Values.end());
    for (TValue& value : s.Start.Values) value = s.Largest - value;
  }
  s.RowMinima = RowMinimaOf(s.Start);
  s.AfterRows = s.Start;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) s.AfterRows.At(r, c) -= s.RowMinima[static_cast<std::size_t>(r)];
  s.ColumnMinima = ColumnMinimaOf(s.AfterRows);
  s.Reduced = s.AfterRows;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) s.Reduced.At(r, c) -= s.ColumnMinima[static_cast<std::size_t>(c)];
  s.RowShifts.assign(size, 0);
  s.ColumnShifts.assign(size, 0);

  TSquareMatrix current = s.Reduced;
  std::vector<int> zeros;
  std::size_t kept = 0;  // numbers kept in the iterations' matrices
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
      current = keep ? step.Matrix : std::move(step.Matrix);
      if (!keep) step.Matrix = TSquareMatrix();
      break;
    }
    // Some cell is uncovered: a marked row always exists while a zero is missing, and an
    // unmarked column too, for the lines are fewer than N.
    step.Adjusted = true;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        if (step.Cover(r, c) == 0 && (step.LeastRow < 0 || step.Matrix.At(r, c) < step.Subtracted)) {
          step.Subtracted = step.Matrix.At(r, c);
          step.LeastRow = r;
          step.LeastColumn = c;
        }
    const TValue amount = step.Subtracted;
    current = keep ? step.Matrix : std::move(step.Matrix);
    if (!keep) step.Matrix = TSquareMatrix();
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const int cover = step.Cover(r, c);
        if (cover == 0) current.At(r, c) -= amount;
        if (cover == 2) current.At(r, c) += amount;
      }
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

std::int64_t CountZeroAssignments(const TSquareMatrix& matrix, std::int64_t limit) {
  const int n = matrix.Order;
  // One assignment on zeros to start from; without one there is none.
  std::vector<int> columnOf = LargestIndependentZeros(matrix);
  if (std::find(columnOf.begin(), columnOf.end(), -1) != columnOf.end()) return 0;
  std::vector<int> rowOf(static_cast<std::size_t>(n), -1);
  for (int r = 0; r < n; ++r) rowOf[static_cast<std::size_t>(columnOf[static_cast<std::size_t>(r)])] = r;
  // Rows are fixed in order. The rows after the fixed ones always hold a full assignment
  // on the columns left (columnOf); trying another zero for the next row frees one column
  // and unseats one row, which one augmenting path mends or shows unmendable. So every
  // branch followed ends in at least one assignment, and each costs O(N^2).
  std::int64_t count = 0;
  const std::function<void(int)> extend = [&](int row) {
    if (count > limit) return;
    if (row == n) {
      ++count;
      return;
    }
    const std::vector<int> savedColumnOf = columnOf;
    const std::vector<int> savedRowOf = rowOf;
    const int own = columnOf[static_cast<std::size_t>(row)];
    extend(row + 1);
    for (int c = 0; c < n && count <= limit; ++c) {
      if (c == own || matrix.At(row, c) != 0) continue;
      const int unseated = savedRowOf[static_cast<std::size_t>(c)];
      if (unseated < row) continue;  // a column of a fixed row
      columnOf = savedColumnOf;
      rowOf = savedRowOf;
      columnOf[static_cast<std::size_t>(row)] = c;
      rowOf[static_cast<std::size_t>(c)] = row;
      rowOf[static_cast<std::size_t>(own)] = -1;
      // A path from the unseated row over zeros of later rows to the freed column.
      std::vector<int> parentRow(static_cast<std::size_t>(n), -1);
      std::deque<int> queue{unseated};
      std::vector<bool> seen(static_cast<std::size_t>(n), false);
      seen[static_cast<std::size_t>(unseated)] = true;
      bool mended = false;
      while (!queue.empty() && !mended) {
        const int r = queue.front();
        queue.pop_front();
        for (int k = 0; k < n; ++k) {
          if (matrix.At(r, k) != 0 || parentRow[static_cast<std::size_t>(k)] >= 0) continue;
          const int holder = rowOf[static_cast<std::size_t>(k)];
          if (holder >= 0 && holder <= row) continue;
          parentRow[static_cast<std::size_t>(k)] = r;
          if (holder < 0) {
            for (int column = k; column >= 0;) {
              const int pathRow = parentRow[static_cast<std::size_t>(column)];
              const int previous = pathRow == unseated ? -1 : columnOf[static_cast<std::size_t>(pathRow)];
              columnOf[static_cast<std::size_t>(pathRow)] = column;
              rowOf[static_cast<std::size_t>(column)] = pathRow;
              column = previous;
            }
            mended = true;
            break;
          }
          if (!seen[static_cast<std::size_t>(holder)]) {
            seen[static_cast<std::size_t>(holder)] = true;
            queue.push_back(holder);
          }
        }
      }
      if (mended) extend(row + 1);
    }
    columnOf = savedColumnOf;
    rowOf = savedRowOf;
  };
  extend(0);
  return std::min(count, limit + 1);
}

std::vector<int> AnotherZeroAssignment(const TSquareMatrix& matrix, const std::vector<int>& columnOfRow) {
  const int n = matrix.Order;
  TSquareMatrix without = matrix;
  for (int r = 0; r < n; ++r) {
    const int c = columnOfRow[static_cast<std::size_t>(r)];
    without.At(r, c) = 1;
    std::vector<int> other = LargestIndependentZeros(without, columnOfRow);
    without.At(r, c) = matrix.At(r, c);
    if (std::find(other.begin(), other.end(), -1) == other.end()) return other;
  }
  return {};
}
