// The report of one calculation as a self-contained HTML document in Russian: every step
// of the method drawn as tableaux the way they are drawn on paper, how each stall was
// resolved, the proof of optimality and whether the optimum is unique. The document
// needs nothing but itself: its styles are inline, it has no scripts, links, images or
// fonts to fetch, and it prints on A4 with each iteration kept on one page where it fits.
#pragma once

#include <string>
#include <string_view>

#include "CalculationRecord.h"
#include "classic_method.h"

// The whole document, UTF-8.
std::string RenderHtmlReport(const TCalculationRecord& record);

// The same document for a solution by the classic method: the reduction, every iteration
// with its independent zeros, its marking, its lines against N and the least uncovered
// number, the answer on the entered matrix, the traced potentials that prove it and the
// number of optimal assignments. `source` and `note` as in the record.
// A matrix padded to a square gives its real `rows` and `columns` (-1: the order): the
// rows and columns left to the filler lines are reported as not assigned.
std::string RenderClassicReport(const TClassicSolution& solution, const std::string& source = {},
                                const std::string& note = {}, int rows = -1, int columns = -1);

// The text with &, <, >, " and ' written as character references, for HTML text and
// attribute values alike.
std::string EscapeHtml(std::string_view text);

// The name proposed for a report file: "ход-решения-<order>x<order>-<min|max>.html".
std::string ReportFileName(TProblemType type, int order);
