// hungarian-solve's steps as data (--json --steps) for either method and the writing of a
// report file.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "CalculationRecord.h"
#include "MatrixReader.h"
#include "classic_method.h"
#include "method.h"
#include "problem.h"

// One JSON object per iteration: "matrix" (rows of the iteration's matrix at its start),
// "lineRows", "lineColumns" (from 1), "independentZeros", "subtracted" (null on the last),
// "leastCell" ([row, column] from 1, null on the last) and "text" (the step in words); null
// in "matrix" for a forbidden cell.
nlohmann::ordered_json ClassicStepsJson(const TClassicSolution& solution);

// The same for the window's method, from a record taken with every matrix kept: its
// lines where it adjusted (empty where it did not), the zeros it starred as
// "independentZeros", "repeated" where it took repetitions of a cycle at once, and null in
// "matrix" for a forbidden cell.
nlohmann::ordered_json WindowStepsJson(const TCalculationRecord& record);
// How the window's method finished after a stall, or null: "stall" ("competingZeros",
// "zeroAmount" or "workBudget"), "iteration", "freeStars" ([row, column] from 1) and
// "paths", each with "starred", "unstarred" (cells) and "shift".
nlohmann::ordered_json WindowFinishJson(const TCalculationRecord& record);

// Writes a report into the file at `path`; false, with the reason on `err`, when the file
// cannot be written.
bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err);
