/*
 * Writes a step-by-step account of a recorded solve, in Russian text with aligned tables. The
 * public function picks one of two printers by the record's method, and each walks the recorded
 * steps in order. Both draw their matrices through one table template, which takes the mark of a
 * cell from a function the caller passes. A step holds the numbers as they stood before its
 * change, so the numbers after it are read from the step that follows. Nothing is solved here and
 * the record is not changed.
 */
#include "TracePrinter.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CliText.h"
#include "StepText.h"
#include "SysUtils.h"

namespace {

// The columns `text` takes: its characters (UTF-8: the bytes that begin one).
std::size_t Columns(std::string_view text) {
  // A byte of the form 10xxxxxx continues a character and is not counted. The two bytes 0xD0 0x96
  // of a Cyrillic letter give one column: 0xD0 & 0xC0 is 0xC0, 0x96 & 0xC0 is 0x80.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
}

void PadLeft(std::string& line, std::string_view text, std::size_t width) {
  const std::size_t columns = Columns(text);
  // The test comes before the subtraction because both sizes are unsigned: a text wider than
  // `width` would wrap to a huge count of spaces. Such a text is appended whole.
  if (columns < width) line.append(width - columns, ' ');
  line += text;
}

void EndLine(std::ostream& out, std::string& line) {
  // On a line with nothing but spaces the search gives npos, and npos + 1 is 0, so the whole line
  // is erased. The buffer is cleared after writing so that the caller can build the next line in
  // it.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
  line.clear();
}

// Rows and columns count from 1 and index `marks` directly. A number past the end counts as
// unmarked, so an empty vector marks nothing.
bool Marked(const std::vector<bool>& marks, int i) {
  return static_cast<std::size_t>(i) < marks.size() && marks[static_cast<std::size_t>(i)];
}

// A matrix as a table: `mark(r, c)` after each number (' ' for none), "+" after the
// numbers of the rows and columns `lines` marks, `forbidden` on a forbidden cell.
template <typename MarkOf>
void PrintTable(std::ostream& out, const TTableau& t, const TLineMarks* lines, std::string_view forbidden, MarkOf mark) {
  const int n = t.Order;
  if (n < 1) return;
  // The width starts from the digits of the largest column number, so the headings fit even over
  // small numbers: order 12 with one-digit cells still gives width 2.
  std::size_t width = IntToStr(n).size();
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      if (!t.IsForbidden(r, c)) width = std::max(width, IntToStr(t.Value(r, c)).size());
  const std::size_t labelWidth = IntToStr(n).size();
  // The blank corner matches the start of a row below: the label, one place for "+" and one space.
  // After it a heading and a cell both take a space, `width` columns and one place for a mark,
  // which keeps the columns aligned.
  std::string line(labelWidth + 2, ' ');
  for (int c = 1; c <= n; ++c) {
    line += ' ';
    PadLeft(line, IntToStr(c), width);
    line += lines != nullptr && Marked(lines->Columns, c) ? '+' : ' ';
  }
  EndLine(out, line);
  for (int r = 1; r <= n; ++r) {
    PadLeft(line, IntToStr(r), labelWidth);
    line += lines != nullptr && Marked(lines->Rows, r) ? '+' : ' ';
    line += ' ';
    for (int c = 1; c <= n; ++c) {
      line += ' ';
      if (t.IsForbidden(r, c)) PadLeft(line, forbidden, width);
      else PadLeft(line, IntToStr(t.Value(r, c)), width);
      line += mark(r, c);
    }
    EndLine(out, line);
  }
}

// The window's table: the marks of `marks` on the numbers of `values`, shown on zeros only
// (right after an adjustment a crossed zero may have grown, and its mark no longer means
// anything).
void PrintWindowTable(std::ostream& out, std::string_view forbidden, const TTableau& values, const TTableau& marks,
                      const TLineMarks* lines) {
  PrintTable(out, values, lines, forbidden, [&](int r, int c) {
    const char m = marks.Mark(r, c);
    return values.Value(r, c) == 0 && (m == StarMark || m == CrossMark) ? m : ' ';
  });
}

void PrintWindowTable(std::ostream& out, std::string_view forbidden, const std::optional<TTableau>& t,
                      const TLineMarks* lines = nullptr) {
  if (t) PrintWindowTable(out, forbidden, *t, *t, lines);
}

// The matrix after step i: the next step's numbers.
const std::optional<TTableau>& After(const TStepRecord& record, std::size_t i) {
  // Static, because the function returns a reference and the empty value must outlive the call.
  // With three steps, i = 1 gives the matrix of step 2, and i = 2 gives this empty one.
  static const std::optional<TTableau> none;
  return i + 1 < record.Steps.size() ? record.Steps[i + 1].Matrix : none;
}

void PrintWindowTrace(std::ostream& out, const TStepRecord& record, std::string_view forbidden) {
  const int n = record.Order;
  out << "Обозначения: * — назначенный ноль, | — зачёркнутый ноль, "
         "+ у номера — отмеченная строка или столбец; линии проводятся через неотмеченные "
         "строки и отмеченные столбцы. Клетка (i, j) — строка i, столбец j.\n\n";
  if (record.Type == TProblemType::Maximum) {
    out << "Задача на максимум: каждое число заменено разностью наибольшего числа матрицы и его "
           "самого.\n";
  }
  out << "Приведение: из каждой строки вычтено её наименьшее число, затем из каждого столбца — "
         "его наименьшее.\n";
  PrintWindowTable(out, forbidden, record.Prepared, record.Prepared, nullptr);
  out << '\n';
  std::ostringstream finish;  // the finish's steps, told after the stall they resolved
  for (std::size_t i = 0; i < record.Steps.size(); ++i) {
    const TStep& step = record.Steps[i];
    switch (step.Kind) {
      case TStepKind::Lines:
      case TStepKind::Adjustment:
        out << "Итерация " << step.Number
            << ": одиночные нули строк и столбцов отмечены *, соперничающие с ними зачёркнуты |; "
               "назначено "
            << step.Stars << " из " << n << ".\n";
        PrintWindowTable(out, forbidden, step.Matrix);
        out << '\n';
        // A Lines step ends with its table of zeros. An Adjustment goes on to show the same matrix
        // again with its marked rows and columns, then the shift.
        if (step.Kind == TStepKind::Lines) break;
        out << "Итерация " << step.Number << ". " << WindowMarkingText(step, n) << "\nДо сдвига:\n";
        PrintWindowTable(out, forbidden, step.Matrix, &step.Marks);
        if (step.Amount == 0) {
          out << "Наименьшее непокрытое число — 0: сдвиг ничего не изменил бы, и итерация повторилась бы.\n\n";
          break;
        }
        out << "Сдвиг на " << IntToStr(step.Amount)
            << ": вычтено из отмеченных строк вне отмеченных столбцов, прибавлено на пересечениях "
               "неотмеченных строк с отмеченными столбцами.\n";
        // New numbers under this step's own marks, so the effect of the shift can be followed.
        // With a shift of 2, a 5 in a marked row and unmarked column becomes 3, and a crossed 0 in
        // an unmarked row and marked column becomes 2 and loses its cross.
        if (After(record, i) && step.Matrix) PrintWindowTable(out, forbidden, *After(record, i), *step.Matrix, &step.Marks);
        out << '\n';
        break;
      case TStepKind::Cycle: {
        // A Cycle tells of repeats of the step just before it and takes the amount, matrix and
        // marks from there, so it must never be the first step.
        const TStep& adjustment = record.Steps[i - 1];
        const std::string times = CountOf(static_cast<std::uint64_t>(step.Repeats), "раз", "раза", "раз");
        out << "Итерация " << step.LastRepeated << ": ";
        if (step.Period == 1) {
          out << "те же строки и столбцы отмечались бы снова, сдвиг на " << IntToStr(adjustment.Amount)
              << " повторён сразу ещё " << times << ".\n";
        } else {
          out << "последние " << CountOf(static_cast<std::uint64_t>(step.Period), "итерация", "итерации", "итераций")
              << " повторялись бы с теми же нулями, отметками и сдвигами; они повторены сразу ещё " << times << ".\n";
        }
        if (After(record, i) && adjustment.Matrix)
          PrintWindowTable(out, forbidden, *After(record, i), *adjustment.Matrix, &adjustment.Marks);
        out << '\n';
        break;
      }
      case TStepKind::FreeStars:
        // With no new stars nothing goes to `finish`, which may then still be empty when the
        // Finish step reads it.
        if (step.NewStars.empty()) break;
        finish << "Нули, в строке и столбце которых ещё не было *, получили * (столбцы слева направо):";
        for (std::size_t k = 0; k < step.NewStars.size(); ++k)
          finish << (k == 0 ? " " : ", ") << CellText(step.NewStars[k].Row, step.NewStars[k].Column);
        finish << ".\n";
        PrintWindowTable(finish, forbidden, step.Matrix);
        finish << '\n';
        break;
      case TStepKind::Path: {
        std::vector<std::pair<int, int>> newStars, oldStars;
        for (const TGridCell& cell : step.NewStars) newStars.emplace_back(cell.Row, cell.Column);
        for (const TGridCell& cell : step.OldStars) oldStars.emplace_back(cell.Row, cell.Column);
        finish << PathStarsText(step.Number, newStars, oldStars);
        if (step.Shift == 0) {
          finish << " Путь идёт только по нулям, числа не меняются.\n";
        } else {
          finish << ' ' << PathShiftText(step, n) << '\n';
        }
        // The path's table shows the numbers and stars of the following step, while the free stars
        // above are shown on their own step's matrix.
        PrintWindowTable(finish, forbidden, After(record, i));
        finish << '\n';
        break;
      }
      case TStepKind::Finish:
        // The text gathered in `finish` is written only here and only for a stalled record, so the
        // FreeStars and Path steps have to come before Finish.
        if (record.Stalled) {
          out << "Итерация " << record.StallIteration << ": застой — "
              << StallWords(record.StallKind, record.StallIteration) << '\n';
          out << "Застой разрешён кратчайшими увеличивающими путями: назначенные нули остаются, недостающие "
                 "назначения добавляются по одному вдоль путей, где нули без * чередуются с *, а матрица "
                 "сдвигается так, что все числа остаются неотрицательными и каждая * стоит на нуле.\n";
          const std::string steps = finish.str();
          // The gathered steps end with their own blank line. Without them a bare newline keeps
          // the gap before the closing lines.
          out << (steps.empty() ? "\n" : steps);
        }
        out << "Готово, итераций: " << record.Iterations << ". Назначено " << n
            << ": по одному * в каждой строке и каждом столбце.\n";
        PrintWindowTable(out, forbidden, record.Final, record.Final, nullptr);
        out << '\n';
        break;
    }
  }
}

// A matrix of the classic method: "*" on a chosen zero, "<" on the least uncovered number,
// "+" after the numbers of marked rows and columns; no marks without a step.
void PrintClassicTable(std::ostream& out, std::string_view forbidden, const std::optional<TTableau>& t,
                       const TStep* step) {
  if (!t) return;
  PrintTable(out, *t, step != nullptr ? &step->Marks : nullptr, forbidden, [step](int r, int c) {
    char mark = ' ';
    if (step != nullptr && step->StarColumn[static_cast<std::size_t>(r)] == c) mark = '*';
    // Tested after the star, so "<" wins if both fall on one cell, as a cell has room for one
    // mark. `Least` is read for an Adjustment only.
    if (step != nullptr && step->Kind == TStepKind::Adjustment && step->Least == TGridCell{r, c}) mark = '<';
    return mark;
  });
}

void PrintClassicTrace(std::ostream& out, const TStepRecord& record, std::string_view forbidden) {
  const int n = record.Order;
  out << ClassicMethodText() << "\n";
  out << "Обозначения: * — независимый ноль, + у номера — отмеченная строка или столбец, "
         "< — наименьшее непокрытое число; линии проводятся через неотмеченные строки и отмеченные "
         "столбцы. Клетка (i, j) — строка i, столбец j.\n\n";
  if (record.Type == TProblemType::Maximum) {
    out << "Задача на максимум: каждое число заменено разностью наибольшего числа матрицы, "
        << NumberText(record.Largest) << ", и его самого.\n";
  }
  const auto minima = [](const std::vector<TValue>& values) {
    std::string text;
    // Slot 0 is skipped because rows and columns count from 1: values 0, 3, 0, 2 give "3, 0, 2".
    for (std::size_t i = 1; i < values.size(); ++i) text += (text.empty() ? "" : ", ") + NumberText(values[i]);
    return text;
  };
  out << "Наименьшие числа строк: " << minima(record.RowMinima) << "; после их вычитания наименьшие числа столбцов: "
      << minima(record.ColumnMinima) << ".\nПриведённая матрица:\n";
  PrintClassicTable(out, forbidden, record.Prepared, nullptr);
  out << '\n';
  for (std::size_t i = 0; i < record.Steps.size(); ++i) {
    const TStep& step = record.Steps[i];
    // The closing lines come from the record itself after the loop, so the Finish step has nothing
    // to add here.
    if (step.Kind == TStepKind::Finish) break;
    out << "Итерация " << step.Number << ". " << IndependentZerosText(step) << '\n' << MarkingText(step) << '\n'
        << LinesText(step, n) << '\n';
    PrintClassicTable(out, forbidden, step.Matrix, &step);
    if (step.Kind == TStepKind::Adjustment) {
      out << AdjustmentText(step) << '\n';
      // The heading is written only when a following matrix exists, since the table call prints
      // nothing without one.
      if (After(record, i)) out << "После вычитания:\n";
      PrintClassicTable(out, forbidden, After(record, i), nullptr);
    } else {
      out << FinishedText() << '\n';
    }
    out << '\n';
  }
  out << "Назначение на исходной матрице: " << AnswerText(record) << ".\n" << OptimaText(record.Optima) << "\n\n";
}

}  // namespace

void PrintTrace(std::ostream& out, const TStepRecord& record, std::string_view forbidden) {
  // The two printers read different fields, such as the stall and iteration count for one and the
  // minima and optima for the other, so `Method` must agree with how the record was filled.
  if (record.Method == TStepMethod::Window) {
    PrintWindowTrace(out, record, forbidden);
  } else {
    PrintClassicTrace(out, record, forbidden);
  }
}
