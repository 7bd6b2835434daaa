#include "CalculationRecord.h"

#include <algorithm>
#include <memory>

#include "certificate.h"

namespace {

TTableau Snapshot() {
  const int n = MatrixBound - 1;
  TTableau tableau;
  tableau.Order = n;
  tableau.Values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  tableau.Marks.assign(tableau.Values.size(), BlankMark);
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) {
      const TCell& cell = WorkMatrix[c][r];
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
std::vector<int> StarColumns() {
  std::vector<int> columns(static_cast<std::size_t>(MatrixBound), 0);
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) columns[static_cast<std::size_t>(r)] = c;
  return columns;
}

class TRecorder : public TCalculationObserver {
 public:
  explicit TRecorder(TCalculationRecord& record)
      : record_(record), budget_(record.Drawn() ? DrawnTableauLimit : 0) {}

  void Prepared() override { RecordReduction(); }

  void ZerosAssigned(int iteration) override {
    TIteration& step = record_.Iterations.emplace_back();
    step.Number = iteration;
    stars_ = StarColumns();
    for (int c = 1; c < MatrixBound; ++c)
      for (int r = 1; r < MatrixBound; ++r) {
        const TCell& cell = WorkMatrix[c][r];
        if (cell.Value == 0 && cell.Mark != StarMark && cell.Mark != CrossMark) ++step.FreeZeros;
      }
    step.Stars = static_cast<int>(std::count_if(stars_.begin(), stars_.end(), [](int c) { return c != 0; }));
    // Above the drawn order the first tableau is drawn all the same.
    if (Draw() || (record_.Iterations.size() == 1 && !record_.Drawn())) step.Assigned = Snapshot();
  }

  void MatrixAdjusted(int iteration, TValue amount) override {
    TIteration& step = Current(iteration);
    step.Adjusted = true;
    step.Amount = amount;
    step.Lines.Rows.assign(static_cast<std::size_t>(MatrixBound), false);
    step.Lines.Columns.assign(static_cast<std::size_t>(MatrixBound), false);
    for (int i = 1; i < MatrixBound; ++i) {
      step.Lines.Rows[static_cast<std::size_t>(i)] = WorkMatrix[0][i].Mark == LineMark;
      step.Lines.Columns[static_cast<std::size_t>(i)] = WorkMatrix[i][0].Mark == LineMark;
    }
    // An amount of 0 changes nothing, so there is no second picture to draw.
    if (amount != 0 && step.Assigned && Draw()) step.AfterAdjustment = Snapshot();
  }

  void CyclesRepeated(int iteration, int period, std::int64_t count) override {
    TIteration& step = record_.Iterations.back();
    step.Period = period;
    step.Repeats = count;
    step.LastRepeated = iteration;
    if (step.AfterAdjustment && Draw()) step.AfterRepeats = Snapshot();
  }

  void FreeZerosStarred() override {
    TFinish& finish = Finish();
    const std::vector<int> now = StarColumns();
    for (int c = 1; c < MatrixBound; ++c)
      for (int r = 1; r < MatrixBound; ++r)
        if (now[static_cast<std::size_t>(r)] == c && stars_[static_cast<std::size_t>(r)] != c)
          finish.FreeStars.push_back({r, c});
    if (!finish.FreeStars.empty() && record_.Drawn() && Draw()) finish.AfterFreeStars = Snapshot();
  }

  void PathAugmented(const TAugmentingPath& path) override {
    TPathStep& step = Finish().Paths.emplace_back();
    for (int i = 0; i < path.Length; ++i) {
      step.NewStars.push_back({path.Row[i], path.Column[i]});
      if (i > 0) step.OldStars.push_back({path.Row[i - 1], path.Column[i]});
    }
    step.Shift = path.Shift;
    if (record_.Drawn() && Draw()) step.After = Snapshot();
  }

  void StallResolved(TStall kind, int iteration) override {
    TFinish& finish = Finish();
    finish.Kind = kind;
    finish.Iteration = iteration;
  }

  void Completed(int iterations) override {
    record_.IterationCount = iterations;
    record_.Final = Snapshot();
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

  // The stages of the preparation, redone from the entered numbers the way MaxToMin and
  // ReduceMatrix do them; the last stage is what the solver holds now.
  void RecordReduction() {
    const int n = MatrixBound - 1;
    record_.Entered = ValuesOnly(n);
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) record_.Entered.Values[record_.Entered.Index(r, c)] = CostMatrix[c][r];
    TTableau start = record_.Entered;
    if (record_.Type == TProblemType::Maximum && n > 0) {
      record_.Largest = *std::max_element(start.Values.begin(), start.Values.end());
      for (TValue& value : start.Values) value = record_.Largest - value;
      record_.Converted = start;
    }
    record_.RowMinima.assign(static_cast<std::size_t>(n) + 1, 0);
    record_.ColumnMinima.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int r = 1; r <= n; ++r) {
      TValue least = start.Value(r, 1);
      for (int c = 2; c <= n; ++c) least = std::min(least, start.Value(r, c));
      record_.RowMinima[static_cast<std::size_t>(r)] = least;
      for (int c = 1; c <= n; ++c) start.Values[start.Index(r, c)] -= least;
    }
    record_.AfterRows = start;
    for (int c = 1; c <= n; ++c) {
      TValue least = start.Value(1, c);
      for (int r = 2; r <= n; ++r) least = std::min(least, start.Value(r, c));
      record_.ColumnMinima[static_cast<std::size_t>(c)] = least;
    }
    record_.Prepared = Snapshot();
    stars_.assign(static_cast<std::size_t>(MatrixBound), 0);
  }

  TCalculationRecord& record_;
  int budget_;
  std::vector<int> stars_;  // the star column of each row at the last ZerosAssigned
};

// The proof of optimality and another optimal assignment, read off the finished state.
void RecordCertificate(TCalculationRecord& record) {
  const int n = record.Order;
  TPotentials potentials{};
  ComputePotentials(record.Type, potentials);
  record.RowPotentials.assign(potentials.Row, potentials.Row + n + 1);
  record.ColumnPotentials.assign(potentials.Column, potentials.Column + n + 1);
  int columnOfRow[MatrixSize] = {};
  record.Unique = !FindAlternativeAssignment(columnOfRow);
  if (!record.Unique) record.Alternative.assign(columnOfRow, columnOfRow + n + 1);
}

// The solver's whole state, put back after the recording run.
struct TSolverState {
  TCell Work[MatrixSize][MatrixSize];
  std::int32_t Cost[MatrixSize][MatrixSize];
  int Bound;
};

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
  auto saved = std::make_unique<TSolverState>();
  std::copy(&WorkMatrix[0][0], &WorkMatrix[0][0] + MatrixSize * MatrixSize, &saved->Work[0][0]);
  std::copy(&CostMatrix[0][0], &CostMatrix[0][0] + MatrixSize * MatrixSize, &saved->Cost[0][0]);
  saved->Bound = MatrixBound;

  TCalculationRecord record;
  record.Type = input.Type;
  record.Order = input.Order;
  record.Source = input.Source;
  record.Note = input.Note;
  const int n = input.Order;
  MatrixBound = n + 1;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) {
      const std::int32_t entry =
          input.Entries[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c - 1)];
      WorkMatrix[c][r].Value = entry;
      CostMatrix[c][r] = entry;
    }
  TRecorder recorder(record);
  record.Total = Calculate(input.Type, &recorder);
  RecordCertificate(record);

  std::copy(&saved->Work[0][0], &saved->Work[0][0] + MatrixSize * MatrixSize, &WorkMatrix[0][0]);
  std::copy(&saved->Cost[0][0], &saved->Cost[0][0] + MatrixSize * MatrixSize, &CostMatrix[0][0]);
  MatrixBound = saved->Bound;
  return record;
}
