// The tests' way to state a problem for the step record: a padded square of numbers, row
// by row, as the window's grid holds it, with the matrix's own rows and columns.
#pragma once

#include <string>
#include <vector>

#include "HtmlReport.h"
#include "StepRecord.h"
#include "classic_method.h"

struct TCalculationInput {
  TProblemType Type = TProblemType::Minimum;
  int Order = 0;
  std::vector<std::int32_t> Entries;  // Entries[(r - 1) * Order + (c - 1)]
  std::vector<bool> Forbidden;        // the same layout; empty for none
  int Rows = -1;                      // -1: the square itself
  int Columns = -1;
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;
  std::string Source;
  std::string Note;

  TStepInput StepInput() const {
    TStepInput input;
    TProblem& p = input.Problem;
    p.Type = Type;
    p.Rows = Rows < 0 ? Order : Rows;
    p.Columns = Columns < 0 ? Order : Columns;
    for (int r = 0; r < p.Rows; ++r)
      for (int c = 0; c < p.Columns; ++c) {
        const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(Order) + static_cast<std::size_t>(c);
        p.Entries.push_back(Entries[at]);
        if (!Forbidden.empty()) p.Forbidden.push_back(Forbidden[at]);
      }
    input.Source = Source;
    input.Note = Note;
    input.RowNames = RowNames;
    input.ColumnNames = ColumnNames;
    return input;
  }
};

inline TStepRecord RecordCalculation(const TCalculationInput& input) { return RecordWindow(input.StepInput()); }

// The steps of the iterations (the kinds Lines and Adjustment), in order.
inline std::vector<const TStep*> IterationSteps(const TStepRecord& record) {
  std::vector<const TStep*> steps;
  for (const TStep& step : record.Steps)
    if (step.Kind == TStepKind::Lines || step.Kind == TStepKind::Adjustment) steps.push_back(&step);
  return steps;
}

// What a report says of its matrix besides the numbers.
struct TReportLabels {
  std::string Source;
  std::string Note;
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;
};

// The classic report of the problem a classic solution solved (its own rows and columns,
// its forbidden cells), from the record of the classic method.
inline std::string ClassicReportOf(const TClassicSolution& s, const TReportLabels& labels = {}) {
  TStepInput input;
  TProblem& p = input.Problem;
  p.Type = s.Type;
  p.Rows = s.Rows;
  p.Columns = s.Columns;
  for (int r = 0; r < s.Rows; ++r)
    for (int c = 0; c < s.Columns; ++c) {
      p.Entries.push_back(static_cast<std::int32_t>(s.Entered.At(r, c)));
      if (!s.Entered.Forbidden.empty()) p.Forbidden.push_back(s.Entered.IsForbidden(r, c));
    }
  input.Source = labels.Source;
  input.Note = labels.Note;
  input.RowNames = labels.RowNames;
  input.ColumnNames = labels.ColumnNames;
  return RenderHtmlReport(RecordClassic(input));
}
