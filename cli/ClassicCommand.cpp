#include "ClassicCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CliText.h"
#include "HtmlReport.h"
#include "StepText.h"
#include "TracePrinter.h"
#include "exercise.h"

#include <random>

TSquareMatrix SquareOf(const TProblem& problem) {
  TSquareMatrix square(std::max(problem.Rows, problem.Columns));
  for (int r = 0; r < problem.Rows; ++r)
    for (int c = 0; c < problem.Columns; ++c) square.At(r, c) = problem.At(r, c);
  return square;
}

nlohmann::ordered_json ClassicStepsJson(const TClassicSolution& s) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const TClassicIteration& step : s.Iterations) {
    nlohmann::ordered_json item;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int r = 0; r < step.Matrix.Order; ++r) {
      const auto from = step.Matrix.Values.begin() + static_cast<std::ptrdiff_t>(step.Matrix.Index(r, 0));
      rows.push_back(std::vector<TValue>(from, from + s.Order));
    }
    const TClassicLines lines = ClassicLinesOf(step);
    // Past the numbers the solution keeps, an iteration's matrix is null.
    if (step.Matrix.Order == s.Order) {
      item["matrix"] = rows;
    } else {
      item["matrix"] = nullptr;
    }
    item["lineRows"] = lines.LineRows;
    item["lineColumns"] = lines.LineColumns;
    item["independentZeros"] = step.IndependentZeros;
    if (step.Adjusted) {
      item["subtracted"] = step.Subtracted;
      item["leastCell"] = {step.LeastRow + 1, step.LeastColumn + 1};
    } else {
      item["subtracted"] = nullptr;
      item["leastCell"] = nullptr;
    }
    item["text"] = Cat(IndependentZerosText(step), " ", MarkingText(step), " ", LinesText(step, s.Order), " ",
                       step.Adjusted ? AdjustmentText(step) : FinishedText());
    steps.push_back(item);
  }
  return steps;
}

nlohmann::ordered_json WindowStepsJson(const TCalculationRecord& record) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  const int n = record.Order;
  for (const TIteration& step : record.Iterations) {
    nlohmann::ordered_json item;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // A forbidden cell has no number of its own: null.
    for (int r = 0; r < n && !step.Start.empty(); ++r) {
      nlohmann::ordered_json row = nlohmann::ordered_json::array();
      for (int c = 0; c < n; ++c) {
        const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c);
        if (!record.Forbidden.empty() && record.Forbidden[at]) {
          row.push_back(nullptr);
        } else {
          row.push_back(step.Start[at]);
        }
      }
      rows.push_back(std::move(row));
    }
    std::vector<int> lineRows, lineColumns;
    if (step.Adjusted)
      for (int i = 1; i <= n; ++i) {
        if (!step.Lines.Rows[static_cast<std::size_t>(i)]) lineRows.push_back(i);
        if (step.Lines.Columns[static_cast<std::size_t>(i)]) lineColumns.push_back(i);
      }
    item["iteration"] = step.Number;
    item["matrix"] = rows;
    item["lineRows"] = lineRows;
    item["lineColumns"] = lineColumns;
    item["independentZeros"] = step.Stars;
    if (step.Adjusted) {
      item["subtracted"] = step.Amount;
    } else {
      item["subtracted"] = nullptr;
    }
    if (step.Repeats > 0) {
      item["repeated"] = {{"period", step.Period}, {"count", step.Repeats}, {"lastIteration", step.LastRepeated}};
    }
    steps.push_back(item);
  }
  return steps;
}

nlohmann::ordered_json WindowFinishJson(const TCalculationRecord& record) {
  if (!record.Finish) return nullptr;
  const TFinish& finish = *record.Finish;
  const auto cells = [](const std::vector<TGridCell>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const TGridCell& cell : list) array.push_back({cell.Row, cell.Column});
    return array;
  };
  nlohmann::ordered_json result;
  result["stall"] = finish.Kind == TStall::CompetingZeros ? "competingZeros"
                    : finish.Kind == TStall::ZeroAmount   ? "zeroAmount"
                                                          : "workBudget";
  result["iteration"] = finish.Iteration;
  result["freeStars"] = cells(finish.FreeStars);
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (const TPathStep& path : finish.Paths)
    paths.push_back({{"starred", cells(path.NewStars)}, {"unstarred", cells(path.OldStars)}, {"shift", path.Shift}});
  result["paths"] = paths;
  return result;
}

namespace {

// Potentials of the entered numbers: entry - u - v is 0 or more (minimum) or 0 or less
// (maximum) everywhere, 0 on the chosen cells, and they add up to the total.
void AddPotentials(nlohmann::ordered_json& result, const TClassicSolution& s) {
  std::vector<TValue> rows = s.RowPotentials;
  std::vector<TValue> columns = s.ColumnPotentials;
  if (s.Type == TProblemType::Maximum) {
    // Start = Largest - entry = u + v + Final, so entry = (Largest - u) + (-v) - Final.
    for (TValue& u : rows) u = s.Largest - u;
    for (TValue& v : columns) v = -v;
  }
  result["rowPotentials"] = rows;
  result["columnPotentials"] = columns;
}

}  // namespace

int RunClassicMethod(const TReadMatrix& matrix, const TProblem& problem, const TClassicRequest& request,
                     std::ostream& out, std::ostream& err) {
  const TClassicSolution s = SolveClassic(request.Type, SquareOf(problem));
  if (!request.Report.empty() && !WriteReportFile(request.Report, RenderClassicReport(s, request.Name, request.Note, problem.Rows, problem.Columns), err))
    return 1;
  if (request.Trace) PrintClassicTrace(request.Json ? err : out, s);

  const bool square = matrix.RowCount == matrix.ColumnCount;
  const bool names = !matrix.RowNames.empty();
  std::vector<bool> columnTaken(static_cast<std::size_t>(matrix.ColumnCount) + 1, false);
  const auto columnOf = [&s](int r) { return s.ColumnOfRow[static_cast<std::size_t>(r)] + 1; };
  const auto gridText = [&s](int r, int c) {
    return s.ColumnOfRow[static_cast<std::size_t>(r)] == c ? std::string("*") : std::to_string(s.Final.At(r, c));
  };
  if (request.Json) {
    nlohmann::ordered_json result;
    result["order"] = s.Order;
    if (!square) {
      result["rowCount"] = matrix.RowCount;
      result["columnCount"] = matrix.ColumnCount;
    }
    result["problem"] = request.Type == TProblemType::Maximum ? "max" : "min";
    result["method"] = "classic";
    result["total"] = s.Total;
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (int r = 1; r <= matrix.RowCount; ++r) {
      const int c = columnOf(r - 1);
      if (c <= matrix.ColumnCount) {
        columns.push_back(c);
        columnTaken[static_cast<std::size_t>(c)] = true;
      } else {
        columns.push_back(nullptr);
      }
    }
    result["columns"] = columns;
    if (!square) {
      std::vector<int> unassigned;
      for (int c = 1; c <= matrix.ColumnCount; ++c)
        if (!columnTaken[static_cast<std::size_t>(c)]) unassigned.push_back(c);
      result["unassignedColumns"] = unassigned;
    }
    if (names || request.Names) {
      result["rowNames"] = matrix.RowNames;
      result["columnNames"] = matrix.ColumnNames;
    }
    AddPotentials(result, s);
    if (square) {
      const std::vector<int> other = AnotherZeroAssignment(s.Final, s.ColumnOfRow);
      result["unique"] = other.empty();
      if (!other.empty()) {
        std::vector<int> alternative;
        for (const int c : other) alternative.push_back(c + 1);
        result["alternative"] = alternative;
      }
    }
    if (request.Grid) {
      nlohmann::ordered_json grid = nlohmann::ordered_json::array();
      for (int r = 0; r < s.Order; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < s.Order; ++c) row.push_back(gridText(r, c));
        grid.push_back(row);
      }
      result["grid"] = grid;
    }
    if (request.Steps) result["steps"] = ClassicStepsJson(s);
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    return out ? 0 : 1;
  }

  out << "Результат: " << s.Total << '\n';
  for (int r = 1; r <= matrix.RowCount; ++r) {
    const int c = columnOf(r - 1);
    if (c > matrix.ColumnCount) continue;
    columnTaken[static_cast<std::size_t>(c)] = true;
    out << r << '\t' << c << '\t' << problem.At(r - 1, c - 1);
    if (names)
      out << '\t' << matrix.RowNames[static_cast<std::size_t>(r - 1)] << '\t'
          << matrix.ColumnNames[static_cast<std::size_t>(c - 1)];
    out << '\n';
  }
  const auto lineName = [](const char* noun, int number, const std::vector<std::string>& lineNames) {
    std::string text = Cat(noun, " ", std::to_string(number));
    if (!lineNames.empty()) text = Cat(text, " \"", lineNames[static_cast<std::size_t>(number - 1)], "\"");
    return text;
  };
  for (int r = 1; r <= matrix.RowCount; ++r)
    if (columnOf(r - 1) > matrix.ColumnCount) out << lineName("строка", r, matrix.RowNames) << ": не назначена\n";
  for (int c = 1; c <= matrix.ColumnCount; ++c)
    if (!columnTaken[static_cast<std::size_t>(c)]) out << lineName("столбец", c, matrix.ColumnNames) << ": не назначен\n";
  if (request.Grid) {
    for (int r = 0; r < s.Order; ++r) {
      for (int c = 0; c < s.Order; ++c) out << (c > 0 ? "\t" : "") << gridText(r, c);
      out << '\n';
    }
  }
  out.flush();
  return out ? 0 : 1;
}

int RunGenerate(const TGenerateRequest& request, std::ostream& out, std::ostream& err) {
  const int n = request.Order;
  const int limit = ExerciseMaxAdjustments(n);
  if (request.Adjustments > limit) {
    err << "hungarian-solve: матрицу " << n << " × " << n << " с "
        << CountOf(static_cast<std::uint64_t>(request.Adjustments), "исправлением", "исправлениями", "исправлениями")
        << " составить нельзя: при размерности " << n << " их бывает не больше " << limit << '\n';
    return 2;
  }
  const std::uint64_t seed = request.Seeded ? request.Seed : std::random_device{}();
  const std::optional<TSquareMatrix> exercise = GenerateExercise(n, request.Adjustments, seed, request.Type);
  if (!exercise) {
    err << "hungarian-solve: с зерном " << seed << " матрица " << n << " × " << n << " с "
        << CountOf(static_cast<std::uint64_t>(request.Adjustments), "исправлением", "исправлениями", "исправлениями")
        << " не нашлась; попробуйте другое зерно (--seed)\n";
    return 2;
  }
  if (!request.Seeded) err << "hungarian-solve: зерно " << seed << " (--seed " << seed << " даст ту же матрицу)\n";
  if (!request.Report.empty()) {
    const std::string note = Cat("Упражнение: матрица ", std::to_string(n), " × ", std::to_string(n),
                                 ", решение классическим методом — ",
                                 CountOf(static_cast<std::uint64_t>(request.Adjustments), "исправление", "исправления",
                                         "исправлений"),
                                 " матрицы, оптимальное назначение единственное (зерно ", std::to_string(seed), ").");
    if (!WriteReportFile(request.Report, RenderClassicReport(SolveClassic(request.Type, *exercise), {}, note), err)) return 1;
  }
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) out << (c > 0 ? " " : "") << exercise->At(r, c);
    out << '\n';
  }
  out.flush();
  return out ? 0 : 1;
}

bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr;
  int error = errno;
  if (written) {
    written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    error = errno;
    written = std::fclose(file) == 0 && written;
    if (error == 0) error = errno;
  }
  if (!written) err << "hungarian-solve: " << path << ": не удаётся записать отчёт: " << std::strerror(error) << '\n';
  return written;
}
