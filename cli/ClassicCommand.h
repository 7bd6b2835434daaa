// hungarian-solve's steps as data (--json --steps) for either method and the writing of a
// report file.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "StepRecord.h"
#include "MatrixReader.h"
#include "classic_method.h"
#include "method.h"
#include "problem.h"

// The steps as data (--json --steps), read off the record: one JSON object per iteration,
// "matrix" (rows of the iteration's matrix at its start, null for a forbidden cell; null
// past the record's memory bound), "lineRows", "lineColumns" (from 1; empty where the
// window's method did not adjust), "independentZeros" (the zeros starred) and "subtracted"
// (null where nothing was); the classic method adds "leastCell" ([row, column] from 1, or
// null) and "text" (the step in words), the window's method "iteration" and "repeated"
// where it took repetitions of a cycle at once.
nlohmann::ordered_json StepsJson(const TStepRecord& record);
// How the window's method finished after a stall, or null: "stall" ("competingZeros",
// "zeroAmount" or "workBudget"), "iteration", "freeStars" ([row, column] from 1) and
// "paths", each with "starred", "unstarred" (cells), "shift", "matrix" (where it starts,
// as the steps' matrices are written) and "adjustments" ({"lineRows", "lineColumns",
// "subtracted"}: classic adjustments that, applied in order to "matrix", give the matrix
// on which the path's stars swap).
nlohmann::ordered_json FinishJson(const TStepRecord& record);

// Writes a report into the file at `path`; false, with the reason on `err`, when the file
// cannot be written.
bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err);
