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

#include "classic_method.h"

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

// Read off one iteration (0-based rows and columns there, 1-based here).
struct TClassicLines {
  std::vector<int> Zeros;         // rows of the chosen zeros, in row order
  std::vector<int> StarlessRows;  // marked rows without a chosen zero
  std::vector<int> ReachedRows;   // marked rows with a chosen zero in a marked column
  std::vector<int> MarkedColumns;
  std::vector<int> LineRows;      // the unmarked rows
  std::vector<int> LineColumns;   // the marked columns
};
TClassicLines ClassicLinesOf(const TClassicIteration& step);

// "Независимых нулей (*) — 3: (1, 3), (2, 2), (4, 1)."
std::string IndependentZerosText(const TClassicIteration& step);
// "Отмечены строки без * — 3; столбцы с нулём в отмеченной строке — 3; строки с * в
// отмеченном столбце — 1."
std::string MarkingText(const TClassicIteration& step);
// "Линии — через неотмеченные строки 2, 4 и отмеченные столбцы 3: 3 линии < 4."
std::string LinesText(const TClassicIteration& step, int order);
// "Наименьшее непокрытое число — 6, в клетке (3, 1): оно вычтено из каждой непокрытой
// клетки и прибавлено к каждой клетке на пересечении двух линий."
std::string AdjustmentText(const TClassicIteration& step);
// The last iteration, after LinesText: "Линий столько же, сколько строк: ..."
std::string FinishedText();

// The answer on the entered matrix, its own rows and columns: "69 + 37 + 11 + 23 = 140".
std::string AnswerText(const TClassicSolution& solution);
// How each potential was made: "u1 = 69 + 6 = 75" (the row's minimum and every amount
// subtracted while it was marked), "v3 = 0 − 6 = −6".
std::string RowPotentialText(const TClassicSolution& solution, int row);
std::string ColumnPotentialText(const TClassicSolution& solution, int column);

// The number of optimal assignments as the answer states it: "Оптимальное назначение
// единственное.", "Оптимальных назначений — 3.", "Оптимальных назначений больше 100."
// `count` is CountOptimalAssignments with the limit 100.
std::string OptimaText(std::int64_t count);
inline constexpr std::int64_t OptimaCountLimit = 100;

// ---- The window's method ----

// Why the window's method stalled in iteration `iteration` of the kind given, after "застой
// —" or "метод остановился:", ending with a full stop.
std::string StallWords(TStall kind, int iteration);

// A row's or a column's change in a path step of the shortest-path finish.
struct TLineChange {
  int Line = 0;  // from 1
  std::int64_t Change = 0;
};
// How a path step changed the numbers, from `change(r, c)` (rows and columns from 1 to
// n): each row's loss and each column's gain, when every cell changed by its column's
// gain less its row's loss and some row lost nothing; rows that lost nothing and columns
// that gained nothing are left out. False when the change is not of that form.
bool LineChanges(int n, const std::function<std::int64_t(int row, int column)>& change,
                 std::vector<TLineChange>& rows, std::vector<TLineChange>& columns);
// The window's marking of one iteration and the lines it gives: "Отмечены (+): первая
// строка без * — 2; столбцы её зачёркнутых нулей — 1; строки * в этих столбцах — 3.
// Линии — через неотмеченные строки 1 и отмеченные столбцы 1: 2 линии < 3." and, when
// the lines leave zeros of the marked rows uncovered (cells row first), why.
std::string WindowMarkingText(const std::vector<int>& firstRow, const std::vector<int>& columns,
                              const std::vector<int>& starRows, const std::vector<int>& coveredRows, int order,
                              const std::vector<std::pair<int, int>>& uncovered);
// "Путь 2: столбец 3 без * присоединён по пути (1, 3) → (1, 2) → (4, 2): * поставлены в
// (1, 3), (4, 2) и сняты с (1, 2)." The cells row first, as pairs (row, column); the old
// stars one fewer than the new ones.
std::string PathStarsText(int number, const std::vector<std::pair<int, int>>& newStars,
                          const std::vector<std::pair<int, int>>& oldStars);
// What a path is, its cost δ, and every row and column whose numbers changed and by how
// much: the rows lost, the columns gained, each cell the gain of its column less the loss
// of its row.
std::string PathShiftText(std::int64_t shift, const std::vector<TLineChange>& rows,
                          const std::vector<TLineChange>& columns);
