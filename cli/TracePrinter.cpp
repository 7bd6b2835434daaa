#include "TracePrinter.h"

#include <algorithm>
#include <string>

#include "CliText.h"
#include "StepText.h"
#include "SysUtils.h"

namespace {

char Shown(char mark) { return mark == 0 || mark == BlankMark ? ' ' : mark; }

void PadLeft(std::string& line, const std::string& text, std::size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

void EndLine(std::ostream& out, std::string& line) {
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
  line.clear();
}

std::vector<int> StarColumns(const TTableauView& t) {
  std::vector<int> columns(static_cast<std::size_t>(t.Order) + 1, 0);
  for (int c = 1; c <= t.Order; ++c)
    for (int r = 1; r <= t.Order; ++r)
      if (t.At(c, r).Mark == StarMark) columns[static_cast<std::size_t>(r)] = c;
  return columns;
}

bool RowMarked(const TTableauView& t, int r) { return t.At(0, r).Mark == LineMark; }
bool ColumnMarked(const TTableauView& t, int c) { return t.At(c, 0).Mark == LineMark; }

// The table of PrintWorkMatrix with the Values `value(c, r)` in place of WorkMatrix's.
template <typename ValueOf>
void PrintTable(std::ostream& out, const TTableauView& t, const TForbidden& forbidden, ValueOf value) {
  const int n = t.Order;
  if (n < 1) return;
  std::size_t width = IntToStr(n).size();
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n; ++r)
      if (!forbidden(c, r)) width = std::max(width, IntToStr(value(c, r)).size());
  }
  const std::size_t labelWidth = IntToStr(n).size();

  std::string line(labelWidth + 2, ' ');
  for (int c = 1; c <= n; ++c) {
    line += ' ';
    PadLeft(line, IntToStr(c), width);
    line += Shown(t.At(c, 0).Mark);
  }
  EndLine(out, line);
  for (int r = 1; r <= n; ++r) {
    PadLeft(line, IntToStr(r), labelWidth);
    line += Shown(t.At(0, r).Mark);
    line += ' ';
    for (int c = 1; c <= n; ++c) {
      line += ' ';
      const TValue v = value(c, r);
      // A forbidden cell shows "-" whatever large number stands in for it.
      PadLeft(line, forbidden(c, r) ? std::string("-") : IntToStr(v), width);
      // Right after an adjustment a crossed zero may have grown to a positive number; its
      // old mark no longer means anything, so marks show on zeros only.
      line += v == 0 ? Shown(t.At(c, r).Mark) : ' ';
    }
    EndLine(out, line);
  }
}

int CountStars(const TTableauView& t) {
  int stars = 0;
  for (int c = 1; c <= t.Order; ++c) {
    for (int r = 1; r <= t.Order; ++r) stars += t.At(c, r).Mark == StarMark ? 1 : 0;
  }
  return stars;
}

}  // namespace

void PrintWorkMatrix(std::ostream& out, const TTableauView& t, const TForbidden& forbidden) {
  PrintTable(out, t, forbidden, [&t](int c, int r) { return t.At(c, r).Value; });
}

void TTracePrinter::Prepared() {
  out_ << "Обозначения: * — назначенный ноль, | — зачёркнутый ноль, "
          "+ у номера — отмеченная строка или столбец; линии проводятся через неотмеченные "
          "строки и отмеченные столбцы. Клетка (i, j) — строка i, столбец j.\n\n";
  if (type_ == TProblemType::Maximum) {
    out_ << "Задача на максимум: каждое число заменено разностью наибольшего числа матрицы и его "
            "самого.\n";
  }
  out_ << "Приведение: из каждой строки вычтено её наименьшее число, затем из каждого столбца — "
          "его наименьшее.\n";
  PrintWorkMatrix(out_, Tableau(), forbidden_);
  out_ << '\n';
}

void TTracePrinter::ZerosAssigned(int iteration) {
  const int n = Tableau().Order;
  before_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r)
      before_[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(r - 1)] =
          Tableau().At(c, r).Value;
  stars_ = StarColumns(Tableau());
  out_ << "Итерация " << iteration
       << ": одиночные нули строк и столбцов отмечены *, соперничающие с ними зачёркнуты |; "
          "назначено "
       << CountStars(Tableau()) << " из " << n << ".\n";
  PrintWorkMatrix(out_, Tableau(), forbidden_);
  out_ << '\n';
}

void TTracePrinter::MatrixAdjusted(int iteration, TValue amount) {
  lastAmount_ = amount;
  const int n = Tableau().Order;
  std::vector<int> firstRow, starRows, columns, coveredRows;
  std::vector<std::pair<int, int>> uncovered;
  for (int i = 1; i <= n; ++i) {
    if (RowMarked(Tableau(), i)) {
      (stars_[static_cast<std::size_t>(i)] == 0 ? firstRow : starRows).push_back(i);
    } else {
      coveredRows.push_back(i);
    }
    if (ColumnMarked(Tableau(), i)) columns.push_back(i);
  }
  auto before = [this, n](int c, int r) {
    return before_[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(r - 1)];
  };
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      if (RowMarked(Tableau(), r) && !ColumnMarked(Tableau(), c) && before(c, r) == 0) uncovered.emplace_back(r, c);
  out_ << "Итерация " << iteration << ". "
       << WindowMarkingText(firstRow, columns, starRows, coveredRows, n, uncovered) << "\nДо сдвига:\n";
  PrintTable(out_, Tableau(), forbidden_, before);
  if (amount == 0) {
    out_ << "Наименьшее непокрытое число — 0: сдвиг ничего не изменил бы, и итерация повторилась бы.\n\n";
    return;
  }
  out_ << "Сдвиг на " << IntToStr(amount)
       << ": вычтено из отмеченных строк вне отмеченных столбцов, прибавлено на пересечениях "
          "неотмеченных строк с отмеченными столбцами.\n";
  PrintWorkMatrix(out_, Tableau(), forbidden_);
  out_ << '\n';
}

void TTracePrinter::CyclesRepeated(int iteration, int period, std::int64_t count) {
  const std::string times = CountOf(static_cast<std::uint64_t>(count), "раз", "раза", "раз");
  out_ << "Итерация " << iteration << ": ";
  if (period == 1) {
    out_ << "те же строки и столбцы отмечались бы снова, сдвиг на " << IntToStr(lastAmount_)
         << " повторён сразу ещё " << times << ".\n";
  } else {
    out_ << "последние " << CountOf(static_cast<std::uint64_t>(period), "итерация", "итерации", "итераций")
         << " повторялись бы с теми же нулями, отметками и сдвигами; они повторены сразу ещё " << times
         << ".\n";
  }
  PrintWorkMatrix(out_, Tableau(), forbidden_);
  out_ << '\n';
}

void TTracePrinter::FreeZerosStarred() {
  KeepPathValues();
  const std::vector<int> now = StarColumns(Tableau());
  std::vector<std::string> cells;
  for (int c = 1; c <= Tableau().Order; ++c)
    for (int r = 1; r <= Tableau().Order; ++r)
      if (now[static_cast<std::size_t>(r)] == c && stars_[static_cast<std::size_t>(r)] != c) cells.push_back(CellText(r, c));
  if (cells.empty()) return;
  finish_ << "Нули, в строке и столбце которых ещё не было *, получили * (столбцы слева направо):";
  for (std::size_t i = 0; i < cells.size(); ++i) finish_ << (i == 0 ? " " : ", ") << cells[i];
  finish_ << ".\n";
  PrintWorkMatrix(finish_, Tableau(), forbidden_);
  finish_ << '\n';
}

void TTracePrinter::PathAugmented(const TAugmentingPath& path) {
  std::vector<std::pair<int, int>> newStars, oldStars;
  for (int i = 0; i < path.Length; ++i) {
    newStars.emplace_back(path.Row[i], path.Column[i]);
    if (i > 0) oldStars.emplace_back(path.Row[i - 1], path.Column[i]);
  }
  finish_ << PathStarsText(++paths_, newStars, oldStars);
  if (path.Shift == 0) {
    finish_ << " Путь идёт только по нулям, числа не меняются.\n";
  } else {
    // Which rows lost and which columns gained, from the numbers before the path.
    const TTableauView& t = Tableau();
    const int n = t.Order;
    std::vector<TLineChange> rows, columns;
    const bool changes = pathBefore_.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(n) &&
                         LineChanges(n, [&](int r, int c) {
                           return t.At(c, r).Value - pathBefore_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) +
                                                                  static_cast<std::size_t>(c - 1)];
                         }, rows, columns);
    finish_ << ' ' << (changes ? PathShiftText(path.Shift, rows, columns) : PathShiftText(path.Shift, {}, {})) << '\n';
  }
  KeepPathValues();
  PrintWorkMatrix(finish_, Tableau(), forbidden_);
  finish_ << '\n';
}

void TTracePrinter::StallResolved(TStall kind, int iteration) {
  out_ << "Итерация " << iteration << ": застой — " << StallWords(kind, iteration) << '\n';
  out_ << "Застой разрешён кратчайшими увеличивающими путями: назначенные нули остаются, недостающие "
          "назначения добавляются по одному вдоль путей, где нули без * чередуются с *, а матрица "
          "сдвигается так, что все числа остаются неотрицательными и каждая * стоит на нуле.\n";
  const std::string steps = finish_.str();
  out_ << (steps.empty() ? "\n" : steps);
  finish_.str("");
  paths_ = 0;
}

void TTracePrinter::Completed(int iterations) {
  out_ << "Готово, итераций: " << iterations << ". Назначено " << CountStars(Tableau())
       << ": по одному * в каждой строке и каждом столбце.\n";
  PrintWorkMatrix(out_, Tableau(), forbidden_);
  out_ << '\n';
}

namespace {

// A matrix of the classic method as a table: marks after the numbers ("*" on a chosen zero,
// "<" on the least uncovered number), "+" after the numbers of marked rows and columns.
void PrintClassicTable(std::ostream& out, const TSquareMatrix& m, const TClassicIteration* step) {
  const int n = m.Order;
  if (n < 1) return;
  std::size_t width = IntToStr(n).size();
  for (const TValue value : m.Values) width = std::max(width, IntToStr(value).size());
  const std::size_t labelWidth = IntToStr(n).size();
  const auto marked = [](const std::vector<bool>& marks, int i) { return marks[static_cast<std::size_t>(i)]; };
  std::string line(labelWidth + 2, ' ');
  for (int c = 0; c < n; ++c) {
    line += ' ';
    PadLeft(line, IntToStr(c + 1), width);
    line += step != nullptr && marked(step->MarkedColumns, c) ? '+' : ' ';
  }
  EndLine(out, line);
  for (int r = 0; r < n; ++r) {
    PadLeft(line, IntToStr(r + 1), labelWidth);
    line += step != nullptr && marked(step->MarkedRows, r) ? '+' : ' ';
    line += ' ';
    for (int c = 0; c < n; ++c) {
      line += ' ';
      // A forbidden cell has no number: "-", as the window's method's trace shows it.
      PadLeft(line, m.IsForbidden(r, c) ? std::string("-") : IntToStr(m.At(r, c)), width);
      char mark = ' ';
      if (step != nullptr && step->ZeroOfRow[static_cast<std::size_t>(r)] == c) mark = '*';
      if (step != nullptr && step->Adjusted && step->LeastRow == r && step->LeastColumn == c) mark = '<';
      line += mark;
    }
    EndLine(out, line);
  }
}

}  // namespace

void PrintClassicTrace(std::ostream& out, const TClassicSolution& s) {
  const int n = s.Order;
  out << ClassicMethodText() << "\n";
  out << "Обозначения: * — независимый ноль, + у номера — отмеченная строка или столбец, "
         "< — наименьшее непокрытое число; линии проводятся через неотмеченные строки и отмеченные "
         "столбцы. Клетка (i, j) — строка i, столбец j.\n\n";
  if (s.Type == TProblemType::Maximum) {
    out << "Задача на максимум: каждое число заменено разностью наибольшего числа матрицы, "
        << NumberText(s.Largest) << ", и его самого.\n";
  }
  const auto minima = [](const std::vector<TValue>& values) {
    std::string text;
    for (const TValue value : values) text += (text.empty() ? "" : ", ") + NumberText(value);
    return text;
  };
  out << "Наименьшие числа строк: " << minima(s.RowMinima) << "; после их вычитания наименьшие числа столбцов: "
      << minima(s.ColumnMinima) << ".\nПриведённая матрица:\n";
  PrintClassicTable(out, s.Reduced, nullptr);
  out << '\n';
  for (std::size_t i = 0; i < s.Iterations.size(); ++i) {
    const TClassicIteration& step = s.Iterations[i];
    out << "Итерация " << i + 1 << ". " << IndependentZerosText(step) << '\n' << MarkingText(step) << '\n'
        << LinesText(step, n) << '\n';
    // Past the numbers the solution keeps, the iterations are told in words only.
    PrintClassicTable(out, i + 1 == s.Iterations.size() ? s.Final : step.Matrix, &step);
    if (step.Adjusted) {
      out << AdjustmentText(step) << '\n';
      const TSquareMatrix& next = i + 2 == s.Iterations.size() ? s.Final : s.Iterations[i + 1].Matrix;
      if (next.Order == n) out << "После вычитания:\n";
      PrintClassicTable(out, next, nullptr);
    } else {
      out << FinishedText() << '\n';
    }
    out << '\n';
  }
  out << "Назначение на исходной матрице: " << AnswerText(s) << ".\n"
      << OptimaText(CountOptimalAssignments(s, OptimaCountLimit)) << "\n\n";
}

void TTracePrinter::KeepPathValues() {
  const TTableauView& t = Tableau();
  const int n = t.Order;
  pathBefore_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      pathBefore_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c - 1)] =
          t.At(c, r).Value;
}
