#include "SolveCommand.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClassicCommand.h"
#include "CliText.h"
#include "HtmlReport.h"
#include "StabilitySection.h"
#include "best_assignments.h"
#include "StepRecord.h"
#include "SysUtils.h"
#include "TracePrinter.h"
#include "certificate.h"
#include "classic_method.h"
#include "matrices.h"
#include "pairs.h"
#include "problem.h"
#include "shortest_paths.h"
#include "window_method.h"

namespace {

// The problem as read: entries and forbidden cells move over from the reader.
TProblem MakeProblem(TReadMatrix& matrix, TProblemType type) {
  TProblem problem;
  problem.Type = type;
  problem.Rows = matrix.RowCount;
  problem.Columns = matrix.ColumnCount;
  problem.Entries = std::move(matrix.Cells);
  if (std::find(matrix.Forbidden.begin(), matrix.Forbidden.end(), true) != matrix.Forbidden.end())
    problem.Forbidden = std::move(matrix.Forbidden);
  matrix.Forbidden.clear();
  return problem;
}

// How a calculation is made: by the window's method (orders up to MaxWindowOrder: the
// steps, the final tableau and its stars are exactly those of "Расчёт", a rectangular
// problem padded with filler lines of zeros), by the classic method of the textbooks
// (padded the same way), or by shortest augmenting paths on the problem as given (every
// order; the final tableau is then the entries less the potentials).
enum class TMethodKind { Window, Classic, Paths };

// One calculation of the problem.
class TCalculation {
 public:
  // With `watched`, the calculation keeps its record of the steps (the window's method or
  // the classic one): it is solved once, and every output reads that one record.
  TCalculation(const TProblem& problem, TMethodKind kind, const TStepInput* watched = nullptr)
      : problem_(problem), kind_(kind), watched_(watched) {
    if (kind == TMethodKind::Window && watched == nullptr) window_ = std::make_unique<TWindowCalculation>(problem);
  }

  const TSolution& Run() {
    if (watched_ != nullptr) {
      record_ = kind_ == TMethodKind::Classic ? RecordClassic(*watched_, &solution_) : RecordWindow(*watched_, &solution_);
      return solution_;
    }
    if (window_) return window_->Run();
    if (kind_ == TMethodKind::Classic) {
      classic_ = SolveClassic(problem_);
      solution_ = ClassicAnswer(*classic_);
      return solution_;
    }
    solution_ = SparseEnough() ? SolvePairs(PairsOf(problem_)) : TShortestPathSolver(problem_).Solve();
    if (solution_.Feasible && problem_.Rows != problem_.Columns) PairFillers();
    return solution_;
  }

  // The record of the steps, after a watched Run; null otherwise.
  const TStepRecord* Record() const { return record_ ? &*record_ : nullptr; }
  bool Classic() const { return kind_ == TMethodKind::Classic; }

  // What "Заценить" writes into the cell at row r, column c of the padded square (from 1):
  // "*" on a chosen cell, "-" on a forbidden one, else the final reduced number.
  std::string GridText(int r, int c) const {
    if (record_) {
      const TTableau& final = record_->Final;
      if (final.Star(r, c)) return std::string(1, StarMark);
      if (final.IsForbidden(r, c)) return "-";
      return IntToStr(final.Value(r, c));
    }
    if (window_) {
      const TCell& cell = window_->Tableau().At(c, r);
      if (cell.Mark == StarMark) return std::string(1, StarMark);
      if (window_->IsForbidden(c, r)) return "-";
      return IntToStr(cell.Value);
    }
    if (classic_) {
      if (classic_->ColumnOfRow[static_cast<std::size_t>(r - 1)] == c - 1) return std::string(1, StarMark);
      if (classic_->Final.IsForbidden(r - 1, c - 1)) return "-";
      return IntToStr(classic_->Final.At(r - 1, c - 1));
    }
    const bool filler = r > problem_.Rows || c > problem_.Columns;
    if (!filler) {
      if (solution_.ColumnOfRow[static_cast<std::size_t>(r - 1)] == c - 1) return std::string(1, StarMark);
      if (problem_.IsForbidden(r - 1, c - 1)) return "-";
    }
    if (filler && fillerPartner_[static_cast<std::size_t>(problem_.Rows < problem_.Columns ? r : c)] ==
                      (problem_.Rows < problem_.Columns ? c : r))
      return std::string(1, StarMark);
    // A filler line's entries are 0 and its potential 0.
    const TValue entry = filler ? 0 : problem_.At(r - 1, c - 1);
    const TValue u = r > problem_.Rows ? 0 : solution_.RowPotential[static_cast<std::size_t>(r - 1)];
    const TValue v = c > problem_.Columns ? 0 : solution_.ColumnPotential[static_cast<std::size_t>(c - 1)];
    const TValue reduced = entry - u - v;
    return IntToStr(problem_.Type == TProblemType::Minimum ? reduced : -reduced);
  }

 private:
  const TProblem& problem_;
  TMethodKind kind_;
  const TStepInput* watched_;
  std::optional<TStepRecord> record_;
  std::unique_ptr<TWindowCalculation> window_;
  std::optional<TClassicSolution> classic_;
  TSolution solution_;
  // Padding the shorter side: filler line i (from the shorter side's count + 1) takes the
  // i-th line of the longer side left without a partner.
  std::vector<int> fillerPartner_;

  // A matrix whose allowed cells are few enough is solved over them alone (the same
  // optimum, proved the same way).
  bool SparseEnough() const {
    if (problem_.Forbidden.empty()) return false;
    const auto allowed = static_cast<std::size_t>(std::count(problem_.Forbidden.begin(), problem_.Forbidden.end(), false));
    return PairsAreFaster(problem_.Rows, problem_.Columns, allowed);
  }

  void PairFillers() {
    const bool fillerRows = problem_.Rows < problem_.Columns;
    const int order = std::max(problem_.Rows, problem_.Columns);
    fillerPartner_.assign(static_cast<std::size_t>(order) + 1, 0);
    int filler = std::min(problem_.Rows, problem_.Columns);
    const std::vector<int>& partner = fillerRows ? solution_.RowOfColumn : solution_.ColumnOfRow;
    for (int line = 0; line < order; ++line)
      if (partner[static_cast<std::size_t>(line)] == Unassigned) fillerPartner_[static_cast<std::size_t>(++filler)] = line + 1;
  }
};

double MedianMicroseconds(const TProblem& problem, TMethodKind kind, int runs) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    TCalculation calculation(problem, kind);
    calculation.Run();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  const std::size_t mid = times.size() / 2;
  return times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

// A row or a column as the messages and the lines of the result name it: its number,
// and its name in quotes when the input gave names.
std::string LineName(const char* noun, int number, const std::vector<std::string>& names) {
  std::string text = Cat(noun, " ", std::to_string(number));
  if (!names.empty()) text = Cat(text, " \"", names[static_cast<std::size_t>(number - 1)], "\"");
  return text;
}

// The lines of one assignment: a line per assigned row (its column and number, and their
// names when the input gave them), then the rows and the columns left over.
void PrintAssignment(std::ostream& out, const TReadMatrix& matrix, const TProblem& problem,
                     const std::vector<int>& columnOfRow) {
  const bool names = !matrix.RowNames.empty();
  std::vector<char> assigned(static_cast<std::size_t>(problem.Columns), 0);
  for (int r = 0; r < problem.Rows; ++r) {
    const int c = columnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    assigned[static_cast<std::size_t>(c)] = 1;
    out << r + 1 << '\t' << c + 1 << '\t' << IntToStr(problem.At(r, c));
    if (names) {
      out << '\t' << matrix.RowNames[static_cast<std::size_t>(r)] << '\t'
          << matrix.ColumnNames[static_cast<std::size_t>(c)];
    }
    out << '\n';
  }
  // The rows or the columns left over are named, one per line.
  for (int r = 0; r < problem.Rows; ++r) {
    if (columnOfRow[static_cast<std::size_t>(r)] == Unassigned)
      out << LineName("строка", r + 1, matrix.RowNames) << ": не назначена\n";
  }
  for (int c = 0; c < problem.Columns; ++c) {
    if (!assigned[static_cast<std::size_t>(c)]) out << LineName("столбец", c + 1, matrix.ColumnNames) << ": не назначен\n";
  }
}

void PrintPlain(std::ostream& out, const TOptions& options, const TReadMatrix& matrix, const TProblem& problem,
                const TCalculation& calculation, const TSolution& solution) {
  out << "Результат: " << IntToStr(solution.Total) << '\n';
  PrintAssignment(out, matrix, problem, solution.ColumnOfRow);
  if (options.grid) {
    const int order = std::max(problem.Rows, problem.Columns);
    std::string line;
    for (int r = 1; r <= order; ++r) {
      line.clear();
      for (int c = 1; c <= order; ++c) {
        if (c > 1) line += '\t';
        line += calculation.GridText(r, c);
      }
      line += '\n';
      out << line;
    }
  }
}

// What the planner asked besides the optimum: the best assignments and the cost ranges,
// each present when asked for.
struct TAfterOptimum {
  std::optional<TBestAssignments> Best;
  std::optional<TCostRanges> Ranges;
};

// A signed change of an entry, as a reader writes it: "+5", "-3", "0".
std::string SignedAmount(std::int64_t amount) { return amount > 0 ? Cat("+", IntToStr(amount)) : IntToStr(amount); }

// One block per listed assignment: its place, its total and its difference to the best,
// then its lines.
void PrintBest(std::ostream& out, const TReadMatrix& matrix, const TProblem& problem, const TBestAssignments& best) {
  const std::size_t count = best.Assignments.size();
  const std::int64_t first = best.Assignments.front().Total;
  for (std::size_t k = 0; k < count; ++k) {
    const TRankedAssignment& a = best.Assignments[k];
    out << "Назначение " << k + 1 << " из " << count << ": сумма " << IntToStr(a.Total) << ", разница "
        << SignedAmount(a.Total - first) << '\n';
    PrintAssignment(out, matrix, problem, a.ColumnOfRow);
  }
}

// The ranges as a reader of the problem's own direction reads them: the chosen cells with
// how far each may change (up when minimising, down when maximising), then the matrix of
// how far each other cell must change (the other way) before an optimum takes it.
void PrintRanges(std::ostream& out, const TReadMatrix& matrix, const TProblem& problem, const TSolution& solution,
                 const TCostRanges& ranges) {
  const std::int64_t worse = problem.Type == TProblemType::Minimum ? 1 : -1;
  const bool names = !matrix.RowNames.empty();
  out << (problem.Type == TProblemType::Minimum
              ? "Устойчивость: на сколько может вырасти число выбранной ячейки, а назначение останется оптимальным\n"
              : "Устойчивость: на сколько может уменьшиться число выбранной ячейки, а назначение останется "
                "оптимальным\n");
  for (int r = 0; r < problem.Rows; ++r) {
    const int c = solution.ColumnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    const std::int64_t amount = ranges.Tolerance[static_cast<std::size_t>(r)];
    out << r + 1 << '\t' << c + 1 << '\t' << IntToStr(problem.At(r, c)) << '\t'
        << (amount == TCostRanges::None ? std::string("без предела") : SignedAmount(worse * amount));
    if (names) {
      out << '\t' << matrix.RowNames[static_cast<std::size_t>(r)] << '\t'
          << matrix.ColumnNames[static_cast<std::size_t>(c)];
    }
    out << '\n';
  }
  out << (problem.Type == TProblemType::Minimum
              ? "Порог: на сколько должно уменьшиться число невыбранной ячейки, чтобы её взяло оптимальное назначение"
              : "Порог: на сколько должно вырасти число невыбранной ячейки, чтобы её взяло оптимальное назначение")
      << " (* — выбранная, - — запрещённая, нет — её не берёт ни одно назначение)\n";
  std::string line;
  for (int r = 0; r < problem.Rows; ++r) {
    line.clear();
    for (int c = 0; c < problem.Columns; ++c) {
      if (c > 0) line += '\t';
      const std::int64_t amount = ranges.Threshold[problem.Index(r, c)];
      if (solution.ColumnOfRow[static_cast<std::size_t>(r)] == c) {
        line += '*';
      } else if (problem.IsForbidden(r, c)) {
        line += '-';
      } else if (amount == TCostRanges::None) {
        line += "нет";
      } else {
        line += SignedAmount(-worse * amount);
      }
    }
    line += '\n';
    out << line;
  }
}

// "best": the listed assignments; "tolerance" and "threshold": the ranges, as amounts of 0
// or more, null where there is none.
void AddAfterOptimum(nlohmann::ordered_json& result, const TProblem& problem, const TAfterOptimum& after) {
  const auto columnsOf = [](const std::vector<int>& columnOfRow) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (const int c : columnOfRow) {
      if (c == Unassigned)
        columns.push_back(nullptr);
      else
        columns.push_back(c + 1);
    }
    return columns;
  };
  const auto amountOf = [](std::int64_t amount) {
    return amount == TCostRanges::None ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(amount);
  };
  if (after.Best) {
    nlohmann::ordered_json best = nlohmann::ordered_json::array();
    for (const TRankedAssignment& a : after.Best->Assignments) {
      nlohmann::ordered_json item;
      item["total"] = a.Total;
      item["columns"] = columnsOf(a.ColumnOfRow);
      best.push_back(std::move(item));
    }
    result["best"] = std::move(best);
  }
  if (after.Ranges) {
    nlohmann::ordered_json tolerance = nlohmann::ordered_json::array();
    for (const std::int64_t amount : after.Ranges->Tolerance) tolerance.push_back(amountOf(amount));
    result["tolerance"] = std::move(tolerance);
    nlohmann::ordered_json threshold = nlohmann::ordered_json::array();
    for (int r = 0; r < problem.Rows; ++r) {
      nlohmann::ordered_json row = nlohmann::ordered_json::array();
      for (int c = 0; c < problem.Columns; ++c) row.push_back(amountOf(after.Ranges->Threshold[problem.Index(r, c)]));
      threshold.push_back(std::move(row));
    }
    result["threshold"] = std::move(threshold);
  }
}

// The proof that the total is optimal and whether it is the only way to reach it: the
// potentials of the rows and of the columns, in order, and, when another assignment
// reaches the same total, one such (the column of each row, from 1, like "columns").
// With a record of the steps, the other assignment is the record's (the same search, made
// once with the solve).
void AddCertificate(nlohmann::ordered_json& result, const TProblem& problem, const TSolution& solution,
                    const TStepRecord* record) {
  result["rowPotentials"] = solution.RowPotential;
  result["columnPotentials"] = solution.ColumnPotential;
  std::vector<int> alternative;
  bool unique = true;
  if (record != nullptr) {
    unique = record->Unique();
    for (int r = 1; r <= problem.Rows && !unique; ++r)
      alternative.push_back(record->Alternative[static_cast<std::size_t>(r)] - 1);
  } else {
    unique = !FindAlternativeAssignment(problem, solution, alternative);
  }
  result["unique"] = unique;
  if (!unique) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (const int c : alternative) {
      if (c == Unassigned)
        columns.push_back(nullptr);
      else
        columns.push_back(c + 1);
    }
    result["alternative"] = columns;
  }
}

void PrintJson(std::ostream& out, const TOptions& options, const TReadMatrix& matrix, const TProblem& problem,
               const TCalculation& calculation, const TSolution& solution, const TAfterOptimum& after) {
  // Fields in the order they are documented, on one line.
  const bool square = problem.Rows == problem.Columns;
  const int order = std::max(problem.Rows, problem.Columns);
  nlohmann::ordered_json result;
  result["order"] = order;
  if (!square) {
    result["rowCount"] = problem.Rows;
    result["columnCount"] = problem.Columns;
  }
  result["problem"] = options.type == TProblemType::Maximum ? "max" : "min";
  if (calculation.Classic()) result["method"] = "classic";
  result["total"] = solution.Total;
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const int c : solution.ColumnOfRow) {
    if (c == Unassigned)
      columns.push_back(nullptr);
    else
      columns.push_back(c + 1);
  }
  result["columns"] = columns;
  if (!square) {
    std::vector<int> unassigned;
    for (int c = 0; c < problem.Columns; ++c)
      if (solution.RowOfColumn[static_cast<std::size_t>(c)] == Unassigned) unassigned.push_back(c + 1);
    result["unassignedColumns"] = unassigned;
  }
  if (!matrix.RowNames.empty() || options.names) {
    result["rowNames"] = matrix.RowNames;
    result["columnNames"] = matrix.ColumnNames;
  }
  AddCertificate(result, problem, solution, calculation.Record());
  if (options.grid) {
    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (int r = 1; r <= order; ++r) {
      std::vector<std::string> row;
      row.reserve(static_cast<std::size_t>(order));
      for (int c = 1; c <= order; ++c) row.push_back(calculation.GridText(r, c));
      grid.push_back(std::move(row));
    }
    result["grid"] = std::move(grid);
  }
  if (options.steps) {
    result["steps"] = StepsJson(*calculation.Record());
    // How many of the steps carry their matrix: past the record's memory bound
    // (StepKeptValues numbers in all) "matrix" is null.
    int kept = 0;
    for (const auto& step : result["steps"]) kept += step["matrix"].is_null() ? 0 : 1;
    result["keptMatrices"] = kept;
    if (const nlohmann::ordered_json finish = FinishJson(*calculation.Record()); !finish.is_null())
      result["finish"] = finish;
  }
  AddAfterOptimum(result, problem, after);
  // Text that is not valid UTF-8 is written with U+FFFD rather than failing the output.
  out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// For the report of a matrix that is not square: how it was made square, or empty.
std::string PaddingNote(const TReadMatrix& matrix) {
  if (matrix.RowCount < matrix.ColumnCount) {
    return Cat("В матрице ", std::to_string(matrix.RowCount), " × ", std::to_string(matrix.ColumnCount),
                     " строк меньше, чем столбцов: она дополнена до квадратной строками из нулей (с ",
                     std::to_string(matrix.RowCount + 1), "-й); столбец, назначенный в такой строке, на деле "
                     "остаётся без назначения.");
  } else if (matrix.ColumnCount < matrix.RowCount) {
    return Cat("В матрице ", std::to_string(matrix.RowCount), " × ", std::to_string(matrix.ColumnCount),
                     " столбцов меньше, чем строк: она дополнена до квадратной столбцами из нулей (с ",
                     std::to_string(matrix.ColumnCount + 1), "-го); строка, назначенная в таком столбце, на деле "
                     "остаётся без назначения.");
  }
  return {};
}

// Writes the report, read off the record of the solve, to options.report, with
// `stability` (the section on the solution's stability, or empty) at its end; false, with
// the reason on `err`, when the file cannot be written.
bool WriteReport(const TOptions& options, const TStepRecord& record, const std::string& stability, std::ostream& err) {
  std::string document = RenderHtmlReport(record);
  if (!stability.empty()) AddReportSection(document, stability);
  return WriteReportFile(options.report, document, err);
}

// No assignment avoids the forbidden cells: the lines that prove it, on standard error
// (and as JSON on standard output with --json).
// `nameOf(row, index)`: the name of row or column `index` (from 0), when the input gave names.
using TNameOf = std::function<std::string_view(bool row, int index)>;
int ReportInfeasible(const TOptions& options, const TNameOf& nameOf, const THallSet& set, const std::string& name,
                     std::ostream& out, std::ostream& err) {
  // Numbered from 1, as the messages name lines.
  THallSet hall = set;
  for (int& line : hall.Lines) ++line;
  for (int& partner : hall.Partners) ++partner;
  if (options.json) {
    nlohmann::ordered_json lines;
    lines["rows"] = hall.OfRows ? hall.Lines : hall.Partners;
    lines["columns"] = hall.OfRows ? hall.Partners : hall.Lines;
    nlohmann::ordered_json result;
    result["infeasible"] = lines;
    out << result.dump() << '\n';
  }
  const auto list = [&nameOf](const std::vector<int>& numbers, bool rows) {
    std::string text;
    for (const int number : numbers) {
      text += text.empty() ? "" : ", ";
      text += std::to_string(number);
      if (nameOf) text = Cat(text, " \"", QuoteForMessage(nameOf(rows, number - 1)), "\"");
    }
    return text;
  };
  const std::size_t lines = hall.Lines.size();
  const std::size_t partners = hall.Partners.size();
  // "строкам 1, 2 вместе разрешён только столбец 3: 1 столбец на 2 строки", or the same
  // of columns.
  const bool ofRows = hall.OfRows;
  const char* const lineNoun[2] = {ofRows ? "строке " : "столбцу ", ofRows ? "строкам " : "столбцам "};
  std::string detail = Cat(lineNoun[lines == 1 ? 0 : 1], list(hall.Lines, hall.OfRows));
  if (partners == 0) {
    detail += ofRows ? " не разрешён ни один столбец" : " не разрешена ни одна строка";
  } else {
    detail = Cat(detail, lines == 1 ? "" : " вместе",
                 partners == 1 ? (ofRows ? " разрешён только столбец " : " разрешена только строка ")
                               : (ofRows ? " разрешены только столбцы " : " разрешены только строки "),
                 list(hall.Partners, !hall.OfRows));
  }
  if (lines > 1) {
    detail = Cat(detail, ": ",
                 ofRows ? CountOf(partners, "столбец", "столбца", "столбцов")
                        : CountOf(partners, "строка", "строки", "строк"),
                 " на ",
                 ofRows ? CountOf(lines, "строку", "строки", "строк") : CountOf(lines, "столбец", "столбца", "столбцов"));
  }
  err << "hungarian-solve: " << name << ": назначения без запрещённых ячеек нет: " << detail << '\n';
  out.flush();
  return 3;
}

}  // namespace

int SolveCommand(const TOptions& options, TReadMatrix& matrix, const std::string& name, std::ostream& out,
                 std::ostream& err) {
  const int order = std::max(matrix.RowCount, matrix.ColumnCount);
  const bool steps = options.trace || !options.report.empty() || options.steps;
  const auto shape = [&] { return Cat(", а в ", name, " строк ", std::to_string(matrix.RowCount), " и столбцов ", std::to_string(matrix.ColumnCount)); };
  if (options.classic && order > MaxWindowOrder) {
    // It keeps every step, and its iterations grow as the fourth power of the order.
    err << "hungarian-solve: --method classic решает матрицы размерности не больше " << MaxWindowOrder
              << shape() << "; без этого параметра матрица решается\n";
    return 2;
  }
  if (steps && order > MaxWindowOrder) {
    err << "hungarian-solve: " << (options.trace ? "--trace" : !options.report.empty() ? "--report" : "--steps")
              << " показывает ход решения матриц размерности не больше " << MaxWindowOrder << shape()
              << ": такой документ никому не помог бы; без этого параметра матрица решается\n";
    return 2;
  }
  if (options.ranges && static_cast<std::int64_t>(matrix.RowCount) * matrix.ColumnCount > MaxRangeCells) {
    err << "hungarian-solve: --ranges считает пороги для матриц не больше чем из " << MaxRangeCells
              << " ячеек" << shape() << "; без этого параметра матрица решается\n";
    return 2;
  }
  const TProblem problem = MakeProblem(matrix, options.type);
  // The window's method where the result must match "Расчёт" step by step and cell by
  // cell: square matrices it takes, and whatever the steps are shown of. The classic
  // method when asked. Otherwise the problem as given, by shortest augmenting paths.
  const TMethodKind kind = options.classic ? TMethodKind::Classic
                           : steps || (problem.Rows == problem.Columns && order <= MaxWindowOrder)
                               ? TMethodKind::Window
                               : TMethodKind::Paths;

  if (options.timeRuns > 0) {
    const double micros = MedianMicroseconds(problem, kind, options.timeRuns);
    err << "hungarian-solve: медиана из "
              << CountOf(static_cast<std::uint64_t>(options.timeRuns), "запуска", "запусков",
                         "запусков")
              << ": " << micros << " мкс на один расчёт\n";
  }

  // Every output of the steps reads one record, made by the one solve.
  TStepInput watched;
  if (steps) {
    watched.Problem = problem;
    watched.Source = name;
    watched.Note = PaddingNote(matrix);
    watched.RowNames = matrix.RowNames;
    watched.ColumnNames = matrix.ColumnNames;
  }
  TCalculation calculation(problem, kind, steps ? &watched : nullptr);
  const TSolution* solution = &calculation.Run();
  // What the planner asked besides the optimum, from the solution just found.
  TAfterOptimum after;
  if (solution->Feasible) {
    if (options.best > 0) after.Best = FindBestAssignments(problem, *solution, options.best);
    if (options.ranges || !options.report.empty()) after.Ranges = ComputeCostRanges(problem, *solution);
  }
  if (!options.report.empty()) {
    std::string stability;
    if (after.Ranges) {
      stability = RenderStabilitySection(TStabilityData{.Problem = &problem, .Solution = solution,
                                                        .Ranges = &*after.Ranges,
                                                        .Best = after.Best ? &*after.Best : nullptr,
                                                        .RowNames = matrix.RowNames,
                                                        .ColumnNames = matrix.ColumnNames});
    }
    if (!WriteReport(options, *calculation.Record(), stability, err)) return 1;
  }
  // The classic method stops before its first step when there is no assignment; the
  // window's steps of a problem without one go to standard error with the lines that show it.
  if (options.trace && (solution->Feasible || !calculation.Classic()))
    PrintTrace(options.json || !solution->Feasible ? err : out, *calculation.Record(), options.pairs ? "—" : "-");
  if (!solution->Feasible) {
    TNameOf nameOf;
    if (!matrix.RowNames.empty())
      nameOf = [&matrix](bool row, int index) -> std::string_view {
        return (row ? matrix.RowNames : matrix.ColumnNames)[static_cast<std::size_t>(index)];
      };
    return ReportInfeasible(options, nameOf, solution->Hall, name, out, err);
  }
  if (after.Best && after.Best->Truncated) {
    err << "hungarian-solve: " << name << ": найдено только "
              << CountOf(after.Best->Assignments.size(), "назначение", "назначения", "назначений")
              << " из " << options.best << ": для остальных не хватило бы памяти (предел "
              << DefaultBestMemory / (1024 * 1024) << " МиБ)\n";
  }
  if (!options.ranges) after.Ranges.reset();

  if (options.json) {
    PrintJson(out, options, matrix, problem, calculation, *solution, after);
  } else {
    PrintPlain(out, options, matrix, problem, calculation, *solution);
    if (after.Best) PrintBest(out, matrix, problem, *after.Best);
    if (after.Ranges) PrintRanges(out, matrix, problem, *solution, *after.Ranges);
  }
  out.flush();
  return out ? 0 : 1;
}

int SolvePairsCommand(const TOptions& options, TReadPairs& read, const std::string& name, std::ostream& out,
                      std::ostream& err) {
  const TPairsProblem& problem = read.Problem;
  const char* refused = options.grid ? "--grid" : options.trace ? "--trace" : !options.report.empty() ? "--report"
                        : options.steps ? "--steps" : options.classic ? "--method classic" : nullptr;
  if (refused != nullptr) {
    err << "hungarian-solve: " << refused << " показывает таблицы пар размерности не больше " << MaxWindowOrder
              << ", а в " << name << " строк " << problem.Rows << " и столбцов " << problem.Columns
              << "; без этого параметра таблица решается\n";
    return 2;
  }
  read.Problem.Type = options.type;
  if (options.timeRuns > 0) {
    std::vector<double> times;
    for (int i = 0; i < options.timeRuns; ++i) {
      const auto start = std::chrono::steady_clock::now();
      (void)SolvePairs(problem);
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    err << "hungarian-solve: медиана из "
              << CountOf(static_cast<std::uint64_t>(options.timeRuns), "запуска", "запусков", "запусков") << ": "
              << (times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2) << " мкс на один расчёт\n";
  }
  const TSolution solution = SolvePairs(problem);
  const TLabels& rows = read.RowLabels;
  const TLabels& columns = read.ColumnLabels;
  if (!solution.Feasible) {
    const TNameOf nameOf = [&](bool row, int index) { return row ? rows[index] : columns[index]; };
    return ReportInfeasible(options, nameOf, solution.Hall, name, out, err);
  }
  // The entry of row r's chosen cell c.
  const auto entry = [&problem](int r, int c) {
    for (std::size_t k = problem.Begin(r); k < problem.End(r); ++k)
      if (problem.Column[k] == c) return problem.Entry[k];
    return 0;
  };
  if (options.json) {
    const bool square = problem.Rows == problem.Columns;
    nlohmann::ordered_json result;
    result["order"] = std::max(problem.Rows, problem.Columns);
    if (!square) {
      result["rowCount"] = problem.Rows;
      result["columnCount"] = problem.Columns;
    }
    result["problem"] = options.type == TProblemType::Maximum ? "max" : "min";
    result["total"] = solution.Total;
    const auto numbers = [](const std::vector<int>& columnOf) {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const int c : columnOf) {
        if (c == Unassigned) list.push_back(nullptr);
        else list.push_back(c + 1);
      }
      return list;
    };
    result["columns"] = numbers(solution.ColumnOfRow);
    if (!square) {
      std::vector<int> unassigned;
      for (int c = 0; c < problem.Columns; ++c)
        if (solution.RowOfColumn[static_cast<std::size_t>(c)] == Unassigned) unassigned.push_back(c + 1);
      result["unassignedColumns"] = unassigned;
    }
    nlohmann::ordered_json rowNames = nlohmann::ordered_json::array();
    for (int r = 0; r < rows.Count(); ++r) rowNames.push_back(std::string(rows[r]));
    result["rowNames"] = std::move(rowNames);
    nlohmann::ordered_json columnNames = nlohmann::ordered_json::array();
    for (int c = 0; c < columns.Count(); ++c) columnNames.push_back(std::string(columns[c]));
    result["columnNames"] = std::move(columnNames);
    result["rowPotentials"] = solution.RowPotential;
    result["columnPotentials"] = solution.ColumnPotential;
    std::vector<int> alternative;
    const bool unique = !FindAlternativeAssignment(problem, solution, alternative);
    result["unique"] = unique;
    if (!unique) result["alternative"] = numbers(alternative);
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  } else {
    // Written a piece at a time: a million lines never stand in memory at once.
    std::string text = Cat("Результат: ", IntToStr(solution.Total), "\n");
    const auto flush = [&] {
      if (text.size() < (1 << 16)) return;
      out << text;
      text.clear();
    };
    for (int r = 0; r < problem.Rows; ++r) {
      const int c = solution.ColumnOfRow[static_cast<std::size_t>(r)];
      if (c == Unassigned) continue;
      text += Cat(std::to_string(r + 1), "\t", std::to_string(c + 1), "\t", IntToStr(entry(r, c)),
                  "\t", rows[r], "\t", columns[c], "\n");
      flush();
    }
    for (int r = 0; r < problem.Rows; ++r)
      if (solution.ColumnOfRow[static_cast<std::size_t>(r)] == Unassigned) {
        text += Cat("строка ", std::to_string(r + 1), " \"", rows[r], "\": не назначена\n");
        flush();
      }
    for (int c = 0; c < problem.Columns; ++c)
      if (solution.RowOfColumn[static_cast<std::size_t>(c)] == Unassigned) {
        text += Cat("столбец ", std::to_string(c + 1), " \"", columns[c], "\": не назначен\n");
        flush();
      }
    out << text;
  }
  out.flush();
  return out ? 0 : 1;
}
