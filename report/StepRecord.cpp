#include "StepRecord.h"

#include <algorithm>
#include <utility>

#include "StepText.h"
#include "certificate.h"
#include "classic_method.h"
#include "window_method.h"

namespace {

// The numbers kept in the steps' matrices so far, against StepKeptValues.
class TKeptBudget {
 public:
  // Whether a matrix of `order` may be kept; counts it when so.
  bool Keep(int order) {
    const std::size_t values = static_cast<std::size_t>(order) * static_cast<std::size_t>(order);
    if (kept_ + values > StepKeptValues) return false;
    kept_ += values;
    return true;
  }

 private:
  std::size_t kept_ = 0;
};

TTableau Snapshot(const TTableauView& view) {
  const int n = view.Order;
  TTableau tableau;
  tableau.Order = n;
  tableau.Values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  tableau.Marks.assign(tableau.Values.size(), BlankMark);
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) {
      const TCell& cell = view.At(c, r);
      tableau.Values[tableau.Index(r, c)] = cell.Value;
      // Any mark but a star or a cross counts as blank, as in the solver's terms.
      tableau.Marks[tableau.Index(r, c)] =
          cell.Mark == StarMark || cell.Mark == CrossMark ? cell.Mark : BlankMark;
    }
  return tableau;
}

// The star column of each row (0 for none), 1..N.
std::vector<int> StarColumns(const TTableauView& view) {
  std::vector<int> columns(static_cast<std::size_t>(view.Order) + 1, 0);
  for (int c = 1; c <= view.Order; ++c)
    for (int r = 1; r <= view.Order; ++r)
      if (view.At(c, r).Mark == StarMark) columns[static_cast<std::size_t>(r)] = c;
  return columns;
}

// The problem's own numbers padded to the square with filler zeros, blank marks; forbidden
// cells hold `forbiddenEntry`.
TTableau EnteredTableau(const TProblem& problem, int n, TValue forbiddenEntry) {
  TTableau t;
  t.Order = n;
  t.Values.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  t.Marks.assign(t.Values.size(), BlankMark);
  for (int r = 0; r < problem.Rows; ++r)
    for (int c = 0; c < problem.Columns; ++c)
      t.Values[t.Index(r + 1, c + 1)] = problem.IsForbidden(r, c) ? forbiddenEntry : problem.At(r, c);
  return t;
}

// The record's head: the shape, the labels and the forbidden cells of the square.
TStepRecord RecordHead(TStepMethod method, const TStepInput& input) {
  const TProblem& problem = input.Problem;
  TStepRecord record;
  record.Method = method;
  record.Type = problem.Type;
  record.Order = std::max(problem.Rows, problem.Columns);
  record.Rows = problem.Rows;
  record.Columns = problem.Columns;
  record.Source = input.Source;
  record.Note = input.Note;
  const int n = record.Order;
  if (problem.HasForbidden()) {
    record.Forbidden.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), false);
    for (int r = 0; r < problem.Rows; ++r)
      for (int c = 0; c < problem.Columns; ++c)
        if (problem.IsForbidden(r, c))
          record.Forbidden[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c)] =
              true;
  }
  return record;
}

// Every tableau of the record knows the forbidden cells, so that none shows a stand-in
// number, and the names of the lines.
void Stamp(TStepRecord& record, const TStepInput& input) {
  const bool named = !input.RowNames.empty();
  const auto rowNames = std::make_shared<const std::vector<std::string>>(input.RowNames);
  const auto columnNames = std::make_shared<const std::vector<std::string>>(input.ColumnNames);
  const auto stamp = [&](TTableau& t) {
    if (t.Order != record.Order) return;
    t.Forbidden = record.Forbidden;
    if (named) {
      t.RowNames = rowNames;
      t.ColumnNames = columnNames;
    }
  };
  for (TTableau* t : {&record.Entered, &record.AfterRows, &record.Prepared, &record.Final}) stamp(*t);
  if (record.Converted) stamp(*record.Converted);
  for (TStep& step : record.Steps)
    if (step.Matrix) stamp(*step.Matrix);
}

TLineMarks MarksOfView(const TTableauView& view) {
  const int n = view.Order;
  TLineMarks marks;
  marks.Rows.assign(static_cast<std::size_t>(n) + 1, false);
  marks.Columns.assign(static_cast<std::size_t>(n) + 1, false);
  for (int i = 1; i <= n; ++i) {
    marks.Rows[static_cast<std::size_t>(i)] = view.At(0, i).Mark == LineMark;
    marks.Columns[static_cast<std::size_t>(i)] = view.At(i, 0).Mark == LineMark;
  }
  return marks;
}

// Watches the window's method and writes its record.
class TWindowRecorder : public TCalculationObserver {
 public:
  TWindowRecorder(TStepRecord& record, TTableau loaded) : record_(record), loaded_(std::move(loaded)) {}

  void Prepared() override {
    RecordReduction();
    stars_.assign(static_cast<std::size_t>(record_.Order) + 1, 0);
  }

  void ZerosAssigned(int iteration) override {
    DropPendingAfter();
    TStep& step = record_.Steps.emplace_back();
    step.Kind = TStepKind::Lines;
    step.Number = iteration;
    stars_ = StarColumns(Tableau());
    step.StarColumn = stars_;
    const int n = Tableau().Order;
    for (int c = 1; c <= n; ++c)
      for (int r = 1; r <= n; ++r) {
        const TCell& cell = Tableau().At(c, r);
        if (cell.Value == 0 && cell.Mark != StarMark && cell.Mark != CrossMark) ++step.FreeZeros;
      }
    step.Stars = static_cast<int>(std::count_if(stars_.begin() + 1, stars_.end(), [](int c) { return c != 0; }));
    // The first matrix is always kept: the report draws it above the drawn order too.
    if (budget_.Keep(n) || record_.Steps.size() == 1) step.Matrix = Snapshot(Tableau());
  }

  void MatrixAdjusted(int iteration, TValue amount) override {
    (void)iteration;
    TStep& step = record_.Steps.back();
    step.Kind = TStepKind::Adjustment;
    step.Amount = amount;
    step.Marks = MarksOfView(Tableau());
    // The tableau is after the adjustment: the uncovered cells (a marked row, an unmarked
    // column) lost the amount, so the least of them before is the least now plus it.
    const int n = Tableau().Order;
    bool found = false;
    for (int r = 1; r <= n; ++r) {
      if (!step.Marks.Rows[static_cast<std::size_t>(r)]) continue;
      for (int c = 1; c <= n; ++c) {
        if (step.Marks.Columns[static_cast<std::size_t>(c)]) continue;
        const TValue before = Tableau().At(c, r).Value + amount;
        if (before == 0) step.UncoveredZeros.push_back({r, c});
        if (!found || before < step.LeastUncovered) {
          step.LeastUncovered = before;
          step.Least = {r, c};
          found = true;
        }
      }
    }
    // Kept for a cycle that may follow: the matrix the repetitions start from.
    if (amount != 0 && step.Matrix && budget_.Keep(n)) {
      pendingAfter_ = Snapshot(Tableau());
      pendingKept_ = true;
    }
  }

  void CyclesRepeated(int iteration, int period, std::int64_t count) override {
    TStep& step = record_.Steps.emplace_back();
    step.Kind = TStepKind::Cycle;
    step.Period = period;
    step.Repeats = count;
    step.LastRepeated = iteration;
    step.Number = static_cast<int>(iteration - count * period + 1);
    step.Matrix = std::move(pendingAfter_);
    pendingAfter_.reset();
    pendingKept_ = false;
  }

  void FreeZerosStarred() override {
    DropPendingAfter();
    TStep& step = record_.Steps.emplace_back();
    step.Kind = TStepKind::FreeStars;
    const std::vector<int> now = StarColumns(Tableau());
    const int n = Tableau().Order;
    for (int c = 1; c <= n; ++c)
      for (int r = 1; r <= n; ++r)
        if (now[static_cast<std::size_t>(r)] == c && stars_[static_cast<std::size_t>(r)] != c)
          step.NewStars.push_back({r, c});
    step.StarColumn = now;
    step.Stars = static_cast<int>(std::count_if(now.begin() + 1, now.end(), [](int c) { return c != 0; }));
    if (budget_.Keep(n)) step.Matrix = Snapshot(Tableau());
    KeepValues();
  }

  void PathAugmented(const TAugmentingPath& path) override {
    TStep& step = record_.Steps.emplace_back();
    step.Kind = TStepKind::Path;
    step.Number = ++paths_;
    const int n = Tableau().Order;
    // The matrix the path starts from: the numbers before it, the stars before it.
    if (budget_.Keep(n)) {
      TTableau start;
      start.Order = n;
      start.Values = values_;
      start.Marks = marks_;
      step.Matrix = std::move(start);
    }
    for (int i = 0; i < path.Length; ++i) {
      step.NewStars.push_back({path.Row[i], path.Column[i]});
      if (i > 0) step.OldStars.push_back({path.Row[i - 1], path.Column[i]});
    }
    step.JoinedColumn = path.Column[0];
    step.Shift = path.Shift;
    for (int i = 0; i < path.Reached; ++i)
      step.Reached.push_back({path.ReachedRow[i], path.ReachedFrom[i], path.ReachedStar[i], path.ReachedDistance[i]});
    // Each reached row rose by the shift less its distance; the joined column fell by the
    // shift, each other reached column by the shift less the distance of the row whose
    // star it holds.
    if (path.Shift > 0) {
      for (const TReachedRow& row : step.Reached) {
        if (row.Distance < path.Shift) step.RowChanges.push_back({row.Row, path.Shift - row.Distance});
      }
      std::vector<TValue> fall(static_cast<std::size_t>(n) + 1, 0);
      fall[static_cast<std::size_t>(step.JoinedColumn)] = path.Shift;
      for (const TReachedRow& row : step.Reached)
        if (row.StarColumn != 0) fall[static_cast<std::size_t>(row.StarColumn)] = path.Shift - row.Distance;
      for (int c = 1; c <= n; ++c)
        if (fall[static_cast<std::size_t>(c)] > 0) step.ColumnChanges.push_back({c, -fall[static_cast<std::size_t>(c)]});
      std::sort(step.RowChanges.begin(), step.RowChanges.end(),
                [](const TLineChange& a, const TLineChange& b) { return a.Line < b.Line; });
    }
    KeepValues();
  }

  void StallResolved(TStall kind, int iteration) override {
    record_.Stalled = true;
    record_.StallKind = kind;
    record_.StallIteration = iteration;
  }

  void Completed(int iterations) override {
    DropPendingAfter();
    record_.Iterations = iterations;
    record_.Final = Snapshot(Tableau());
  }

 private:
  // A matrix kept for a cycle that did not come.
  void DropPendingAfter() {
    if (pendingKept_) pendingAfter_.reset();
    pendingKept_ = false;
  }

  // The numbers and marks of the tableau now, row by row: where the next path starts.
  void KeepValues() {
    const TTableau now = Snapshot(Tableau());
    values_ = now.Values;
    marks_ = now.Marks;
  }

  // The stages of the preparation from the numbers the calculation started from (the
  // entered ones, and the stand-in of each forbidden cell): the solver's own reduction on
  // a copy gives the row and column minima, the stage after the rows is those numbers (or
  // the converted ones) less the row minima, and the last stage is what the calculation's
  // tableau holds now.
  void RecordReduction() {
    const int n = record_.Order;
    const bool maximum = record_.Type == TProblemType::Maximum;
    TTableau start = loaded_;
    if (maximum && n > 0) {
      record_.Largest = *std::max_element(start.Values.begin(), start.Values.end());
      for (TValue& value : start.Values) value = record_.Largest - value;
      record_.Converted = start;
    }
    std::vector<TCell> cells(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1), TCell{0, BlankMark});
    const TTableauView copy{cells.data(), n + 1, n};
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) copy.At(c, r).Value = loaded_.Value(r, c);
    std::vector<TValue> rowReference(static_cast<std::size_t>(n) + 1, 0);
    record_.RowMinima.assign(static_cast<std::size_t>(n) + 1, 0);
    record_.ColumnMinima.assign(static_cast<std::size_t>(n) + 1, 0);
    ReduceTableau(copy, maximum, rowReference.data(), record_.ColumnMinima.data());
    for (int r = 1; r <= n; ++r) {
      const TValue least = maximum ? record_.Largest - rowReference[static_cast<std::size_t>(r)]
                                   : rowReference[static_cast<std::size_t>(r)];
      record_.RowMinima[static_cast<std::size_t>(r)] = least;
      for (int c = 1; c <= n; ++c) start.Values[start.Index(r, c)] -= least;
    }
    record_.AfterRows = start;
    record_.Prepared = Snapshot(Tableau());
  }

  TStepRecord& record_;
  TTableau loaded_;  // the numbers the calculation started from
  TKeptBudget budget_;
  std::vector<int> stars_;  // the star column of each row at the last ZerosAssigned
  std::optional<TTableau> pendingAfter_;
  bool pendingKept_ = false;
  std::vector<TValue> values_;  // where the next path starts
  std::string marks_;
  int paths_ = 0;
};

// The count of optima and another optimal assignment, from the final matrix: the optimal
// assignments are exactly those on its zeros, filler lines aside.
void RecordOptima(TStepRecord& record) {
  const int n = record.Order;
  TSquareMatrix final(n);
  final.Forbidden = record.Forbidden;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) final.At(r - 1, c - 1) = record.Final.Value(r, c);
  record.Optima = CountOptimalAssignments(final, record.Rows, record.Columns, OptimaCountLimit);
}

// Another optimal assignment, when there is one. Uniqueness is judged on the matrix's own
// cells: filler lines trading places is no other optimum.
void RecordAlternative(TStepRecord& record, const TProblem& problem, const TSolution& answer) {
  std::vector<int> columnOfRow;
  if (!FindAlternativeAssignment(problem, answer, columnOfRow)) return;
  record.Alternative.assign(static_cast<std::size_t>(record.Order) + 1, 0);
  for (std::size_t r = 0; r < columnOfRow.size(); ++r)
    record.Alternative[r + 1] = columnOfRow[r] == Unassigned ? 0 : columnOfRow[r] + 1;
}

std::vector<TValue> FromOne(const std::vector<TValue>& values) {
  std::vector<TValue> shifted{0};
  shifted.insert(shifted.end(), values.begin(), values.end());
  return shifted;
}

// A classic matrix as a tableau, with a star on each chosen zero (zeroOfRow from 0, or none).
TTableau ClassicTableau(const TSquareMatrix& m, const std::vector<int>& zeroOfRow = {}) {
  TTableau t;
  t.Order = m.Order;
  t.Values.resize(m.Values.size());
  t.Marks.assign(m.Values.size(), BlankMark);
  for (int r = 1; r <= m.Order; ++r)
    for (int c = 1; c <= m.Order; ++c) {
      t.Values[t.Index(r, c)] = m.At(r - 1, c - 1);
      if (!zeroOfRow.empty() && zeroOfRow[static_cast<std::size_t>(r - 1)] == c - 1) t.Marks[t.Index(r, c)] = StarMark;
    }
  return t;
}

std::vector<int> StarColumnsOf(const std::vector<int>& zeroOfRow) {
  std::vector<int> columns{0};
  for (const int c : zeroOfRow) columns.push_back(c + 1);
  return columns;
}

}  // namespace

int TLineMarks::MarkedRows() const { return static_cast<int>(std::count(Rows.begin(), Rows.end(), true)); }
int TLineMarks::MarkedColumns() const {
  return static_cast<int>(std::count(Columns.begin(), Columns.end(), true));
}
int TLineMarks::Lines() const {
  return static_cast<int>(Rows.size()) - 1 - MarkedRows() + MarkedColumns();
}

// The search reached its rows level by level: those at distance 0 through zeros, then,
// each time the least uncovered number was taken away, those whose cell turned to 0. So
// the adjustments are the steps between the distinct distances, and before each, the
// rows reached are those at the distances below, the columns reached the joined one and
// their stars' columns.
std::vector<TPathAdjustment> PathAdjustments(const TStep& path, int order) {
  std::vector<TPathAdjustment> adjustments;
  std::vector<bool> rowReached(static_cast<std::size_t>(order) + 1, false);
  // The adjustment after which each column was reached: -1 before any, -2 not reached.
  std::vector<int> columnReached(static_cast<std::size_t>(order) + 1, -2);
  if (path.JoinedColumn > 0) columnReached[static_cast<std::size_t>(path.JoinedColumn)] = -1;
  TValue level = 0;
  for (std::size_t i = 0; i < path.Reached.size();) {
    const TValue distance = path.Reached[i].Distance;
    const int before = static_cast<int>(adjustments.size()) - 1;
    if (distance > level) {
      TPathAdjustment& step = adjustments.emplace_back();
      for (int line = 1; line <= order; ++line) {
        if (rowReached[static_cast<std::size_t>(line)]) step.LineRows.push_back(line);
        if (columnReached[static_cast<std::size_t>(line)] == -2) step.LineColumns.push_back(line);
      }
      step.Subtracted = distance - level;
      step.Least = {path.Reached[i].Row, path.Reached[i].From};
      level = distance;
    }
    const int now = static_cast<int>(adjustments.size()) - 1;
    for (; i < path.Reached.size() && path.Reached[i].Distance == level; ++i) {
      const TReachedRow& row = path.Reached[i];
      // A cell of a column reached before this adjustment: the adjustment made it 0.
      const int from = columnReached[static_cast<std::size_t>(row.From)];
      if (now > before && from != -2 && from <= before) adjustments.back().NewZeros.push_back({row.Row, row.From});
      rowReached[static_cast<std::size_t>(row.Row)] = true;
      if (row.StarColumn != 0) columnReached[static_cast<std::size_t>(row.StarColumn)] = now;
    }
  }
  return adjustments;
}

TStepInput TStepInput::FromCostMatrix(TProblemType type) {
  TStepInput input;
  TProblem& problem = input.Problem;
  problem.Type = type;
  problem.Rows = problem.Columns = std::clamp(MatrixBound - 1, 0, MaxOrder);
  problem.Entries.reserve(static_cast<std::size_t>(problem.Rows) * static_cast<std::size_t>(problem.Rows));
  for (int r = 1; r <= problem.Rows; ++r)
    for (int c = 1; c <= problem.Columns; ++c) problem.Entries.push_back(CostMatrix[c][r]);
  return input;
}

TStepRecord RecordWindow(const TStepInput& input, TSolution* solution) {
  TStepRecord record = RecordHead(TStepMethod::Window, input);
  TWindowCalculation calculation(input.Problem);
  record.Entered = EnteredTableau(input.Problem, record.Order, 0);
  TTableau loaded = Snapshot(calculation.Tableau());
  loaded.Marks.assign(loaded.Values.size(), BlankMark);
  TWindowRecorder recorder(record, std::move(loaded));
  const TSolution& answer = calculation.Run(&recorder);
  if (solution != nullptr) *solution = answer;
  record.Feasible = answer.Feasible;
  record.Hall = answer.Hall;
  record.Total = answer.Total;
  record.ColumnOfRow = StarColumns(calculation.Tableau());
  TStep& finish = record.Steps.emplace_back();
  finish.Kind = TStepKind::Finish;
  finish.StarColumn = record.ColumnOfRow;
  finish.Stars = record.Order;
  if (record.Feasible) {
    // The potentials of the matrix's own lines, and 0 for the filler ones, which is what
    // the final tableau shows for them (window_method.cpp moves the fillers' potential
    // onto the longer side).
    const auto n = static_cast<std::size_t>(record.Order);
    record.RowPotentials.assign(n + 1, 0);
    std::copy(answer.RowPotential.begin(), answer.RowPotential.end(), record.RowPotentials.begin() + 1);
    record.ColumnPotentials.assign(n + 1, 0);
    std::copy(answer.ColumnPotential.begin(), answer.ColumnPotential.end(), record.ColumnPotentials.begin() + 1);
    // Uniqueness is judged on the matrix's own cells: filler lines trading places is no
    // other optimum.
    RecordAlternative(record, input.Problem, answer);
  }
  Stamp(record, input);
  record.Steps.back().Matrix = record.Final;
  if (record.Feasible) RecordOptima(record);
  return record;
}

TStepRecord RecordClassic(const TStepInput& input, TSolution* solution) {
  TStepRecord record = RecordHead(TStepMethod::Classic, input);
  TClassicSolution s = SolveClassic(input.Problem);
  const TSolution answer = ClassicAnswer(s);
  if (solution != nullptr) *solution = answer;
  record.Feasible = s.Feasible;
  record.Hall = s.Hall;
  record.Entered = ClassicTableau(s.Entered);
  if (s.Feasible) {
    record.Largest = s.Largest;
    if (s.Type == TProblemType::Maximum) record.Converted = ClassicTableau(s.Start);
    record.RowMinima = FromOne(s.RowMinima);
    record.AfterRows = ClassicTableau(s.AfterRows);
    record.ColumnMinima = FromOne(s.ColumnMinima);
    record.Prepared = ClassicTableau(s.Reduced);
    const int n = s.Order;
    for (std::size_t i = 0; i < s.Iterations.size(); ++i) {
      TClassicIteration& iteration = s.Iterations[i];
      TStep& step = record.Steps.emplace_back();
      step.Kind = iteration.Adjusted ? TStepKind::Adjustment : TStepKind::Lines;
      step.Number = static_cast<int>(i) + 1;
      // The last iteration's matrix is the final one, kept whatever the bound.
      const TSquareMatrix& m = i + 1 == s.Iterations.size() ? s.Final : iteration.Matrix;
      if (m.Order == n) step.Matrix = ClassicTableau(m, iteration.ZeroOfRow);
      step.Stars = iteration.IndependentZeros;
      step.StarColumn = StarColumnsOf(iteration.ZeroOfRow);
      step.Marks.Rows.assign(1, false);
      step.Marks.Columns.assign(1, false);
      step.Marks.Rows.insert(step.Marks.Rows.end(), iteration.MarkedRows.begin(), iteration.MarkedRows.end());
      step.Marks.Columns.insert(step.Marks.Columns.end(), iteration.MarkedColumns.begin(),
                                iteration.MarkedColumns.end());
      if (iteration.Adjusted) {
        step.Amount = step.LeastUncovered = iteration.Subtracted;
        step.Least = {iteration.LeastRow + 1, iteration.LeastColumn + 1};
      }
      iteration.Matrix = TSquareMatrix();
    }
    record.Iterations = static_cast<int>(s.Iterations.size());
    record.Final = ClassicTableau(s.Final, s.ColumnOfRow);
    record.ColumnOfRow = StarColumnsOf(s.ColumnOfRow);
    record.Total = s.Total;
    record.RowPotentials = FromOne(s.RowPotentials);
    record.ColumnPotentials = FromOne(s.ColumnPotentials);
    record.RowShifts = FromOne(s.RowShifts);
    record.ColumnShifts = FromOne(s.ColumnShifts);
    TStep& finish = record.Steps.emplace_back();
    finish.Kind = TStepKind::Finish;
    finish.StarColumn = record.ColumnOfRow;
    finish.Stars = n;
    RecordAlternative(record, input.Problem, answer);
  }
  Stamp(record, input);
  if (record.Feasible) {
    record.Optima = CountOptimalAssignments(s, OptimaCountLimit);
    record.Steps.back().Matrix = record.Final;
  }
  return record;
}

void LineChangesOf(const TStep& step, std::vector<TLineChange>& rows, std::vector<TLineChange>& columns) {
  rows.clear();
  columns.clear();
  if (step.Kind == TStepKind::Path) {
    rows = step.RowChanges;
    columns = step.ColumnChanges;
    return;
  }
  if (step.Kind != TStepKind::Adjustment || step.Amount == 0) return;
  for (std::size_t i = 1; i < step.Marks.Rows.size(); ++i)
    if (step.Marks.Rows[i]) rows.push_back({static_cast<int>(i), -step.Amount});
  for (std::size_t i = 1; i < step.Marks.Columns.size(); ++i)
    if (step.Marks.Columns[i]) columns.push_back({static_cast<int>(i), step.Amount});
}

std::vector<TValue> CellChanges(const TStep& step, int order) {
  const auto n = static_cast<std::size_t>(order);
  std::vector<TValue> changes(n * n, 0);
  std::vector<TLineChange> rows, columns;
  LineChangesOf(step, rows, columns);
  std::vector<TValue> row(n + 1, 0), column(n + 1, 0);
  for (const TLineChange& line : rows) row[static_cast<std::size_t>(line.Line)] = line.Change;
  for (const TLineChange& line : columns) column[static_cast<std::size_t>(line.Line)] = line.Change;
  for (std::size_t r = 1; r <= n; ++r)
    for (std::size_t c = 1; c <= n; ++c) changes[(r - 1) * n + (c - 1)] = row[r] + column[c];
  return changes;
}
