/*
 * Turns a recorded solve into Russian titles, sentences and small formulas; the functions read a
 * TStep or TStepRecord and return strings, so they can be called in whatever order a reader needs.
 * StepTitle and StepSentence dispatch on the step's Kind, and for Lines and Adjustment also on the
 * record's Method, then hand the wording to the narrower functions. Matrix values and totals go
 * through NumberText, row and column numbers through std::to_string. Vectors indexed by a line
 * number are read from 1 without bounds checks, so the record must be filled for its method before
 * it gets here.
 */
#include "StepText.h"

#include <algorithm>

namespace {

// A separator of several bytes in UTF-8, so it is appended as a string and never as a char; the
// byte length of a formatted number is not its width on screen.
constexpr std::string_view kThinSpace = "\u2009";
// The typographic minus, not the ASCII hyphen: text built with it is for reading and will not
// parse back as a number.
constexpr std::string_view kMinus = "\u2212";

// Each part must convert to std::string_view, so numbers have to be turned into text first. The
// fold over the comma operator appends strictly left to right, and temporaries passed as parts
// live until the call returns.
template <typename... Parts>
std::string Join(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

std::string Digits(std::uint64_t magnitude) {
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come, so groups form from the right: for 1234567 a space goes in
    // at i = 1 (6 left) and i = 4 (3 left). The test i > 0 keeps 123456 from starting with a
    // space.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kThinSpace;
    grouped += digits[i];
  }
  return grouped;
}

std::uint64_t Magnitude(std::int64_t value) {
  // Negates in unsigned arithmetic (invert, add one), because the lowest int64 has no positive
  // counterpart and -value would overflow; here it gives 2^63 correctly.
  return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string NumberText(std::int64_t value) {
  return value < 0 ? Join(kMinus, Digits(Magnitude(value))) : Digits(Magnitude(value));
}

// The sign of the right operand becomes the operator and only its magnitude is printed: (0, -6)
// reads "0 − 6", not "0 + −6". The left one keeps its own sign.
std::string PlusText(std::int64_t left, std::int64_t right) {
  return Join(NumberText(left), right < 0 ? Join(" ", kMinus, " ") : std::string(" + "), Digits(Magnitude(right)));
}

// The total is printed as given, not added up here, so the caller must pass the one that matches
// the terms. {5, -3} with 2 gives "5 − 3 = 2".
std::string SumText(const std::vector<std::int64_t>& terms, std::int64_t total) {
  if (terms.empty()) return "0";
  std::string text = NumberText(terms.front());
  for (std::size_t i = 1; i < terms.size(); ++i)
    text += Join(terms[i] < 0 ? Join(" ", kMinus, " ") : std::string(" + "), Digits(Magnitude(terms[i])));
  // A single term already is the sum, so "= total" is left out; with no terms the result is "0"
  // whatever the total.
  if (terms.size() > 1) text += Join(" = ", NumberText(total));
  return text;
}

std::string CellText(int row, int column) {
  return Join("(", std::to_string(row), ", ", std::to_string(column), ")");
}

// An empty list yields the text `none`, so a sentence around it never ends in a bare dash or empty
// brackets.
std::string ListText(const std::vector<int>& numbers, std::string_view none) {
  if (numbers.empty()) return std::string(none);
  std::string text;
  for (const int number : numbers) text += Join(text.empty() ? "" : ", ", std::to_string(number));
  return text;
}

// Picks the Russian plural form: 1, 21 and 121 take `one`, 2 to 4 and 22 take `few`, and 0, 5 and
// 20 take `many`. The count is expected not to be negative, since a negative remainder matches
// neither `one` nor `few`.
std::string CountText(std::int64_t count, std::string_view one, std::string_view few, std::string_view many) {
  const std::int64_t lastTwo = count % 100;
  const std::int64_t last = count % 10;
  // The teens are tested first, on the last two digits: 11 to 14 and 111 take `many`, although
  // their last digit alone would choose `one` or `few`.
  const std::string_view form = lastTwo >= 11 && lastTwo <= 14 ? many
                                : last == 1                     ? one
                                : last >= 2 && last <= 4        ? few
                                                                : many;
  return Join(NumberText(count), " ", form);
}

std::string ClassicMethodText() {
  return "Здесь показан классический венгерский метод, как его излагают учебники: из каждой строки "
         "вычитается её наименьшее число, затем из каждого столбца — его наименьшее; в каждой итерации "
         "выбирается наибольшее число независимых нулей (никакие два не в одной строке или одном столбце), "
         "все нули покрываются наименьшим числом линий, и пока линий меньше N, наименьшее непокрытое "
         "число вычитается из непокрытых клеток и прибавляется к клеткам на пересечении двух линий. "
         "Программа в окне решает другим вариантом: назначает только одиночные нули, отмечает строки "
         "лишь от первой строки без назначения и, если застревает, завершает расчёт кратчайшими "
         "увеличивающими путями; сумма у обоих одна и та же.";
}

// The cap is stated here through NumberText, tested in WindowAmountText and spelled out inside a
// literal in CycleText; the three have to change together.
std::string WindowMethodText() {
  return Join("Здесь показан вариант метода, которым решает программа в окне: назначаются только одиночные "
         "нули, строки отмечаются лишь от первой строки без назначения, сдвиг не больше ", NumberText(1'000'000),
         ", а застой разрешается кратчайшими увеличивающими путями. Классический метод учебников "
         "(hungarian-solve --method classic) вместо этого каждый раз выбирает наибольшее число "
         "независимых нулей и покрывает все нули наименьшим числом линий; сумма у обоих одна и та же.");
}

// Sorts the row and column numbers into the lists the classic sentences name, each in ascending
// order. It needs Marks filled to the same N + 1 entries as StarColumn; an empty StarColumn makes
// n = -1 and gives empty lists.
TClassicLines ClassicLinesOf(const TStep& step) {
  TClassicLines lines;
  const int n = static_cast<int>(step.StarColumn.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool starred = step.StarColumn[k] != 0;
    // Zeros collects the rows that hold a star, whether marked or not, so it overlaps the three
    // row lists below, which split the rows between them without overlap.
    if (starred) lines.Zeros.push_back(i);
    if (step.Marks.Rows[k]) {
      (starred ? lines.ReachedRows : lines.StarlessRows).push_back(i);
    } else {
      // Lines run through unmarked rows but marked columns, hence the opposite branches: a row
      // gets its line here for lack of a mark, while a marked column goes into both column lists.
      lines.LineRows.push_back(i);
    }
    if (step.Marks.Columns[k]) {
      lines.MarkedColumns.push_back(i);
      lines.LineColumns.push_back(i);
    }
  }
  return lines;
}

std::string IndependentZerosText(const TStep& step) {
  std::string cells;
  // The cells come from StarColumn but the number in the sentence from Stars, so the two fields
  // must agree.
  for (std::size_t r = 1; r < step.StarColumn.size(); ++r)
    if (step.StarColumn[r] != 0) cells += Join(cells.empty() ? "" : ", ", CellText(static_cast<int>(r), step.StarColumn[r]));
  if (step.Stars == 0) return "Независимых нулей нет.";
  return Join("Наибольшее число независимых нулей (*) — ", NumberText(step.Stars), ": ", cells, ".");
}

std::string MarkingText(const TStep& step) {
  const TClassicLines lines = ClassicLinesOf(step);
  // Marking starts from rows without a star; with none of them marked there is nothing further to
  // tell. Otherwise the text follows the order of the marking: starless rows, the columns of their
  // zeros, then the rows starred in those columns.
  if (lines.StarlessRows.empty()) return "Строк без * нет: отмечать нечего.";
  std::string text = Join("Отмечены (+): строки без * — ", ListText(lines.StarlessRows));
  text += Join("; столбцы с нулём в отмеченной строке — ", ListText(lines.MarkedColumns));
  text += Join("; строки с * в отмеченном столбце — ", ListText(lines.ReachedRows), ".");
  return text;
}

std::string LinesText(const TStep& step, int order) {
  const TClassicLines lines = ClassicLinesOf(step);
  // Lines() counts unmarked rows plus marked columns, which is the combined length of the two
  // lists printed. The sign has only two outcomes, so the count must not exceed order.
  const int count = step.Marks.Lines();
  return Join("Линии — через неотмеченные строки (", ListText(lines.LineRows), ") и отмеченные столбцы (",
              ListText(lines.LineColumns), "): ", CountText(count, "линия", "линии", "линий"),
              count < order ? " < " : " = ", NumberText(order), ".");
}

std::string AdjustmentText(const TStep& step) {
  return Join("Наименьшее непокрытое число — ", NumberText(step.Amount), ", в клетке ",
              CellText(step.Least.Row, step.Least.Column),
              ": оно вычтено из каждой непокрытой клетки и прибавлено к каждой клетке на пересечении двух линий; "
              "клетки под одной линией не меняются.");
}

std::string FinishedText() { return "Линий столько же, сколько строк: назначение читается по независимым нулям (*)."; }

// Walks the matrix's own rows and takes the entered numbers, not the reduced ones, so the terms
// add up to the Total of the record. Each of these rows must already have a column of 1 or more in
// ColumnOfRow.
std::string AnswerText(const TStepRecord& record) {
  std::vector<std::int64_t> terms;
  for (int r = 1; r <= record.Rows; ++r) {
    const int c = record.ColumnOfRow[static_cast<std::size_t>(r)];
    // A row paired with a filler column is not assigned and adds no term: in a 3 x 2 matrix
    // squared to 3, the row starred in column 3 is skipped.
    if (c <= record.Columns) terms.push_back(record.Entered.Value(r, c));
  }
  return SumText(terms, record.Total);
}

namespace {

// The minimum and the shifts of one line: "69 + 6 = 75", "0 − 6 = −6", "8".
std::string PotentialText(std::int64_t minimum, std::int64_t shift, std::int64_t potential) {
  // Without a shift the potential equals the line's minimum, so one number is enough and "8 + 0 =
  // 8" is avoided.
  return shift == 0 ? NumberText(potential) : Join(PlusText(minimum, shift), " = ", NumberText(potential));
}

}  // namespace

// Reads RowShifts, which only the classic method fills, so the record must come from
// RecordClassic; the same holds for ColumnPotentialText.
std::string RowPotentialText(const TStepRecord& record, int row) {
  const auto k = static_cast<std::size_t>(row);
  return Join("u", std::to_string(row), " = ",
              PotentialText(record.RowMinima[k], record.RowShifts[k], record.RowPotentials[k]));
}

std::string ColumnPotentialText(const TStepRecord& record, int column) {
  const auto k = static_cast<std::size_t>(column);
  // The shift is negated because ColumnShifts holds what was added to the column while it was
  // marked, which lowers its potential: minimum 0 and shift 6 read "0 − 6 = −6".
  return Join("v", std::to_string(column), " = ",
              PotentialText(record.ColumnMinima[k], -record.ColumnShifts[k], record.ColumnPotentials[k]));
}

std::string StepTitle(const TStepRecord& record, const TStep& step) {
  const int n = record.Order;
  const std::string iteration = Join("Итерация ", std::to_string(step.Number), ": ");
  switch (step.Kind) {
    case TStepKind::Lines:
      // For the classic method a Lines step means the assignment is complete, so "=" is fixed; the
      // window's method also records a stall under this kind, and Stars == n tells the two apart.
      if (record.Method == TStepMethod::Classic)
        return Join(iteration, CountText(step.Marks.Lines(), "линия", "линии", "линий"), " = ", NumberText(n));
      return Join(iteration, step.Stars == n ? "назначение полное" : "застой");
    case TStepKind::Adjustment: {
      const int lines = step.Marks.Lines();
      // An Amount of 0 changes no number, which is a stall of the window's method, so the title
      // says that instead of announcing a subtraction of 0.
      return Join(iteration, CountText(lines, "линия", "линии", "линий"), lines < n ? " < " : " = ", NumberText(n),
                  step.Amount == 0 ? std::string(", застой") : Join(", вычитаем ", NumberText(step.Amount)));
    }
    case TStepKind::Cycle:
      return Join("Итерации ", std::to_string(step.Number), "–", std::to_string(step.LastRepeated), ": повтор");
    case TStepKind::FreeStars: return "Свободные нули получают *";
    case TStepKind::Path:
      return Join("Путь ", std::to_string(step.Number), ": столбец ", std::to_string(step.JoinedColumn),
                  step.Shift == 0 ? std::string() : Join(", δ = ", NumberText(step.Shift)));
    case TStepKind::Finish: return "Оптимальное назначение";
  }
  return {};
}

std::string OptimaText(std::int64_t count) {
  if (count <= 1) return "Оптимальное назначение единственное.";
  // The counting stops at OptimaCountLimit + 1, so a value above the limit only means "more than
  // the limit" and must not be printed as an exact count.
  if (count > OptimaCountLimit)
    return Join("Оптимальных назначений больше ", NumberText(OptimaCountLimit), ".");
  return Join("Оптимальных назначений — ", NumberText(count), ".");
}

// Takes plain lists rather than a step, so the wording does not depend on where the marks came
// from. The number of lines is coveredRows plus columns, so both must be complete, and `uncovered`
// holds (row, column) pairs.
std::string WindowMarkingText(const std::vector<int>& firstRow, const std::vector<int>& columns,
                              const std::vector<int>& starRows, const std::vector<int>& coveredRows, int order,
                              const std::vector<std::pair<int, int>>& uncovered) {
  std::string text = Join("Отмечены (+): первая строка без * — ", ListText(firstRow));
  if (!columns.empty()) text += Join("; столбцы её зачёркнутых нулей — ", ListText(columns));
  if (!starRows.empty()) text += Join("; строки * в этих столбцах — ", ListText(starRows));
  text += ". Линии — через неотмеченные строки";
  text += coveredRows.empty() ? std::string(" (их нет)") : Join(" ", ListText(coveredRows));
  text += " и отмеченные столбцы";
  text += columns.empty() ? std::string(" (их нет)") : Join(" ", ListText(columns));
  const auto count = static_cast<std::int64_t>(coveredRows.size() + columns.size());
  text += Join(": ", CountText(count, "линия", "линии", "линий"), count < order ? " < " : " = ", std::to_string(order), ".");
  // Marking that starts from one starless row may not reach the column of every zero; the sentence
  // names those zeros so that the reader does not take them for an error in the drawing.
  if (!uncovered.empty()) {
    std::string cells;
    for (const auto& cell : uncovered) cells += Join(cells.empty() ? "" : ", ", CellText(cell.first, cell.second));
    text += uncovered.size() == 1
                ? Join(" Ноль ", cells, " остался непокрытым: отметка шла только от первой строки без * и не дошла до его "
                       "столбца.")
                : Join(" Нули ", cells, " остались непокрытыми: отметка шла только от первой строки без * и не дошла до "
                       "их столбцов.");
  }
  return text;
}

std::string WindowMarkingText(const TStep& step, int order) {
  std::vector<int> firstRow, starRows, columns, coveredRows;
  for (int i = 1; i <= order; ++i) {
    // The star separates the marked rows: one without a star is the row the marking started from,
    // one with a star was reached through its marked column.
    if (step.Marks.Rows[static_cast<std::size_t>(i)]) {
      (step.StarColumn[static_cast<std::size_t>(i)] == 0 ? firstRow : starRows).push_back(i);
    } else {
      coveredRows.push_back(i);
    }
    if (step.Marks.Columns[static_cast<std::size_t>(i)]) columns.push_back(i);
  }
  std::vector<std::pair<int, int>> uncovered;
  for (const TGridCell& cell : step.UncoveredZeros) uncovered.emplace_back(cell.Row, cell.Column);
  return WindowMarkingText(firstRow, columns, starRows, coveredRows, order, uncovered);
}

// newStars runs from the joined column onwards, and oldStars[i - 1] is the cell between newStars[i
// - 1] and newStars[i], so oldStars must be exactly one shorter. New (2, 3), (4, 1) with old (2,
// 1) reads "(2, 3) → (2, 1) → (4, 1)".
std::string PathStarsText(int number, const std::vector<std::pair<int, int>>& newStars,
                          const std::vector<std::pair<int, int>>& oldStars) {
  const auto cell = [](const std::pair<int, int>& c) { return CellText(c.first, c.second); };
  const auto cells = [&cell](const std::vector<std::pair<int, int>>& list) {
    std::string text;
    for (const auto& c : list) text += Join(text.empty() ? "" : ", ", cell(c));
    return text;
  };
  std::string text = Join("Путь ", std::to_string(number), ": столбец ",
                          std::to_string(newStars.empty() ? 0 : newStars.front().second), " без * присоединён по пути ");
  for (std::size_t i = 0; i < newStars.size(); ++i) {
    if (i > 0) text += Join(" → ", cell(oldStars[i - 1]), " → ");
    text += cell(newStars[i]);
  }
  text += oldStars.empty() ? Join(": * поставлена в ", newStars.empty() ? std::string() : cell(newStars.front()), ".")
                           : Join(": * поставлены в ", cells(newStars), " и сняты с ", cells(oldStars), ".");
  return text;
}

// Explains a path with a non-zero Shift as a series of classic adjustments, which PathAdjustments
// rebuilds from the step, and then lists the net change of each row and column. StepSentence does
// not call it when Shift is 0, as no number changes then.
std::string PathShiftText(const TStep& path, int order) {
  std::string text = Join("Путь — цепочка клеток от столбца без * до строки без *, в которой клетки без * чередуются "
                          "со *; его стоимость δ — сумма чисел на нём, здесь δ = ",
                          NumberText(path.Shift), ": столько не хватало, чтобы путь лёг на нули.");
  const std::vector<TPathAdjustment> adjustments = PathAdjustments(path, order);
  if (!adjustments.empty())
    text += Join(" Это ", CountText(static_cast<std::int64_t>(adjustments.size()), "вычитание", "вычитания", "вычитаний"),
                 " классического метода от столбца ", std::to_string(path.JoinedColumn),
                 ": линии — через достигнутые строки и недостигнутые столбцы, их ", NumberText(order - 1),
                 ", и они покрывают все нули.");
  int number = 0;
  for (const TPathAdjustment& step : adjustments) {
    // The reached columns are those without a line.
    std::vector<int> reached;
    // Finds the complement of LineColumns in one pass, which works only if they are ascending:
    // with order 4 and lines {1, 3} it gives 2 and 4. Given {3, 1}, k would stay at the 1 already
    // passed, and column 1 would be listed as reached.
    for (int c = 1, k = 0; c <= order; ++c) {
      if (k < static_cast<int>(step.LineColumns.size()) && step.LineColumns[static_cast<std::size_t>(k)] == c) {
        ++k;
      } else {
        reached.push_back(c);
      }
    }
    std::string zeros;
    for (const TGridCell& cell : step.NewZeros) zeros += Join(zeros.empty() ? "" : ", ", CellText(cell.Row, cell.Column));
    // The search starts from a column, so the first adjustment may have no reached rows; it then
    // names columns only, and the wording must agree with one or several.
    const std::string what = step.LineRows.empty()
                                 ? Join(reached.size() == 1 ? "Достигнут только столбец " : "Достигнуты только столбцы ",
                                        ListText(reached))
                                 : Join("Достигнуты столбцы ", ListText(reached), " и строки ", ListText(step.LineRows));
    text += Join(" ", std::to_string(++number), ") ", what, "; наименьшее непокрытое число — ", NumberText(step.Subtracted), ", в клетке ",
                 CellText(step.Least.Row, step.Least.Column),
                 ": вычтено из достигнутых столбцов в недостигнутых строках, прибавлено к достигнутым строкам в "
                 "недостигнутых столбцах; ",
                 step.NewZeros.size() == 1 ? "новый ноль — " : "новые нули — ", zeros, ".");
  }
  std::vector<TLineChange> rows, columns;
  LineChangesOf(path, rows, columns);
  // Prints magnitudes only, since the sentences around the lists give the direction: the columns
  // of a path fall and its rows rise. A cell in a row changed by +2 and a column changed by -5
  // falls by 3.
  const auto list = [](const std::vector<TLineChange>& lines, std::string_view noun) {
    std::string items;
    for (const TLineChange& line : lines)
      items += Join(items.empty() ? "" : ", ", noun, " ", std::to_string(line.Line), " на ",
                    NumberText(line.Change < 0 ? -line.Change : line.Change));
    return items;
  };
  if (!columns.empty()) text += Join(" Числа уменьшены: ", list(columns, "столбец"), ".");
  if (!rows.empty()) text += Join(" Числа увеличены: ", list(rows, "строка"), ".");
  if (!rows.empty() || !columns.empty())
    text += " Каждая клетка изменилась на прибавку своей строки минус убавку своего столбца; все числа остались "
            "не меньше 0.";
  return text;
}

// The text starts with a space because StepSentence appends it directly to the marking text.
std::string WindowAmountText(const TStep& step) {
  if (step.Amount == 0)
    return " Наименьшее непокрытое число — 0: сдвиг ничего не изменил бы, и следующая итерация "
           "повторила бы эту. Это застой.";
  std::string text = Join(" Сдвиг на ", NumberText(step.Amount), " — наименьшее непокрытое число");
  constexpr std::int64_t cap = 1'000'000;
  // Both tests are needed: a least number of exactly 1 000 000 is subtracted whole and does make a
  // new zero. With 2 500 000 the shift is 1 000 000, 1 500 000 remains in that cell, and the text
  // says that no zero appears.
  if (step.Amount == cap && step.LeastUncovered > cap)
    text += Join(", ограниченное ", NumberText(cap), " (само оно — ", NumberText(step.LeastUncovered),
                 "; нового нуля не будет)");
  return text + ".";
}

std::string CycleText(const TStep& cycle) {
  const std::string span = Join(std::to_string(cycle.Number), "–", std::to_string(cycle.LastRepeated));
  // A cycle of several iterations repeats the same zeros, lines and shifts; with Period 1 the one
  // iteration repeated is a shift by the full cap, so the text can name that amount outright.
  if (cycle.Period > 1)
    return Join("Итерации ", span, " повторили бы последние ", CountText(cycle.Period, "итерацию", "итерации", "итераций"),
                " с теми же нулями, линиями и сдвигами: цикл повторён сразу ещё ",
                CountText(cycle.Repeats, "раз", "раза", "раз"), ".");
  return Join("Итерации ", span, " отметили бы те же строки и столбцы и сдвинули бы на 1 000 000 каждая: сдвиг "
              "повторён сразу ещё ",
              CountText(cycle.Repeats, "раз", "раза", "раз"), ".");
}

// Lines and Adjustment share a branch because both begin with the same stars; an Adjustment then
// adds its marking and amount. Fields are read only for the kinds that set them, so a new kind
// needs its own case, or it falls through to the empty string.
std::string StepSentence(const TStepRecord& record, const TStep& step) {
  const int n = record.Order;
  const bool adjusted = step.Kind == TStepKind::Adjustment;
  switch (step.Kind) {
    case TStepKind::Lines:
    case TStepKind::Adjustment: {
      if (record.Method == TStepMethod::Classic)
        return Join(IndependentZerosText(step), " ", MarkingText(step), " ", LinesText(step, n), " ",
                    adjusted ? AdjustmentText(step) : FinishedText());
      std::string text = Join("Одиночные нули назначены: ", std::to_string(step.Stars), " из ", std::to_string(n), ".");
      // Free zeros are tested before completeness, as they mean that the single-zero rule is
      // stuck. An incomplete step with neither free zeros nor an adjustment is the last iteration
      // before the finish by paths.
      if (step.FreeZeros > 0) {
        text += " Свободные нули остались, но ни в одной строке и ни в одном столбце нет ровно одного: правилу "
                "одиночных нулей не из чего выбрать. Это застой.";
      } else if (step.Stars == n) {
        text += " Назначение полное: по одной * в каждой строке и каждом столбце.";
      } else if (!adjusted) {
        text += " Дальше расчёт завершается кратчайшими увеличивающими путями.";
      }
      if (adjusted) text += Join(" ", WindowMarkingText(step, n), WindowAmountText(step));
      return text;
    }
    case TStepKind::Cycle: return CycleText(step);
    case TStepKind::FreeStars: {
      if (step.NewStars.empty()) return "Нулей, в строке и столбце которых ещё нет *, не осталось.";
      std::string cells;
      for (const TGridCell& cell : step.NewStars) cells += Join(cells.empty() ? "" : ", ", CellText(cell.Row, cell.Column));
      return Join("Каждый ноль, в строке и столбце которого ещё нет *, получает * (столбцы слева направо): ", cells, ".");
    }
    case TStepKind::Path: {
      // PathStarsText takes pairs, so the cells are copied in their recorded order, which it
      // relies on to interleave the two lists.
      std::vector<std::pair<int, int>> newStars, oldStars;
      for (const TGridCell& cell : step.NewStars) newStars.emplace_back(cell.Row, cell.Column);
      for (const TGridCell& cell : step.OldStars) oldStars.emplace_back(cell.Row, cell.Column);
      return Join(PathStarsText(step.Number, newStars, oldStars), " ",
                  step.Shift == 0 ? std::string("Путь идёт только по нулям, числа не меняются.") : PathShiftText(step, n));
    }
    case TStepKind::Finish: {
      return Join("По одной * в каждой строке и каждом столбце: назначение на исходной матрице — ",
                  AnswerText(record), ". ", OptimaText(record.Optima));
    }
  }
  return {};
}

// Returns the end of a sentence, in lower case, for the caller to put its own beginning before.
// `iteration` is used only for WorkBudget.
std::string StallWords(TStall kind, int iteration) {
  switch (kind) {
    case TStall::CompetingZeros:
      return "свободные нули остались, но ни в одной строке и ни в одном столбце нет единственного свободного нуля, "
             "и правилу одиночных нулей не из чего выбрать.";
    case TStall::ZeroAmount:
      return "наименьшее непокрытое число равно 0: отмеченная строка содержит зачёркнутый ноль в неотмеченном "
             "столбце, сдвиг ничего не изменил бы, и итерация повторялась бы без конца.";
    case TStall::WorkBudget:
      // After "после" the noun is in the genitive, so the second and third forms coincide: 1 and
      // 21 take "итерации", 2 and 5 take "итераций".
      return Join("после ", CountText(iteration, "итерации", "итераций", "итераций"),
                  " назначение всё ещё неполное: сдвиги меняли бы матрицу и дальше, но слишком медленно.");
  }
  return {};
}
