// The report's section "Устойчивость решения": how far the chosen cells' numbers may move
// with the assignment still optimal, and the next best assignments drawn on the matrix.
// Drawn from plain data computed elsewhere (best_assignments.h); it solves and counts
// nothing itself.
#pragma once

#include <string>
#include <vector>

#include "best_assignments.h"
#include "problem.h"

struct TStabilityData {
  const TProblem* Problem = nullptr;
  const TSolution* Solution = nullptr;   // feasible
  const TCostRanges* Ranges = nullptr;
  const TBestAssignments* Best = nullptr;  // null when not asked for
  std::vector<std::string> RowNames;      // empty, or one per row
  std::vector<std::string> ColumnNames;
};

// The section as HTML, in the report's styles, with id "stability".
std::string RenderStabilitySection(const TStabilityData& data);

// Puts `section` at the end of the whole report `document`, and its title into the
// document's contents when it has them.
void AddReportSection(std::string& document, const std::string& section);
