#include "CalculationRecord.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "certificate.h"
#include "window_method.h"

namespace {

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

// A tableau of Values only, blank marks.
TTableau ValuesOnly(int order) {
  TTableau tableau;
  tableau.Order = order;
  tableau.Values.assign(static_cast<std::size_t>(order) * static_cast<std::size_t>(order), 0);
  tableau.Marks.assign(tableau.Values.size(), BlankMark);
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

class TRecorder : public TCalculationObserver {
 public:
  TRecorder(TCalculationRecord& record, TTableau loaded)
      : record_(record), loaded_(std::move(loaded)), budget_(record.Drawn() ? DrawnTableauLimit : 0) {}

  void Prepared() override { RecordReduction(); }

  void ZerosAssigned(int iteration) override {
    TIteration& step = record_.Iterations.emplace_back();
    step.Number = iteration;
    stars_ = StarColumns(Tableau());
    for (int c = 1; c <= Tableau().Order; ++c)
      for (int r = 1; r <= Tableau().Order; ++r) {
        const TCell& cell = Tableau().At(c, r);
        if (cell.Value == 0 && cell.Mark != StarMark && cell.Mark != CrossMark) ++step.FreeZeros;
      }
    step.Stars = static_cast<int>(std::count_if(stars_.begin(), stars_.end(), [](int c) { return c != 0; }));
    if (record_.EveryMatrix) {
      const int n = Tableau().Order;
      step.Start.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c) step.Start.push_back(Tableau().At(c, r).Value);
    }
    // Above the drawn order the first tableau is drawn all the same.
    if (Draw() || (record_.Iterations.size() == 1 && !record_.Drawn())) step.Assigned = Snapshot(Tableau());
  }

  void MatrixAdjusted(int iteration, TValue amount) override {
    TIteration& step = Current(iteration);
    step.Adjusted = true;
    step.Amount = amount;
    const int n = Tableau().Order;
    step.Lines.Rows.assign(static_cast<std::size_t>(n) + 1, false);
    step.Lines.Columns.assign(static_cast<std::size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i) {
      step.Lines.Rows[static_cast<std::size_t>(i)] = Tableau().At(0, i).Mark == LineMark;
      step.Lines.Columns[static_cast<std::size_t>(i)] = Tableau().At(i, 0).Mark == LineMark;
    }
    // An amount of 0 changes nothing, so there is no second picture to draw.
    if (amount != 0 && step.Assigned && Draw()) step.AfterAdjustment = Snapshot(Tableau());
  }

  void CyclesRepeated(int iteration, int period, std::int64_t count) override {
    TIteration& step = record_.Iterations.back();
    step.Period = period;
    step.Repeats = count;
    step.LastRepeated = iteration;
    if (step.AfterAdjustment && Draw()) step.AfterRepeats = Snapshot(Tableau());
  }

  void FreeZerosStarred() override {
    TFinish& finish = Finish();
    const std::vector<int> now = StarColumns(Tableau());
    for (int c = 1; c <= Tableau().Order; ++c)
      for (int r = 1; r <= Tableau().Order; ++r)
        if (now[static_cast<std::size_t>(r)] == c && stars_[static_cast<std::size_t>(r)] != c)
          finish.FreeStars.push_back({r, c});
    if (!finish.FreeStars.empty() && record_.Drawn() && Draw()) finish.AfterFreeStars = Snapshot(Tableau());
  }

  void PathAugmented(const TAugmentingPath& path) override {
    TPathStep& step = Finish().Paths.emplace_back();
    for (int i = 0; i < path.Length; ++i) {
      step.NewStars.push_back({path.Row[i], path.Column[i]});
      if (i > 0) step.OldStars.push_back({path.Row[i - 1], path.Column[i]});
    }
    step.Shift = path.Shift;
    if (record_.Drawn() && Draw()) step.After = Snapshot(Tableau());
  }

  void StallResolved(TStall kind, int iteration) override {
    TFinish& finish = Finish();
    finish.Kind = kind;
    finish.Iteration = iteration;
  }

  void Completed(int iterations) override {
    record_.IterationCount = iterations;
    record_.Final = Snapshot(Tableau());
  }

 private:
  // Whether the budget of drawn tableaux allows one more.
  bool Draw() {
    if (budget_ == 0) return false;
    --budget_;
    return true;
  }

  TIteration& Current(int iteration) {
    if (record_.Iterations.empty() || record_.Iterations.back().Number != iteration)
      record_.Iterations.emplace_back().Number = iteration;
    return record_.Iterations.back();
  }

  TFinish& Finish() {
    if (!record_.Finish) record_.Finish.emplace();
    return *record_.Finish;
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
    stars_.assign(static_cast<std::size_t>(n) + 1, 0);
  }

  TCalculationRecord& record_;
  TTableau loaded_;  // the numbers the calculation started from
  int budget_;
  std::vector<int> stars_;  // the star column of each row at the last ZerosAssigned
};

// The proof of optimality and another optimal assignment, read off the finished
// calculation (square: the report pads a rectangular matrix itself).
// The potentials of the matrix's own lines, and 0 for the filler ones, which is what the
// final tableau shows for them (window_method.cpp moves the fillers' potential onto the
// longer side). Uniqueness is judged on the matrix's own cells: filler lines trading
// places is no other optimum.
void RecordCertificate(TCalculationRecord& record, const TProblem& problem, const TSolution& solution) {
  if (!solution.Feasible) return;
  const auto n = static_cast<std::size_t>(record.Order);
  record.RowPotentials.assign(n + 1, 0);
  std::copy(solution.RowPotential.begin(), solution.RowPotential.end(), record.RowPotentials.begin() + 1);
  record.ColumnPotentials.assign(n + 1, 0);
  std::copy(solution.ColumnPotential.begin(), solution.ColumnPotential.end(), record.ColumnPotentials.begin() + 1);
  std::vector<int> columnOfRow;
  record.Unique = !FindAlternativeAssignment(problem, solution, columnOfRow);
  if (!record.Unique) {
    record.Alternative.assign(n + 1, 0);
    for (std::size_t r = 0; r < columnOfRow.size(); ++r)
      record.Alternative[r + 1] = columnOfRow[r] == Unassigned ? 0 : columnOfRow[r] + 1;
  }
}

}  // namespace

int TLineMarks::MarkedRows() const { return static_cast<int>(std::count(Rows.begin(), Rows.end(), true)); }
int TLineMarks::MarkedColumns() const {
  return static_cast<int>(std::count(Columns.begin(), Columns.end(), true));
}

TCalculationInput TCalculationInput::FromCostMatrix(TProblemType type) {
  TCalculationInput input;
  input.Type = type;
  input.Order = std::clamp(MatrixBound - 1, 0, MaxOrder);
  input.Entries.reserve(static_cast<std::size_t>(input.Order) * static_cast<std::size_t>(input.Order));
  for (int r = 1; r <= input.Order; ++r)
    for (int c = 1; c <= input.Order; ++c) input.Entries.push_back(CostMatrix[c][r]);
  return input;
}

TCalculationRecord RecordCalculation(const TCalculationInput& input) {
  TCalculationRecord record;
  record.Type = input.Type;
  record.Order = input.Order;
  record.Source = input.Source;
  record.Note = input.Note;
  record.Forbidden = input.Forbidden;
  record.EveryMatrix = input.EveryMatrix;
  const int n = input.Order;
  record.Entered = ValuesOnly(n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      record.Entered.Values[record.Entered.Index(r, c)] =
          input.Entries[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c - 1)];
  record.Rows = input.Rows < 0 ? n : input.Rows;
  record.Columns = input.Columns < 0 ? n : input.Columns;
  // The matrix's own cells: the object pads it again with filler lines of zeros.
  TProblem problem;
  problem.Type = input.Type;
  problem.Rows = record.Rows;
  problem.Columns = record.Columns;
  for (int r = 0; r < problem.Rows; ++r)
    for (int c = 0; c < problem.Columns; ++c) {
      const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c);
      problem.Entries.push_back(input.Entries[at]);
      if (!input.Forbidden.empty()) problem.Forbidden.push_back(input.Forbidden[at]);
    }
  TWindowCalculation calculation(problem);
  TTableau loaded = Snapshot(calculation.Tableau());
  loaded.Marks.assign(loaded.Values.size(), BlankMark);
  TRecorder recorder(record, std::move(loaded));
  const TSolution& solution = calculation.Run(&recorder);
  if (!input.Forbidden.empty() || !input.RowNames.empty()) {
    // Every picture knows its forbidden cells, so that none shows a stand-in number, and
    // the names of the lines.
    const auto rowNames = std::make_shared<const std::vector<std::string>>(input.RowNames);
    const auto columnNames = std::make_shared<const std::vector<std::string>>(input.ColumnNames);
    const bool named = !input.RowNames.empty();
    const auto stamp = [&input, &rowNames, &columnNames, named](TTableau& t) {
      t.Forbidden = input.Forbidden;
      if (named) {
        t.RowNames = rowNames;
        t.ColumnNames = columnNames;
      }
    };
    const auto stampIf = [&stamp](std::optional<TTableau>& t) {
      if (t) stamp(*t);
    };
    for (TTableau* t : {&record.Entered, &record.AfterRows, &record.Prepared, &record.Final}) stamp(*t);
    stampIf(record.Converted);
    for (TIteration& step : record.Iterations) {
      stampIf(step.Assigned);
      stampIf(step.AfterAdjustment);
      stampIf(step.AfterRepeats);
    }
    if (record.Finish) {
      stampIf(record.Finish->AfterFreeStars);
      for (TPathStep& path : record.Finish->Paths) stampIf(path.After);
    }
  }
  record.Feasible = solution.Feasible;
  record.Hall = solution.Hall;
  record.Total = solution.Total;
  RecordCertificate(record, problem, solution);
  return record;
}
