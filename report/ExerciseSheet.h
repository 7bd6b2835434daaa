// Exercise sheets for a class: the sheet handed out (each variant's matrix, room to work,
// no answer) and the teacher's key (each variant's answer and its worked solution by the
// classic method, as the classic report draws it). Both are self-contained HTML documents
// in Russian that print on A4: a variant of the sheet never breaks across pages, and each
// variant of the key begins on a page of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exercise.h"

// One variant: the exercise and, when the teacher asked for them, the names of its rows
// (workers) and columns (jobs).
struct TExerciseVariant {
  const TExercise* Exercise = nullptr;
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;
};

// What the whole set was made from, for the heads of both documents.
struct TExerciseSet {
  std::vector<TExerciseVariant> Variants;  // "Вариант 1" ... in this order
  int Adjustments = 0;
  std::uint64_t Seed = 0;
};

// The sheet: "Вариант k", the task in one sentence, the matrix ("—" in a forbidden cell),
// a line for the student's name and a framed space to work in.
std::string RenderExerciseSheet(const TExerciseSet& set);

// The key: the rule that makes the number of adjustments exact, then for each variant its
// answer, how many adjustments the other smallest covers of the zeros would take, and the
// worked solution.
std::string RenderExerciseKey(const TExerciseSet& set);
