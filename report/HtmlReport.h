// The report of one solve as a self-contained HTML document in Russian, read off its
// record of the steps (StepRecord.h), for either method: every step drawn as tableaux the
// way they are drawn on paper, how each stall of the window's method was resolved, the
// proof of optimality and how many optimal assignments there are. The document needs
// nothing but itself: its styles are inline, it has no scripts, links, images or fonts to
// fetch, and it prints on A4 with each iteration kept on one page where it fits.
#pragma once

#include <string>
#include <string_view>

#include "StepRecord.h"

// Orders up to this one get every tableau; above it the report gives each iteration as a
// line and draws only the first and the final tableaux. Fifteen columns of numbers still
// fit the width of an A4 page.
inline constexpr int DrawnOrderLimit = 15;
// At most this many tableaux of the window's method are drawn; the steps after that are
// given as lines, so that a slow calculation of a small matrix stays a small document.
inline constexpr int DrawnTableauLimit = 240;

// The source a matrix read from standard input is given: the report says "со стандартного
// ввода" rather than quoting it as a file name.
inline constexpr std::string_view StandardInputName = "<stdin>";

// The whole document, UTF-8. It solves and counts nothing: everything it says is in the
// record.
std::string RenderHtmlReport(const TStepRecord& record);

// The text with &, <, >, " and ' written as character references, for HTML text and
// attribute values alike.
std::string EscapeHtml(std::string_view text);

// The name proposed for a report file: "ход-решения-<order>x<order>-<min|max>.html".
std::string ReportFileName(TProblemType type, int order);
