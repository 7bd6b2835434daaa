#include "ClassicCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CliText.h"
#include "HtmlReport.h"
#include "StepText.h"
#include "TracePrinter.h"

namespace {

// An n x n matrix as rows of numbers, row by row from 0; a forbidden cell has no number of
// its own: null.
template <typename ValueOf, typename IsForbidden>
nlohmann::ordered_json MatrixJson(int n, ValueOf value, IsForbidden forbidden) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int r = 0; r < n; ++r) {
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    for (int c = 0; c < n; ++c) {
      if (forbidden(r, c)) {
        row.push_back(nullptr);
      } else {
        row.push_back(value(r, c));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

nlohmann::ordered_json ClassicStepsJson(const TClassicSolution& s) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const TClassicIteration& step : s.Iterations) {
    nlohmann::ordered_json item;
    const TSquareMatrix& m = step.Matrix;
    const TClassicLines lines = ClassicLinesOf(step);
    // Past the numbers the solution keeps, an iteration's matrix is null.
    if (m.Order == s.Order) {
      item["matrix"] = MatrixJson(
          m.Order, [&m](int r, int c) { return m.At(r, c); }, [&m](int r, int c) { return m.IsForbidden(r, c); });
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
    const auto at = [n](int r, int c) {
      return static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c);
    };
    const nlohmann::ordered_json rows = MatrixJson(
        step.Start.empty() ? 0 : n, [&](int r, int c) { return step.Start[at(r, c)]; },
        [&](int r, int c) { return !record.Forbidden.empty() && record.Forbidden[at(r, c)]; });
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
