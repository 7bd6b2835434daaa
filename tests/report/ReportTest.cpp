// The record of a calculation and the HTML document drawn from it: the record tells what
// the unwatched calculation does and leaves the solver as it was; the document stays
// self-contained, escapes what it quotes, and stays small for large or slow calculations.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "BudgetCase.h"
#include "RecordInput.h"
#include "StepText.h"
#include "classic_method.h"
#include "HtmlReport.h"
#include "matrices.h"
#include "method.h"

namespace {

using TRows = std::vector<std::vector<std::int32_t>>;

TCalculationInput Input(const TRows& rows, TProblemType type) {
  TCalculationInput input;
  input.Type = type;
  input.Order = static_cast<int>(rows.size());
  for (const auto& row : rows) input.Entries.insert(input.Entries.end(), row.begin(), row.end());
  return input;
}

// The unwatched calculation of the window, from the same numbers.
std::int64_t Unwatched(const TRows& rows, TProblemType type) {
  const int n = static_cast<int>(rows.size());
  MatrixBound = n + 1;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) WorkMatrix[c][r].Value = CostMatrix[c][r] = rows[r - 1][c - 1];
  return Calculate(type);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The worked example: one adjustment by 1 through row 1 and column 1, then complete.
TEST(Record, WorkedExampleStepByStep) {
  const TStepRecord record = RecordCalculation(Input({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, TProblemType::Minimum));
  EXPECT_EQ(record.RowMinima, (std::vector<TValue>{0, 1, 2, 3}));
  EXPECT_EQ(record.ColumnMinima, (std::vector<TValue>{0, 0, 1, 2}));
  EXPECT_EQ(record.Prepared.Values, (std::vector<TValue>{0, 0, 0, 0, 1, 2, 0, 2, 4}));
  ASSERT_EQ(record.Steps.size(), 3u);
  const TStep& first = record.Steps[0];
  ASSERT_EQ(first.Kind, TStepKind::Adjustment);
  ASSERT_TRUE(first.Matrix && record.Steps[1].Matrix);
  // Stars at (1, 2) and (2, 1), crosses on the other zeros of column 1 and row 1.
  EXPECT_EQ(first.Matrix->Marks, std::string("|*|") + "*  " + "|  ");
  EXPECT_EQ(first.Stars, 2);
  EXPECT_EQ(first.Amount, 1);
  EXPECT_EQ(first.Least, (TGridCell{2, 2}));
  EXPECT_EQ(first.Marks.Rows, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(first.Marks.Columns, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(record.Steps[1].Matrix->Values, (std::vector<TValue>{1, 0, 0, 0, 0, 1, 0, 1, 3}));
  EXPECT_EQ(record.Steps[1].Kind, TStepKind::Lines);
  EXPECT_EQ(record.Steps[1].Stars, 3);
  EXPECT_EQ(record.Steps[2].Kind, TStepKind::Finish);
  EXPECT_FALSE(record.Stalled);
  EXPECT_EQ(record.Total, 10);
  EXPECT_EQ(record.Final.Marks, std::string(" |*") + "|* " + "*  ");
  EXPECT_TRUE(record.Unique());
  EXPECT_EQ(record.Optima, 1);
}

// Each kind of stall is recorded with the steps of its finish.
TEST(Record, StallsWithTheirFinish) {
  struct TCase {
    TRows Rows;
    TProblemType Type;
    TStall Kind;
  };
  const TCase cases[] = {
      {{{1, 1, 5}, {1, 1, 5}, {5, 5, 1}}, TProblemType::Minimum, TStall::CompetingZeros},
      {{{0, 1, 1, 1}, {0, 0, 1, 5}, {4, 3, 4, 5}, {5, 4, 3, 3}}, TProblemType::Minimum, TStall::ZeroAmount},
  };
  for (const TCase& test : cases) {
    const TStepRecord record = RecordCalculation(Input(test.Rows, test.Type));
    ASSERT_TRUE(record.Stalled);
    EXPECT_EQ(record.StallKind, test.Kind);
    const std::vector<const TStep*> iterations = IterationSteps(record);
    EXPECT_EQ(record.StallIteration, iterations.back()->Number);
    int stars = iterations.back()->Stars;
    for (std::size_t i = 0; i < record.Steps.size(); ++i) {
      const TStep& step = record.Steps[i];
      if (step.Kind == TStepKind::FreeStars) stars += static_cast<int>(step.NewStars.size());
      if (step.Kind != TStepKind::Path) continue;
      ASSERT_TRUE(step.Matrix && record.Steps[i + 1].Matrix);
      EXPECT_EQ(step.OldStars.size() + 1, step.NewStars.size());
      ++stars;
    }
    EXPECT_EQ(stars, record.Order) << "every missing star comes from a free zero or a path";
    EXPECT_EQ(record.Final.Values, record.Steps.back().Matrix->Values);
  }
}

// On random matrices of every kind the record ends where the unwatched calculation ends,
// its reduction leads to the matrix the solver starts from, and its potentials prove the
// total; the solver's state is what it was before.
TEST(Record, AgreesWithTheUnwatchedCalculation) {
  std::mt19937_64 random(8);
  const std::int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  for (int order = 0; order <= 8; ++order)
    for (int sample = 0; sample < 30; ++sample)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        TRows rows(static_cast<std::size_t>(order), std::vector<std::int32_t>(static_cast<std::size_t>(order)));
        for (auto& row : rows)
          for (auto& value : row)
            value = sample % 3 == 0   ? static_cast<std::int32_t>(random() % 4)
                    : sample % 3 == 1 ? static_cast<std::int32_t>(random() % 100) - 50
                                      : extremes[random() % 7];
        SCOPED_TRACE(testing::PrintToString(rows));
        const std::int64_t total = Unwatched(rows, type);
        std::vector<TCell> before(&WorkMatrix[0][0], &WorkMatrix[0][0] + MatrixSize * MatrixSize);
        const TStepRecord record = RecordCalculation(Input(rows, type));
        ASSERT_EQ(MatrixBound, order + 1);
        for (std::size_t i = 0; i < before.size(); ++i) {
          const TCell& cell = (&WorkMatrix[0][0])[i];
          ASSERT_TRUE(cell.Value == before[i].Value && cell.Mark == before[i].Mark) << "cell " << i;
        }
        ASSERT_EQ(record.Total, total);
        for (int c = 1; c <= order; ++c)
          for (int r = 1; r <= order; ++r) {
            ASSERT_EQ(record.Final.Value(r, c), WorkMatrix[c][r].Value);
            ASSERT_EQ(record.Final.Star(r, c), WorkMatrix[c][r].Mark == StarMark);
            ASSERT_EQ(record.Prepared.Value(r, c),
                      record.AfterRows.Value(r, c) - record.ColumnMinima[static_cast<std::size_t>(c)]);
            const TValue entry = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            const TValue potentials = record.RowPotentials[static_cast<std::size_t>(r)] +
                                      record.ColumnPotentials[static_cast<std::size_t>(c)];
            ASSERT_EQ(record.Final.Value(r, c), type == TProblemType::Minimum ? entry - potentials : potentials - entry);
          }
        if (!record.Unique()) {
          std::int64_t other = 0;
          for (int r = 1; r <= order; ++r)
            other += rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(record.Alternative[static_cast<std::size_t>(r)] - 1)];
          ASSERT_EQ(other, total);
        }
      }
}

// Whatever the matrix, the document fetches nothing and quotes its source escaped.
TEST(Report, SelfContainedAndEscaped) {
  const TRows matrices[] = {{{1, 2, 3}, {2, 4, 6}, {3, 6, 9}},
                            {{1, 1, 5}, {1, 1, 5}, {5, 5, 1}},
                            {{0, 1, 1, 1}, {0, 0, 1, 5}, {4, 3, 4, 5}, {5, 4, 3, 3}},
                            {{60000000, 40000000, 160000000}, {180000000, 40000000, 20000000}, {160000000, 80000000, 0}},
                            {}};
  for (const TRows& rows : matrices)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      TCalculationInput input = Input(rows, type);
      input.Source = "<script src=\"http://example.com/x.js\"></script>&'.txt";
      std::string html = RenderHtmlReport(RecordCalculation(input));
      const std::string quoted = "«&lt;script src=&quot;http://example.com/x.js&quot;&gt;&lt;/script&gt;&amp;&#39;.txt»";
      const std::size_t at = html.find(quoted);
      ASSERT_NE(at, std::string::npos);
      html.erase(at, quoted.size());
      for (const char* fetch :
           {"<script", "http:", "https:", "src=", "url(", "@import", "<link", "<img", "<iframe", "<object"})
        EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
      // Links only within the document: the contents' anchors, each to a section there.
      for (std::size_t at = html.find("href="); at != std::string::npos; at = html.find("href=", at + 1)) {
        ASSERT_EQ(html.compare(at, 7, "href=\"#"), 0) << html.substr(at, 40);
        const std::string id = html.substr(at + 7, html.find('"', at + 7) - at - 7);
        EXPECT_NE(html.find("<section id=\"" + id + "\""), std::string::npos) << id;
      }
      EXPECT_NE(html.find("<p class=\"total\">Результат: " + std::to_string(Unwatched(rows, type)) + "</p>"),
                std::string::npos);
    }
}

TEST(Report, EscapeHtml) {
  EXPECT_EQ(EscapeHtml(""), "");
  EXPECT_EQ(EscapeHtml("Матрица «А» 1<2 & 3>2 \"x\" 'y'"),
            "Матрица «А» 1&lt;2 &amp; 3&gt;2 &quot;x&quot; &#39;y&#39;");
}

// Every iteration gets its tableaux up to the drawn order; above it the iterations are
// lines, and only the first and the final tableaux are drawn beside the entered matrix.
TEST(Report, TableauxUpToTheDrawnOrderLinesAbove) {
  for (const int order : {DrawnOrderLimit, DrawnOrderLimit + 1}) {
    // The products of row and column numbers, like the worked example: several adjustments.
    TRows rows(static_cast<std::size_t>(order), std::vector<std::int32_t>(static_cast<std::size_t>(order)));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows.size(); ++c) rows[r][c] = static_cast<std::int32_t>((r + 1) * (c + 1));
    const TStepRecord record = RecordCalculation(Input(rows, TProblemType::Minimum));
    ASSERT_GT(IterationSteps(record).size(), 2u) << "needs adjustments to tell the two forms apart";
    const std::string html = RenderHtmlReport(record);
    const bool drawn = order <= DrawnOrderLimit;
    EXPECT_EQ(html.find("<h2>Итерации по строке на каждую</h2>") == std::string::npos, drawn);
    EXPECT_EQ(html.find("<h2>Итерация 2</h2>") != std::string::npos, drawn);
    if (!drawn) {
      // The entered matrix, the first iteration, the final tableau, the list of cells and
      // the table of iterations; one more when the optimum is not unique, and one more, the
      // table of paths, when the calculation finished by paths.
      EXPECT_EQ(Occurrences(html, "<table"), (record.Unique() ? 5u : 6u) + (record.Stalled ? 1u : 0u));
    }
  }
}

// A small matrix whose adjustments creep until the work budget ends the loop still makes
// a document of a bounded number of tableaux, with the stall told.
TEST(Report, SlowCalculationDrawsABoundedNumberOfTableaux) {
  const TRows& rows = BeyondTheBudgetRows;
  const TStepRecord record = RecordCalculation(Input(rows, TProblemType::Minimum));
  ASSERT_TRUE(record.Stalled);
  EXPECT_EQ(record.StallKind, TStall::WorkBudget);
  const std::string html = RenderHtmlReport(record);
  EXPECT_LE(Occurrences(html, "<figure>"), static_cast<std::size_t>(DrawnTableauLimit) + 12);
  EXPECT_NE(html.find("назначение всё ещё неполное"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"total\">Результат: -16093529462</p>"), std::string::npos);
}

}  // namespace

namespace {

// Forbidden cells: the record reduces from the numbers the calculation started from (the
// row minima skip forbidden cells), the document draws every forbidden cell as "—" and
// never the number that stands in for it; with no assignment avoiding them, the document
// names the lines that show it instead of a result.
TEST(Report, ForbiddenCellsAndInfeasibleProblems) {
  for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
    TCalculationInput input = Input({{1, 0, 3}, {0, 2, 6}, {7, 8, 0}}, type);
    input.Forbidden = {false, true, false, true, false, false, false, false, true};
    const TStepRecord record = RecordCalculation(input);
    ASSERT_TRUE(record.Feasible);
    EXPECT_EQ(record.Total, type == TProblemType::Minimum ? 12 : 15);  // 3 + 2 + 7, or 1 + 6 + 8
    if (type == TProblemType::Minimum) {
      EXPECT_EQ(record.RowMinima, (std::vector<TValue>{0, 1, 2, 7}));
    }
    const std::string html = RenderHtmlReport(record);
    // Nine tableaux or fewer, each with its three dashes; no stand-in number anywhere.
    EXPECT_GE(Occurrences(html, "<td class=\"g\">—"), 3u * 4u);
    for (const TValue big : {TValue{22}, TValue{21}}) EXPECT_EQ(html.find(">" + std::to_string(big) + "<"), std::string::npos);
  }

  TCalculationInput input = Input({{1, 0, 0}, {2, 0, 0}, {3, 4, 5}}, TProblemType::Minimum);
  input.Forbidden = {false, true, true, false, true, true, false, false, false};
  const TStepRecord record = RecordCalculation(input);
  EXPECT_FALSE(record.Feasible);
  EXPECT_EQ(record.Hall.Lines, (std::vector<int>{0, 1}));
  EXPECT_EQ(record.Hall.Partners, (std::vector<int>{0}));
  const std::string html = RenderHtmlReport(record);
  EXPECT_NE(html.find("Назначения без запрещённых клеток нет."), std::string::npos);
  EXPECT_NE(html.find("Строкам 1, 2 вместе разрешён только столбец 1: 1 столбец на 2 строки"), std::string::npos)
      << html;
  EXPECT_EQ(html.find("Результат"), std::string::npos);
  EXPECT_EQ(Occurrences(html, "<td class=\"r\">"), 2u);  // the two allowed cells of rows 1 and 2
}

}  // namespace

namespace {

// A matrix padded to a square with filler lines of zeros: the filler's partner is "не
// назначена", and the optimum is judged on the matrix's own cells, where filler lines
// trading places is no other optimum.
TEST(Report, FillerLinesOfAPaddedMatrix) {
  const struct {
    TRows Padded;
    int Rows, Columns;
    bool Unique;
    const char* Optima;  // counted on the matrix's own cells
  } cases[] = {
      {{{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}, 1, 3, true, "Оптимальное назначение единственное."},  // its least cell
      {{{1, 1, 3}, {0, 0, 0}, {0, 0, 0}}, 1, 3, false, "Оптимальных назначений — 2."},        // two least cells
      // Maximised below: 3 + 6 = 4 + 5.
      {{{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}, 3, 2, false, "Оптимальных назначений — 2."},
  };
  for (const auto& c : cases) {
    TCalculationInput input = Input(c.Padded, c.Rows == 3 ? TProblemType::Maximum : TProblemType::Minimum);
    input.Rows = c.Rows;
    input.Columns = c.Columns;
    const TStepRecord record = RecordCalculation(input);
    EXPECT_EQ(record.Unique(), c.Unique);
    const std::string html = RenderHtmlReport(record);
    EXPECT_NE(html.find(c.Optima), std::string::npos) << c.Optima;
    if (c.Rows > c.Columns) {
      EXPECT_EQ(Occurrences(html, "не назначена"), 1u);
    } else {
      EXPECT_NE(html.find("Без назначения (пара — добавленная строка из нулей): столбцы "), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// Names of rows and columns stand beside and under their numbers on the entered matrix
// and the final one, and beside them in the answer, escaped.
TEST(Report, NamesInTheTablesAndTheAnswer) {
  TCalculationInput input = Input({{4, 1, 0}, {2, 0, 5}, {0, 0, 0}}, TProblemType::Maximum);
  input.Rows = 2;
  input.Columns = 3;
  input.Forbidden = {false, false, true, false, true, false, false, false, false};
  input.RowNames = {"Работа 1", "Работа <2>"};
  input.ColumnNames = {"Иван", "Пётр", "Анна & Co"};
  const std::string html = RenderHtmlReport(RecordCalculation(input));
  EXPECT_EQ(html.find("<2>"), std::string::npos);
  EXPECT_GE(Occurrences(html, "<span class=\"n\">Работа &lt;2&gt;</span>"), 2u);
  EXPECT_GE(Occurrences(html, "<span class=\"n\">Анна &amp; Co</span>"), 2u);
  EXPECT_NE(html.find("<td>1 Работа 1<td>1 Иван<td>4"), std::string::npos) << html;
  EXPECT_NE(html.find("<td>2 Работа &lt;2&gt;<td>3 Анна &amp; Co<td>5"), std::string::npos);
}

}  // namespace

namespace {

// Applies one classic adjustment with the lines given (from 1) to a tableau's numbers:
// less on every uncovered cell, more where two lines cross. Checks first that the lines
// cover every zero and that the amount is the least uncovered number.
void ApplyClassic(TTableau& t, const TPathAdjustment& step) {
  const int n = t.Order;
  std::vector<bool> rowLine(static_cast<std::size_t>(n) + 1, false), columnLine(static_cast<std::size_t>(n) + 1, false);
  for (const int r : step.LineRows) rowLine[static_cast<std::size_t>(r)] = true;
  for (const int c : step.LineColumns) columnLine[static_cast<std::size_t>(c)] = true;
  ASSERT_EQ(step.LineRows.size() + step.LineColumns.size(), static_cast<std::size_t>(n - 1));
  ASSERT_GT(step.Subtracted, 0);
  TValue least = -1;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) {
      const int cover = (rowLine[static_cast<std::size_t>(r)] ? 1 : 0) + (columnLine[static_cast<std::size_t>(c)] ? 1 : 0);
      if (cover == 0) {
        ASSERT_NE(t.Value(r, c), 0) << "an uncovered zero at (" << r << ", " << c << ")";
        if (least < 0 || t.Value(r, c) < least) least = t.Value(r, c);
      }
    }
  ASSERT_EQ(least, step.Subtracted);
  ASSERT_EQ(t.Value(step.Least.Row, step.Least.Column), step.Subtracted);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) {
      const int cover = (rowLine[static_cast<std::size_t>(r)] ? 1 : 0) + (columnLine[static_cast<std::size_t>(c)] ? 1 : 0);
      if (cover == 0) t.Values[t.Index(r, c)] -= step.Subtracted;
      if (cover == 2) t.Values[t.Index(r, c)] += step.Subtracted;
    }
  for (const TGridCell& zero : step.NewZeros) ASSERT_EQ(t.Value(zero.Row, zero.Column), 0);
}

}  // namespace

// Every path of the window's finish, redone from its sub-steps with the classic rules
// alone, gives the next tableau; its text names every row and column that changed.
TEST(Record, PathStepsAreClassicAdjustments) {
  std::mt19937_64 random(21);
  int paths = 0, adjustments = 0;
  for (int order = 2; order <= 12; ++order)
    for (int sample = 0; sample < 40; ++sample)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        TRows rows(static_cast<std::size_t>(order), std::vector<std::int32_t>(static_cast<std::size_t>(order)));
        const int spread = sample % 2 == 0 ? 5 : 40;
        for (auto& row : rows)
          for (auto& value : row) value = static_cast<std::int32_t>(random() % static_cast<unsigned>(spread));
        SCOPED_TRACE(testing::PrintToString(rows));
        const TStepRecord record = RecordCalculation(Input(rows, type));
        for (std::size_t i = 0; i < record.Steps.size(); ++i) {
          const TStep& path = record.Steps[i];
          if (path.Kind != TStepKind::Path) continue;
          ++paths;
          ASSERT_TRUE(path.Matrix && record.Steps[i + 1].Matrix);
          TTableau t = *path.Matrix;
          TValue shift = 0;
          for (const TPathAdjustment& step : PathAdjustments(path, order)) {
            ApplyClassic(t, step);
            shift += step.Subtracted;
            ++adjustments;
          }
          EXPECT_EQ(shift, path.Shift);
          ASSERT_EQ(t.Values, record.Steps[i + 1].Matrix->Values) << "path " << path.Number;
          // Every changed line is named, with its amount.
          const std::string text = PathShiftText(path, order);
          const std::vector<TValue> changes = CellChanges(path, order);
          for (int r = 1; r <= order; ++r)
            for (int c = 1; c <= order; ++c)
              ASSERT_EQ(t.Value(r, c) - path.Matrix->Value(r, c), changes[t.Index(r, c)]) << "(" << r << ", " << c << ")";
          for (const TLineChange& line : path.RowChanges)
            EXPECT_NE(text.find("строка " + std::to_string(line.Line) + " на " + NumberText(line.Change)), std::string::npos)
                << text;
          for (const TLineChange& line : path.ColumnChanges)
            EXPECT_NE(text.find("столбец " + std::to_string(line.Line) + " на " + NumberText(-line.Change)),
                      std::string::npos)
                << text;
        }
      }
  EXPECT_GT(paths, 100);
  EXPECT_GT(adjustments, 50);
}

// The classic method's record holds its solution step by step: each iteration's matrix,
// independent zeros, marks and least cell, the final matrix, the answer, the traced
// potentials and the count of optima; for square, non-square, forbidden and max problems.
TEST(Record, ClassicSolutionStepByStep) {
  std::mt19937_64 random(3);
  for (int rows = 1; rows <= 6; ++rows)
    for (int columns = 1; columns <= 6; ++columns)
      for (int sample = 0; sample < 6; ++sample) {
        TStepInput input;
        TProblem& p = input.Problem;
        p.Type = sample % 2 == 0 ? TProblemType::Minimum : TProblemType::Maximum;
        p.Rows = rows;
        p.Columns = columns;
        for (int i = 0; i < rows * columns; ++i) p.Entries.push_back(static_cast<std::int32_t>(random() % 9));
        if (sample >= 4) {
          p.Forbidden.assign(p.Entries.size(), false);
          p.Forbidden[random() % p.Entries.size()] = true;
        }
        SCOPED_TRACE(testing::PrintToString(p.Entries) + " " + std::to_string(rows) + "x" + std::to_string(columns));
        const TClassicSolution s = SolveClassic(p);
        const std::int64_t solves = ClassicSolveRuns();
        TSolution answer;
        const TStepRecord record = RecordClassic(input, &answer);
        EXPECT_EQ(ClassicSolveRuns() - solves, 1);
        ASSERT_EQ(record.Feasible, s.Feasible);
        if (!s.Feasible) continue;
        const int n = s.Order;
        ASSERT_EQ(record.Order, n);
        ASSERT_EQ(record.Steps.size(), s.Iterations.size() + 1);
        for (std::size_t i = 0; i < s.Iterations.size(); ++i) {
          const TClassicIteration& it = s.Iterations[i];
          const TStep& step = record.Steps[i];
          ASSERT_EQ(step.Kind, it.Adjusted ? TStepKind::Adjustment : TStepKind::Lines);
          ASSERT_TRUE(step.Matrix);
          for (int r = 0; r < n; ++r) {
            ASSERT_EQ(step.StarColumn[static_cast<std::size_t>(r + 1)], it.ZeroOfRow[static_cast<std::size_t>(r)] + 1);
            ASSERT_EQ(step.Marks.Rows[static_cast<std::size_t>(r + 1)], it.MarkedRows[static_cast<std::size_t>(r)]);
            ASSERT_EQ(step.Marks.Columns[static_cast<std::size_t>(r + 1)], it.MarkedColumns[static_cast<std::size_t>(r)]);
            for (int c = 0; c < n; ++c) {
              if (!it.Matrix.IsForbidden(r, c)) {
                ASSERT_EQ(step.Matrix->Value(r + 1, c + 1), it.Matrix.At(r, c));
              }
            }
          }
          EXPECT_EQ(step.Marks.Lines(), it.Lines);
          if (it.Adjusted) {
            EXPECT_EQ(step.Amount, it.Subtracted);
            EXPECT_EQ(step.Least, (TGridCell{it.LeastRow + 1, it.LeastColumn + 1}));
          }
        }
        EXPECT_EQ(record.Steps.back().Kind, TStepKind::Finish);
        EXPECT_EQ(record.Total, s.Total);
        EXPECT_EQ(answer.Total, s.Total);
        EXPECT_EQ(record.Optima, CountOptimalAssignments(s, OptimaCountLimit));
        for (int i = 0; i < n; ++i) {
          EXPECT_EQ(record.RowPotentials[static_cast<std::size_t>(i + 1)], s.RowPotentials[static_cast<std::size_t>(i)]);
          EXPECT_EQ(record.ColumnShifts[static_cast<std::size_t>(i + 1)], s.ColumnShifts[static_cast<std::size_t>(i)]);
          EXPECT_TRUE(record.Final.Star(i + 1, s.ColumnOfRow[static_cast<std::size_t>(i)] + 1));
        }
        // Every step has a title and a sentence.
        for (const TStep& step : record.Steps) {
          EXPECT_FALSE(StepTitle(record, step).empty());
          EXPECT_FALSE(StepSentence(record, step).empty());
        }
      }
}

// The titles of a list of steps, as the step view shows them.
TEST(Record, StepTitles) {
  TStepInput input;
  input.Problem.Rows = input.Problem.Columns = 4;
  input.Problem.Entries = {82, 83, 69, 92, 77, 37, 49, 92, 11, 69, 5, 86, 8, 9, 98, 23};
  const TStepRecord classic = RecordClassic(input);
  std::vector<std::string> titles;
  for (const TStep& step : classic.Steps) titles.push_back(StepTitle(classic, step));
  EXPECT_EQ(titles, (std::vector<std::string>{"Итерация 1: 3 линии < 4, вычитаем 6", "Итерация 2: 4 линии = 4",
                                              "Оптимальное назначение"}));
  const TStepRecord window = RecordCalculation(Input({{9, 1, 4, 1}, {7, 7, 7, 6}, {3, 1, 7, 0}, {6, 6, 9, 0}},
                                                     TProblemType::Minimum));
  bool path = false;
  for (const TStep& step : window.Steps)
    if (step.Kind == TStepKind::Path) {
      EXPECT_EQ(StepTitle(window, step), "Путь 1: столбец 3, δ = 1");
      path = true;
    }
  EXPECT_TRUE(path);
}

namespace {

// The words of a report agree with what they count: one zero or several left uncovered,
// the count of repeats, the count of optima said once.
TEST(Report, WordsAgreeInNumber) {
  const struct {
    std::vector<std::pair<int, int>> Uncovered;
    const char* Said;
  } zeros[] = {
      {{{8, 12}}, " Ноль (8, 12) остался непокрытым: "},
      {{{8, 12}, {9, 4}}, " Нули (8, 12), (9, 4) остались непокрытыми: "},
  };
  for (const auto& c : zeros) {
    const std::string text = WindowMarkingText({1}, {2}, {3}, {4}, 5, c.Uncovered);
    EXPECT_NE(text.find(c.Said), std::string::npos) << text;
  }

  // Above the drawn order the classic iterations alike are one line: "2 раза, всего …".
  int lines = 0;
  std::mt19937_64 random(5);
  for (int sample = 0; sample < 6; ++sample) {
    TStepInput input;
    input.Problem.Rows = input.Problem.Columns = DrawnOrderLimit + 1;
    for (int i = 0; i < input.Problem.Rows * input.Problem.Columns; ++i)
      input.Problem.Entries.push_back(static_cast<std::int32_t>(random() % 40));
    const std::string html = RenderHtmlReport(RecordClassic(input));
    const std::string cell = "<td colspan=\"2\">";
    for (std::size_t at = html.find(cell); at != std::string::npos; at = html.find(cell, at + 1)) {
      const std::size_t start = at + cell.size();
      const std::size_t comma = html.find(", всего ", start);
      if (comma == std::string::npos || comma - start > 20) continue;
      const std::string said = html.substr(start, comma - start);
      const int count = std::stoi(said);
      EXPECT_EQ(said, CountText(count, "раз", "раза", "раз"));
      ++lines;
    }
  }
  EXPECT_GT(lines, 0) << "no line of iterations alike to read";

  // The window's result says once whether the optimum is unique.
  const std::string unique = RenderHtmlReport(RecordCalculation(Input({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, TProblemType::Minimum)));
  EXPECT_EQ(Occurrences(unique, "единствен"), 1u);
  EXPECT_EQ(unique.find("Оптимум"), std::string::npos);
  EXPECT_NE(unique.find("<b>Оптимальное назначение единственное.</b>"), std::string::npos);
  const std::string several = RenderHtmlReport(RecordCalculation(Input({{1, 1, 5}, {1, 1, 5}, {5, 5, 1}}, TProblemType::Minimum)));
  EXPECT_EQ(several.find("Оптимум"), std::string::npos);
  EXPECT_EQ(Occurrences(several, "Оптимальных назначений — 2."), 1u);
}

// What the report says of its matrix and its marks, in either method: the source (standard
// input by name), the forbidden cells in the legend when there are any, the column
// potentials made from the minima after the row reduction, the other optimum ringed, and
// rings that sit outside the digits.
TEST(Report, WordsOfTheMatrixAndItsMarks) {
  const std::regex ringed("<td class=\"[^\"]*\\br\\b");
  const struct {
    bool Classic;
    bool Forbid;
    std::string Source;
    const char* Said;
    int Rings;  // ringed cells in the whole document (the window's finish rings its new stars too)
  } cases[] = {
      {false, false, std::string(StandardInputName), ", матрица со стандартного ввода.", 5},
      {true, false, std::string(StandardInputName), ", матрица со стандартного ввода.", 3},
      {true, false, "m.txt", ", матрица из «m.txt».", 3},
      {false, true, "", "<li>— запрещённая ячейка: это назначение недопустимо.</li>", 0},
      {true, true, "", "<li>— запрещённая ячейка: это назначение недопустимо.</li>", 0},
  };
  for (const auto& c : cases) {
    TCalculationInput input = Input({{1, 1, 5}, {1, 1, 5}, {5, 5, 1}}, TProblemType::Minimum);
    input.Source = c.Source;
    if (c.Forbid) input.Forbidden = {false, true, false, false, false, false, false, false, false};
    const TStepRecord record = c.Classic ? RecordClassic(input.StepInput()) : RecordCalculation(input);
    const std::string html = RenderHtmlReport(record);
    SCOPED_TRACE(std::string(c.Said) + (c.Classic ? " classic" : " window"));
    EXPECT_NE(html.find(c.Said), std::string::npos);
    EXPECT_EQ(html.find("stdin"), std::string::npos);
    EXPECT_EQ(html.find("запрещённая ячейка") != std::string::npos, c.Forbid);
    EXPECT_EQ(html.find("outline-offset:-"), std::string::npos) << "a ring drawn over the digits";
    if (c.Classic) {
      EXPECT_NE(html.find("его наименьшее число после вычитания по строкам минус"), std::string::npos);
    }
    if (c.Rings > 0) {
      EXPECT_EQ(std::distance(std::sregex_iterator(html.begin(), html.end(), ringed), std::sregex_iterator()), c.Rings);
      EXPECT_NE(html.find(c.Classic ? "(1, 2), (2, 1), (3, 3) (обведено на последней матрице)."
                                     : "(1, 2), (2, 1), (3, 3) (обведено)."),
                std::string::npos);
    }
  }
}

}  // namespace

namespace {

// A matrix padded to a square is headed with the shape entered and shown first as entered;
// its filler lines appear from the padded square on, labelled "доп.".
TEST(Report, PaddedMatrixShownAsEntered) {
  const struct {
    TRows Padded;
    int Rows, Columns;
    const char* Shape;
    const char* Filler;  // the header of the first filler line
  } cases[] = {
      {{{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 2, 5, 1}, {0, 0, 0, 0}}, 3, 4, ", размерность 3 × 4", "<tr><th>4<br><span class=\"n\">доп.</span>"},
      {{{1, 2, 3, 0}, {4, 3, 2, 0}, {2, 2, 5, 0}, {7, 1, 4, 0}}, 4, 3, ", размерность 4 × 3", "<th>4<br><span class=\"n\">доп.</span>"},
      {{{1, 2, 3}, {4, 3, 2}, {2, 2, 5}}, 3, 3, ", размерность 3 × 3", nullptr},
  };
  for (const auto& c : cases)
    for (const bool classic : {false, true}) {
      TCalculationInput input = Input(c.Padded, TProblemType::Minimum);
      input.Rows = c.Rows;
      input.Columns = c.Columns;
      const TStepRecord record = classic ? RecordClassic(input.StepInput()) : RecordCalculation(input);
      const std::string html = RenderHtmlReport(record);
      SCOPED_TRACE(std::string(c.Shape) + (classic ? " classic" : " window"));
      EXPECT_NE(html.find(c.Shape), std::string::npos);
      const std::size_t section = html.find("<section id=\"reduction\"");
      ASSERT_NE(section, std::string::npos);
      const std::size_t first = html.find("<table", section);
      const std::string entered = html.substr(first, html.find("</table>", first) - first);
      EXPECT_EQ(Occurrences(entered, "<tr><th>"), static_cast<std::size_t>(c.Rows) + 1);  // the header too
      EXPECT_EQ(Occurrences(entered, "<th>"), static_cast<std::size_t>(c.Rows + c.Columns + 1));
      EXPECT_EQ(entered.find("доп."), std::string::npos);
      if (c.Filler != nullptr) {
        const std::size_t second = html.find("<table", first + 1);
        const std::string padded = html.substr(second, html.find("</table>", second) - second);
        EXPECT_NE(padded.find(c.Filler), std::string::npos) << padded;
        EXPECT_EQ(Occurrences(padded, "доп."), 1u);
      } else {
        EXPECT_EQ(html.find("доп."), std::string::npos);
      }
    }
}

}  // namespace
