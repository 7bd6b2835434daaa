/*
 * Turns the record of a solve into JSON and writes finished report text to disk. StepsJson takes
 * the Lines and Adjustment steps of the record, FinishJson the FreeStars and Path steps of a
 * stalled one; both only read the record, so either can run first. Their matrices go through
 * TableauJson, which bridges the 1-based tableau and the 0-based loops of MatrixJson.
 * WriteReportFile is independent of both and reports failure through its result and a message.
 */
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
      // The mark is tested first, so value is not called for a forbidden cell.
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

namespace {

nlohmann::ordered_json TableauJson(const std::optional<TTableau>& t) {
  if (!t) return nullptr;
  return MatrixJson(
      t->Order, [&t](int r, int c) { return t->Value(r + 1, c + 1); },
      [&t](int r, int c) { return t->IsForbidden(r + 1, c + 1); });
}

}  // namespace

nlohmann::ordered_json StepsJson(const TStepRecord& record) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  const int n = record.Order;
  const bool classic = record.Method == TStepMethod::Classic;
  // Indexed rather than ranged, because a step has to look at its successor for a Cycle.
  for (std::size_t i = 0; i < record.Steps.size(); ++i) {
    const TStep& step = record.Steps[i];
    if (step.Kind != TStepKind::Lines && step.Kind != TStepKind::Adjustment) continue;
    const bool adjusted = step.Kind == TStepKind::Adjustment;
    nlohmann::ordered_json item;
    std::vector<int> lineRows, lineColumns;
    // Without the classic method, a Lines step leaves both lists empty. Numbers are 1-based: a
    // line through the second row alone gives [2].
    if (classic || adjusted)
      for (int k = 1; k <= n; ++k) {
        if (step.Marks.RowLine(k)) lineRows.push_back(k);
        if (step.Marks.ColumnLine(k)) lineColumns.push_back(k);
      }
    if (!classic) item["iteration"] = step.Number;
    item["matrix"] = TableauJson(step.Matrix);
    item["lineRows"] = lineRows;
    item["lineColumns"] = lineColumns;
    item["independentZeros"] = step.Stars;
    if (adjusted) {
      item["subtracted"] = step.Amount;
    } else {
      // The key is kept with null, so a step that subtracts nothing still differs from an amount
      // of 0.
      item["subtracted"] = nullptr;
    }
    if (classic) {
      if (adjusted) {
        // Two integers in braces become an array, so row 2, column 5 reads [2,5].
        item["leastCell"] = {step.Least.Row, step.Least.Column};
      } else {
        item["leastCell"] = nullptr;
      }
      item["text"] = Cat(IndependentZerosText(step), " ", MarkingText(step), " ", LinesText(step, n), " ",
                         adjusted ? AdjustmentText(step) : FinishedText());
    }
    // A Cycle step makes no item of its own; it is attached to the step just before it. The size
    // test keeps the last step from reading past the end.
    if (i + 1 < record.Steps.size() && record.Steps[i + 1].Kind == TStepKind::Cycle) {
      const TStep& cycle = record.Steps[i + 1];
      item["repeated"] = {{"period", cycle.Period}, {"count", cycle.Repeats}, {"lastIteration", cycle.LastRepeated}};
    }
    steps.push_back(item);
  }
  return steps;
}

nlohmann::ordered_json FinishJson(const TStepRecord& record) {
  if (!record.Stalled) return nullptr;
  const auto cells = [](const std::vector<TGridCell>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const TGridCell& cell : list) array.push_back({cell.Row, cell.Column});
    return array;
  };
  nlohmann::ordered_json result;
  // Any stall kind other than the two named falls through to "workBudget".
  result["stall"] = record.StallKind == TStall::CompetingZeros ? "competingZeros"
                    : record.StallKind == TStall::ZeroAmount   ? "zeroAmount"
                                                               : "workBudget";
  result["iteration"] = record.StallIteration;
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (const TStep& step : record.Steps) {
    // The key is absent when the record has no FreeStars step, whereas "paths" is then still
    // present, if need be as an empty array.
    if (step.Kind == TStepKind::FreeStars) result["freeStars"] = cells(step.NewStars);
    if (step.Kind != TStepKind::Path) continue;
    nlohmann::ordered_json adjustments = nlohmann::ordered_json::array();
    for (const TPathAdjustment& adjustment : PathAdjustments(step, record.Order))
      adjustments.push_back({{"lineRows", adjustment.LineRows},
                             {"lineColumns", adjustment.LineColumns},
                             {"subtracted", adjustment.Subtracted}});
    paths.push_back({{"starred", cells(step.NewStars)},
                     {"unstarred", cells(step.OldStars)},
                     {"shift", step.Shift},
                     {"matrix", TableauJson(step.Matrix)},
                     {"adjustments", std::move(adjustments)}});
  }
  result["paths"] = paths;
  return result;
}

bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr;
  int error = errno;
  if (written) {
    // Empty text counts as written: 0 bytes asked, 0 returned.
    written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    error = errno;
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result matters too, since buffered bytes may fail to reach the disk only here.
    written = std::fclose(file) == 0 && written;
    if (error == 0) error = errno;
  }
  if (!written) err << "hungarian-solve: " << path << ": не удаётся записать отчёт: " << std::strerror(error) << '\n';
  return written;
}
