// The report of one calculation as a self-contained HTML document in Russian: every step
// of the method drawn as tableaux the way they are drawn on paper, how each stall was
// resolved, the proof of optimality and whether the optimum is unique. The document
// needs nothing but itself: its styles are inline, it has no scripts, links, images or
// fonts to fetch, and it prints on A4 with each iteration kept on one page where it fits.
#pragma once

#include <string>
#include <string_view>

#include "CalculationRecord.h"

// The whole document, UTF-8.
std::string RenderHtmlReport(const TCalculationRecord& record);

// The text with &, <, >, " and ' written as character references, for HTML text and
// attribute values alike.
std::string EscapeHtml(std::string_view text);

// The name proposed for a report file: "ход-решения-<order>x<order>-<min|max>.html".
std::string ReportFileName(TProblemType type, int order);
