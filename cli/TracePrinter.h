// Prints each step of one solve, read off its record, as a student would write it down:
// the matrix after every stage with its marks, the lines each adjustment is drawn through
// with their count, the matrix before and after each shift, and each stall in words with
// the augmenting paths that resolved it. Past the record's memory bound the steps are
// told in words only.
#pragma once

#include <ostream>
#include <string_view>

#include "StepRecord.h"

// The window's method: a matrix is a table of each number followed by its mark ("*"
// starred, "|" crossed; shown on zeros only; a forbidden cell shows `forbidden`: "-" as a
// matrix writes it, "—" for a cell a table of pairs does not list), the header row
// holding the column numbers with the column marks ("+"), the first column the row
// numbers with the row marks. The classic method: "*" on an independent zero, "<" on the
// least uncovered number. Words from StepText.h.
void PrintTrace(std::ostream& out, const TStepRecord& record, std::string_view forbidden = "-");
