// The wording of the worked solution, written once: numbers as a reader writes them, the
// sums and differences of the answer, and the sentences that tell each step of the
// classic method. The report (HTML-escaped), the trace of hungarian-solve and its JSON
// steps all take their words from here. Plain UTF-8 text, no markup, no Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StepRecord.h"

// Cells and lines are named from 1 in all these texts.

// A number with its thousands separated by a thin space (U+2009) and a minus sign (U+2212)
// before a negative one: "1 000 000", "−30", "980".
std::string NumberText(std::int64_t value);

// A sum of terms as a textbook writes it, each negative term as a subtraction:
// {69, 37, 11, 23} and 140 give "69 + 37 + 11 + 23 = 140", {85, -30} and 55 give
// "85 − 30 = 55". No terms give "0".
std::string SumText(const std::vector<std::int64_t>& terms, std::int64_t total);
// "85 − 30", "85 + 30": a term added to another.
std::string PlusText(std::int64_t left, std::int64_t right);

// "(2, 3)": a cell, row first.
std::string CellText(int row, int column);
// "1, 4, 7", or `none` when there are none.
std::string ListText(const std::vector<int>& numbers, std::string_view none = "нет");

// The count with the Russian noun that goes with it: CountText(3, "линия", "линии", "линий").
std::string CountText(std::int64_t count, std::string_view one, std::string_view few, std::string_view many);

// ---- The classic method ----

// What the classic method does, in two sentences, and how the window's variant differs.
std::string ClassicMethodText();
std::string WindowMethodText();

// Read off one iteration of the classic method.
struct TClassicLines {
  std::vector<int> Zeros;         // rows of the chosen zeros, in row order
  std::vector<int> StarlessRows;  // marked rows without a chosen zero
  std::vector<int> ReachedRows;   // marked rows with a chosen zero in a marked column
  std::vector<int> MarkedColumns;
  std::vector<int> LineRows;      // the unmarked rows
  std::vector<int> LineColumns;   // the marked columns
};
TClassicLines ClassicLinesOf(const TStep& step);

// "Независимых нулей (*) — 3: (1, 3), (2, 2), (4, 1)."
std::string IndependentZerosText(const TStep& step);
// "Отмечены строки без * — 3; столбцы с нулём в отмеченной строке — 3; строки с * в
// отмеченном столбце — 1."
std::string MarkingText(const TStep& step);
// "Линии — через неотмеченные строки 2, 4 и отмеченные столбцы 3: 3 линии < 4."
std::string LinesText(const TStep& step, int order);
// "Наименьшее непокрытое число — 6, в клетке (3, 1): оно вычтено из каждой непокрытой
// клетки и прибавлено к каждой клетке на пересечении двух линий."
std::string AdjustmentText(const TStep& step);
// The last iteration, after LinesText: "Линий столько же, сколько строк: ..."
std::string FinishedText();

// The answer on the entered matrix, its own rows and columns: "69 + 37 + 11 + 23 = 140".
std::string AnswerText(const TStepRecord& record);
// How each classic potential was made (row and column from 1): "u1 = 69 + 6 = 75" (the
// row's minimum and every amount subtracted while it was marked), "v3 = 0 − 6 = −6".
std::string RowPotentialText(const TStepRecord& record, int row);
std::string ColumnPotentialText(const TStepRecord& record, int column);

// A short title of a step for a list of steps: "Итерация 2: 3 линии < 4, вычитаем 6",
// "Путь 1: столбец 3", "Оптимальное назначение"; and of the reduction's two stages.
std::string StepTitle(const TStepRecord& record, const TStep& step);
// The step in words, as one paragraph of plain text, for either method: what a reader of
// one step at a time (the window's step view) shows beside its table.
std::string StepSentence(const TStepRecord& record, const TStep& step);
inline constexpr std::string_view RowReductionTitle = "Приведение строк";
inline constexpr std::string_view ColumnReductionTitle = "Приведение столбцов";

// The number of optimal assignments as the answer states it: "Оптимальное назначение
// единственное.", "Оптимальных назначений — 3.", "Оптимальных назначений больше 100."
// `count` is CountOptimalAssignments with the limit 100.
std::string OptimaText(std::int64_t count);
inline constexpr std::int64_t OptimaCountLimit = 100;

// ---- The window's method ----

// Why the window's method stalled in iteration `iteration` of the kind given, after "застой
// —" or "метод остановился:", ending with a full stop.
std::string StallWords(TStall kind, int iteration);

// The window's marking of one iteration and the lines it gives: "Отмечены (+): первая
// строка без * — 2; столбцы её зачёркнутых нулей — 1; строки * в этих столбцах — 3.
// Линии — через неотмеченные строки 1 и отмеченные столбцы 1: 2 линии < 3." and, when
// the lines leave zeros of the marked rows uncovered (cells row first), why.
std::string WindowMarkingText(const std::vector<int>& firstRow, const std::vector<int>& columns,
                              const std::vector<int>& starRows, const std::vector<int>& coveredRows, int order,
                              const std::vector<std::pair<int, int>>& uncovered);
// The same read off a step of the window's method (Adjustment).
std::string WindowMarkingText(const TStep& step, int order);
// The amount of a window's adjustment after its marking, with the cap when it applied:
// " Сдвиг на 6 — наименьшее непокрытое число." (with a leading space), or the stall of an
// amount of 0.
std::string WindowAmountText(const TStep& step);
// A cycle taken at once: "Итерации 5–40 повторили бы последние 2 итерации ...".
std::string CycleText(const TStep& cycle);
// "Путь 2: столбец 3 без * присоединён по пути (1, 3) → (1, 2) → (4, 2): * поставлены в
// (1, 3), (4, 2) и сняты с (1, 2)." The cells row first, as pairs (row, column); the old
// stars one fewer than the new ones.
std::string PathStarsText(int number, const std::vector<std::pair<int, int>>& newStars,
                          const std::vector<std::pair<int, int>>& oldStars);
// A path step as the classic adjustments it is made of (PathAdjustments), each with the
// rows and columns reached, the least number and the zero it makes, then every row and
// column whose numbers changed and by how much: "Путь — цепочка клеток ... Достигнуты
// строки 2 и столбцы 3, 1; наименьшее непокрытое число — 4, в клетке (5, 1): ..."
std::string PathShiftText(const TStep& path, int order);
