// The report of one calculation as a self-contained HTML document in Russian: every step
// of the method drawn as tableaux the way they are drawn on paper, how each stall was
// resolved, the proof of optimality and whether the optimum is unique. The document
// needs nothing but itself: its styles are inline, it has no scripts, links, images or
// fonts to fetch, and it prints on A4 with each iteration kept on one page where it fits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CalculationRecord.h"
#include "classic_method.h"

// The whole document, UTF-8.
std::string RenderHtmlReport(const TCalculationRecord& record);

// What a report says of its matrix besides the numbers.
struct TReportLabels {
  std::string Source;  // where the matrix came from (a file name), or empty
  std::string Note;    // a sentence about the matrix for the reader, or empty
  // The names of the problem's own rows and columns, when the input gave them.
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;
};

// The same document for a solution by the classic method: the reduction, every iteration
// with its independent zeros, its marking, its lines against N and the least uncovered
// number, the answer on the entered matrix, the traced potentials that prove it and the
// number of optimal assignments. Forbidden cells are drawn as "—", filler lines of a
// padded problem are reported as not assigned, and a problem with no assignment gets the
// lines that show it in place of the steps.
std::string RenderClassicReport(const TClassicSolution& solution, const TReportLabels& labels = {});

// The text with &, <, >, " and ' written as character references, for HTML text and
// attribute values alike.
std::string EscapeHtml(std::string_view text);

// The name proposed for a report file: "ход-решения-<order>x<order>-<min|max>.html".
std::string ReportFileName(TProblemType type, int order);
