// hungarian-solve --generate: exercises for a class. One exercise printed as rows of
// numbers (with its worked solution as a report when asked), or several variants, each a
// different exercise, written as a sheet to hand out and a key with the worked solutions.
#pragma once

#include <ostream>
#include <string_view>

// Whether the command line asks for exercises (has --generate before any "--").
bool AsksForExercise(int argc, char** argv);

// Whether `arg` is an option that only exercises take, so that it means nothing without
// --generate.
bool IsExerciseOption(std::string_view arg);

// Runs the command line that asks for exercises: `usage` is printed for --help; the return
// is the exit code (0 done, 1 a file not written, 2 a wrong command line or no exercise
// found within the search budget).
int RunExerciseCommand(int argc, char** argv, std::string_view usage, std::ostream& out, std::ostream& err);
