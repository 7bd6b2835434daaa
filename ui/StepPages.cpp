/*
 * Lays out a solve's record as a list of pages and rebuilds on demand the tables the record did
 * not keep. The constructor walks the record once and gives each page its title, sentence, lines,
 * rings and row and column changes, plus a pointer to a recorded table or null. For a null
 * pointer, Table starts from the nearest earlier page that has a table and applies After page by
 * page until it reaches the one asked for. A page's changes therefore serve twice, as what is
 * drawn on it and as the way to the next page's table, and have to match the record exactly.
 */
#include "StepPages.h"

#include <algorithm>

#include "StepText.h"

namespace {

// Lines through the unmarked rows and the marked columns, as both methods draw them.
void DrawMarks(TStepPage& page, const TLineMarks& marks, int n) {
  // Without marked rows the page keeps its arrays empty, which stands for no lines at all.
  if (marks.Rows.empty()) return;
  page.RowMarks = marks.Rows;
  page.ColumnMarks = marks.Columns;
  page.RowLines.assign(static_cast<std::size_t>(n) + 1, false);
  page.ColumnLines.assign(static_cast<std::size_t>(n) + 1, false);
  for (int i = 1; i <= n; ++i) {
    page.RowLines[static_cast<std::size_t>(i)] = marks.RowLine(i);
    page.ColumnLines[static_cast<std::size_t>(i)] = marks.ColumnLine(i);
  }
}

// The classic adjustment by `amount` on the lines drawn: it falls in every row under no
// line and rises in every column under one, so a cell under no line falls by it, a cell
// under two rises by it and a cell under one keeps its number.
void LineAdjustment(TStepPage& page, TValue amount, int n) {
  // Reads the lines, so RowLines and ColumnLines must be filled before this is called.
  page.RowChange.assign(static_cast<std::size_t>(n) + 1, 0);
  page.ColumnChange.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    // With an amount of 3, a cell under no line changes by -3 + 0 = -3, one under a column line
    // only by -3 + 3 = 0, one under a row line only by 0 + 0 = 0, and one under both by 0 + 3 = 3.
    if (!page.RowLines[static_cast<std::size_t>(i)]) page.RowChange[static_cast<std::size_t>(i)] = -amount;
    if (page.ColumnLines[static_cast<std::size_t>(i)]) page.ColumnChange[static_cast<std::size_t>(i)] = amount;
  }
}

// Adds up the listed changes by line, so a line listed several times gets the sum; `times`
// multiplies each entry, so a change of -2 taken 3 times adds -6.
void StatedChanges(TStepPage& page, const std::vector<TLineChange>& rows, const std::vector<TLineChange>& columns,
                   int n, std::int64_t times = 1) {
  // With nothing stated the arrays stay empty, which TStepPage::Change reads as 0 for every cell.
  if (rows.empty() && columns.empty()) return;
  page.RowChange.assign(static_cast<std::size_t>(n) + 1, 0);
  page.ColumnChange.assign(static_cast<std::size_t>(n) + 1, 0);
  for (const TLineChange& c : rows) page.RowChange[static_cast<std::size_t>(c.Line)] += c.Change * times;
  for (const TLineChange& c : columns) page.ColumnChange[static_cast<std::size_t>(c.Line)] += c.Change * times;
}

// The same for one step of the record, whose changes LineChangesOf puts into the two lists.
void StepChanges(TStepPage& page, const TStep& step, int n, std::int64_t times = 1) {
  std::vector<TLineChange> rows, columns;
  LineChangesOf(step, rows, columns);
  StatedChanges(page, rows, columns, n, times);
}

// The first cell of a row (or a column) holding its least number, forbidden cells skipped.
TGridCell LeastOfRow(const TTableau& t, int row) {
  // Row 0 means that nothing has been found yet. It is also the result when the whole row is
  // forbidden, so callers test Row > 0 before ringing the cell. The strict comparison keeps the
  // first of equal numbers.
  TGridCell least;
  for (int c = 1; c <= t.Order; ++c)
    if (!t.IsForbidden(row, c) && (least.Row == 0 || t.Value(row, c) < t.Value(row, least.Column))) least = {row, c};
  return least;
}
TGridCell LeastOfColumn(const TTableau& t, int column) {
  TGridCell least;
  for (int r = 1; r <= t.Order; ++r)
    if (!t.IsForbidden(r, column) && (least.Row == 0 || t.Value(r, column) < t.Value(least.Row, column)))
      least = {r, column};
  return least;
}

// Lists the values from index 1, as lines are counted from 1: {0, 2, 5} gives the title followed
// by " 2, 5.".
std::string Minima(const char* title, const std::vector<TValue>& values) {
  std::string text = title;
  for (std::size_t i = 1; i < values.size(); ++i) text += (i > 1 ? ", " : " ") + NumberText(values[i]);
  return text + ".";
}

// The part of PathShiftText that tells adjustment `k` (from 1): from " k) " to the next
// numbered part or to the sentence about the changes; the text before the first part goes
// with the first.
std::string PathPart(const std::string& text, int k, int count) {
  // Finds where numbered part `i` starts. The leading space belongs to the pattern: without it the
  // search for "1)" would also match the end of "11)".
  const auto mark = [&text](int i) {
    std::string part(1, ' ');
    part += std::to_string(i);
    part += ") Достигнут";
    return text.find(part);
  };
  std::size_t from = k == 1 ? 0 : mark(k);
  std::size_t to = k < count ? mark(k + 1) : std::string::npos;
  if (to == std::string::npos) {
    // npos is the largest size_t, so std::min picks whichever sentence is present, and gives npos
    // only when neither is; the part then runs to the end of the text.
    to = std::min(text.find(" Числа уменьшены"), text.find(" Числа увеличены"));
    if (to == std::string::npos) to = text.size();
  }
  // When the numbered part is not found, or would begin after its end, the whole text is shown
  // rather than a wrong piece of it.
  if (from == std::string::npos || from > to) return text;
  if (from < text.size() && text[from] == ' ') ++from;
  return text.substr(from, to - from);
}

// The part of PathShiftText about the numbers changed, or nothing.
std::string PathChanges(const std::string& text) {
  // The same search for the closing sentence; the + 1 below drops the space the pattern starts
  // with.
  const std::size_t from = std::min(text.find(" Числа уменьшены"), text.find(" Числа увеличены"));
  return from == std::string::npos ? std::string() : text.substr(from + 1);
}

}  // namespace

namespace {

TStepPage MakePage(TPageKind kind, std::string title, int step = -1) {
  TStepPage page;
  page.Kind = kind;
  page.Title = std::move(title);
  page.Step = step;
  return page;
}

}  // namespace

TStepPages::TStepPages(std::shared_ptr<const TStepRecord> record) : record_(std::move(record)) {
  // Read through record_, because the parameter has been moved from by now. The table pointers
  // given to Add point into this record, which record_ keeps alive as long as the pages.
  const TStepRecord& r = *record_;
  const int n = r.Order;
  if (!r.Feasible) {
    // The lines that show it: no assignment avoids the forbidden cells.
    TStepPage page = MakePage(TPageKind::NoAssignment, "Назначения нет");
    page.RowLines.assign(static_cast<std::size_t>(n) + 1, false);
    page.ColumnLines.assign(static_cast<std::size_t>(n) + 1, false);
    std::vector<int> lines;
    for (const int line : r.Hall.Lines) {
      (r.Hall.OfRows ? page.RowLines : page.ColumnLines)[static_cast<std::size_t>(line) + 1] = true;
      lines.push_back(line + 1);
    }
    page.Sentence = std::string(r.Hall.OfRows ? "Строкам " : "Столбцам ") + ListText(lines) +
                    " разрешено меньше клеток, чем их самих: назначения, обходящего запрещённые клетки, нет.";
    Add(std::move(page), &r.Entered);
    // An infeasible problem has this one page and no reduction or step pages.
    return;
  }
  // The reductions start from the converted matrix when there is one; the page before them shows
  // the entered numbers.
  const TTableau& start = r.Converted ? *r.Converted : r.Entered;
  if (r.Converted) {
    TStepPage page = MakePage(TPageKind::Entered, "Переход к задаче на минимум");
    page.Sentence = "Задача на максимум сводится к задаче на минимум: каждое число заменено разностью наибольшего "
                    "числа матрицы, " + NumberText(r.Largest) + ", и самого числа.";
    Add(std::move(page), &r.Entered);
  }
  {
    TStepPage page = MakePage(TPageKind::RowMinima, std::string(RowReductionTitle));
    page.RowChange.assign(static_cast<std::size_t>(n) + 1, 0);
    // Filled with zeros although no column changes here, because Change adds both arrays once
    // RowChange is not empty.
    page.ColumnChange.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
      // A minimum of 4 becomes a change of -4, so After turns this page's table into the
      // row-reduced one.
      page.RowChange[static_cast<std::size_t>(i)] = -r.RowMinima[static_cast<std::size_t>(i)];
      if (const TGridCell least = LeastOfRow(start, i); least.Row > 0) page.Ringed.push_back(least);
    }
    page.Sentence = Minima("Наименьшие числа строк, вычтенные из строк:", r.RowMinima);
    Add(std::move(page), &start);
  }
  {
    TStepPage page = MakePage(TPageKind::ColumnMinima, std::string(ColumnReductionTitle));
    page.RowChange.assign(static_cast<std::size_t>(n) + 1, 0);
    page.ColumnChange.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
      page.ColumnChange[static_cast<std::size_t>(i)] = -r.ColumnMinima[static_cast<std::size_t>(i)];
      // Searched in the table after the row reduction, since that is what the column minima were
      // taken from and what this page shows.
      if (const TGridCell least = LeastOfColumn(r.AfterRows, i); least.Row > 0) page.Ringed.push_back(least);
    }
    page.Sentence = Minima("Наименьшие числа столбцов после этого, вычтенные из столбцов:", r.ColumnMinima);
    Add(std::move(page), &r.AfterRows);
  }
  for (std::size_t s = 0; s < r.Steps.size(); ++s) {
    const TStep& step = r.Steps[s];
    // Null when the record kept no matrix for the step; Table then derives it from the page
    // before.
    const TTableau* table = step.Kind == TStepKind::Finish ? &r.Final : step.Matrix ? &*step.Matrix : nullptr;
    if (step.Kind == TStepKind::Path) {
      const std::vector<TPathAdjustment> adjustments = PathAdjustments(step, n);
      const std::string shift = step.Shift == 0 ? std::string() : PathShiftText(step, n);
      const int count = static_cast<int>(adjustments.size());
      // One path gives a page for each of its adjustments and then one for the swap of stars, all
      // pointing to the same step `s`.
      for (int a = 0; a < count; ++a) {
        const TPathAdjustment& adjustment = adjustments[static_cast<std::size_t>(a)];
        // "Путь 2: вычитаем 3", or with the adjustment's number when there are several.
        TStepPage page = MakePage(TPageKind::PathAdjustment,
                                  "Путь " + std::to_string(step.Number) +
                                      (count > 1 ? ", шаг " + std::to_string(a + 1) : std::string()) +
                                      ": вычитаем " + NumberText(adjustment.Subtracted),
                                  static_cast<int>(s));
        page.Sentence = PathPart(shift, a + 1, count);
        page.Adjustment = a;
        // The lines: the rows reached and the columns not reached.
        page.RowLines.assign(static_cast<std::size_t>(n) + 1, false);
        page.ColumnLines.assign(static_cast<std::size_t>(n) + 1, false);
        for (const int row : adjustment.LineRows) page.RowLines[static_cast<std::size_t>(row)] = true;
        for (const int column : adjustment.LineColumns) page.ColumnLines[static_cast<std::size_t>(column)] = true;
        page.Ringed.push_back(adjustment.Least);
        // Has to come after the lines are filled in, as the changes are worked out from them.
        LineAdjustment(page, adjustment.Subtracted, n);
        // Only the path's first page may use the recorded table, which shows the state before the
        // path. Later adjustments start from numbers already changed, so they pass null and are
        // derived.
        Add(std::move(page), a == 0 ? table : nullptr);
      }
      TStepPage page = MakePage(TPageKind::PathSwap, StepTitle(r, step), static_cast<int>(s));
      page.Ringed = step.NewStars;
      std::vector<std::pair<int, int>> added, removed;
      for (const TGridCell& c : step.NewStars) added.emplace_back(c.Row, c.Column);
      for (const TGridCell& c : step.OldStars) removed.emplace_back(c.Row, c.Column);
      page.Sentence = PathStarsText(step.Number, added, removed);
      if (step.Shift == 0) {
        page.Sentence += " Путь идёт только по нулям, числа не меняются.";
      } else if (const std::string changes = PathChanges(shift); !changes.empty()) {
        page.Sentence += " " + changes;
      }
      // Without adjustments the swap is the path's first page and takes the recorded table itself.
      Add(std::move(page), count == 0 ? table : nullptr);
      continue;
    }
    TStepPage page = MakePage(TPageKind::Step, StepTitle(r, step), static_cast<int>(s));
    page.Sentence = StepSentence(r, step);
    if (step.Kind == TStepKind::Lines || step.Kind == TStepKind::Adjustment) DrawMarks(page, step.Marks, n);
    if (step.Kind == TStepKind::Adjustment) {
      if (step.Least.Row > 0) page.Ringed.push_back(step.Least);
      StepChanges(page, step, n);
    } else if (step.Kind == TStepKind::FreeStars) {
      page.Ringed = step.NewStars;
    } else if (step.Kind == TStepKind::Cycle) {
      // The repeated iterations' changes, each taken Repeats more times.
      std::vector<TLineChange> rows, columns;
      int found = 0;
      // Walks back from the step before this one until Period adjustments are collected, passing
      // over steps of other kinds. With Period 2 and Repeats 5, the changes of the two latest
      // adjustments are added up and taken 5 times.
      for (std::size_t k = s; k-- > 0 && found < step.Period;)
        if (r.Steps[k].Kind == TStepKind::Adjustment) {
          ++found;
          std::vector<TLineChange> kr, kc;
          LineChangesOf(r.Steps[k], kr, kc);
          rows.insert(rows.end(), kr.begin(), kr.end());
          columns.insert(columns.end(), kc.begin(), kc.end());
        }
      StatedChanges(page, rows, columns, n, step.Repeats);
    }
    Add(std::move(page), table);
  }
}

// Grows the three vectors together, so that one index means the same page in each. `table` is not
// owned.
void TStepPages::Add(TStepPage page, const TTableau* table) {
  pages_.push_back(std::move(page));
  tables_.push_back(table);
  made_.emplace_back();
}

constexpr int kCheckpoint = 32;

// The table at hand for page `i`, from the record or derived earlier, or null when it has to be
// made.
const TTableau* TStepPages::Kept(int i) const {
  if (const TTableau* own = tables_[static_cast<std::size_t>(i)]) return own;
  return made_[static_cast<std::size_t>(i)].get();
}

// A reference to a derived table lasts only until another table is derived, unless its page number
// is a multiple of kCheckpoint, because the table asked for last is then dropped. Although const,
// the method changes made_ and lastAsked_.
const TTableau& TStepPages::Table(int i) const {
  if (const TTableau* kept = Kept(i)) return *kept;
  int from = i - 1;
  while (!Kept(from)) --from;  // the first page always has the record's table
  TTableau table = After(from);
  for (int k = from + 1; k < i; ++k) {
    // Stored before After(k) is called, because After asks Table(k) for it and must find it there;
    // it is dropped again below unless k is a checkpoint. With a recorded table on page 0 only,
    // asking for page 40 passes through 1 to 39, keeps 32 and 40, and a later request for 39
    // starts from 32.
    made_[static_cast<std::size_t>(k)] = std::make_unique<TTableau>(std::move(table));
    table = After(k);
    if (k % kCheckpoint != 0) made_[static_cast<std::size_t>(k)].reset();
  }
  // Dropped only now, as it may have been the table this one was made from.
  if (lastAsked_ >= 0 && lastAsked_ % kCheckpoint != 0) made_[static_cast<std::size_t>(lastAsked_)].reset();
  lastAsked_ = i;
  made_[static_cast<std::size_t>(i)] = std::make_unique<TTableau>(std::move(table));
  return *made_[static_cast<std::size_t>(i)];
}

TTableau TStepPages::After(int i) const {
  const TStepPage& page = Page(i);
  // A copy, so the changes below leave the kept table of page `i` untouched.
  TTableau t = Table(i);
  const int n = t.Order;
  if (!page.RowChange.empty())
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c)
        if (!t.IsForbidden(r, c)) t.Values[t.Index(r, c)] += page.Change(r, c);
  const TStep* step = page.Step >= 0 ? &record_->Steps[static_cast<std::size_t>(page.Step)] : nullptr;
  if (page.Kind == TPageKind::PathSwap) {
    // Old stars go first, so a cell present in both lists ends up starred.
    for (const TGridCell& c : step->OldStars) t.Marks[t.Index(c.Row, c.Column)] = BlankMark;
    for (const TGridCell& c : step->NewStars) t.Marks[t.Index(c.Row, c.Column)] = StarMark;
  }
  // A cell no longer 0 keeps no mark; a new zero gets none (the record does not say
  // which zeros the method crossed on a table it did not keep).
  for (std::size_t k = 0; k < t.Values.size(); ++k)
    if (t.Values[k] != 0) t.Marks[k] = BlankMark;
  // The next step's stars, when the record gives them by row.
  if (i + 1 < Count()) {
    const TStepPage& next = Page(i + 1);
    if (next.Kind == TPageKind::Step) {
      const TStep& s = record_->Steps[static_cast<std::size_t>(next.Step)];
      if (!s.StarColumn.empty()) {
        // The recorded stars replace all the present ones, which is why the old ones are cleared
        // first. StarColumn holds a column for each row from 1, and a value of 0 leaves the row
        // without a star.
        std::replace(t.Marks.begin(), t.Marks.end(), StarMark, BlankMark);
        for (int r = 1; r <= n && r < static_cast<int>(s.StarColumn.size()); ++r)
          if (const int c = s.StarColumn[static_cast<std::size_t>(r)]; c > 0) t.Marks[t.Index(r, c)] = StarMark;
      }
    }
  }
  return t;
}
