// The wording shared by the report, the trace and the JSON steps, and the report of a
// solution by the classic method: what a student reads in it, checked against the
// solution and, for the number of optimal assignments, against all permutations.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "RecordInput.h"
#include "HtmlReport.h"
#include "SolverTestSupport.h"
#include "StepText.h"
#include "classic_method.h"
#include "problem.h"

namespace {

TSquareMatrix Square(const std::vector<std::vector<TValue>>& rows) {
  TSquareMatrix m(static_cast<int>(rows.size()));
  for (int r = 0; r < m.Order; ++r)
    for (int c = 0; c < m.Order; ++c) m.At(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  return m;
}

struct TNumberCase {
  std::int64_t Value;
  const char* Text;
};

// Thin spaces (U+2009) between thousands and a true minus sign (U+2212).
TEST(StepText, NumbersAsAReaderWritesThem) {
  const TNumberCase cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1\u2009000"},
      {-30, "\u221230"},
      {123456, "123\u2009456"},
      {-1000000, "\u22121\u2009000\u2009000"},
      {4294967294, "4\u2009294\u2009967\u2009294"},
      {INT64_MIN, "\u22129\u2009223\u2009372\u2009036\u2009854\u2009775\u2009808"},
  };
  for (const TNumberCase& test : cases) EXPECT_EQ(NumberText(test.Value), test.Text) << test.Value;
}

TEST(StepText, SumsAndDifferencesAsInATextbook) {
  EXPECT_EQ(SumText({69, 37, 11, 23}, 140), "69 + 37 + 11 + 23 = 140");
  EXPECT_EQ(SumText({85, -30}, 55), "85 \u2212 30 = 55");
  EXPECT_EQ(SumText({-5, -8}, -13), "\u22125 \u2212 8 = \u221213");
  EXPECT_EQ(SumText({1500}, 1500), "1\u2009500");
  EXPECT_EQ(SumText({}, 0), "0");
  EXPECT_EQ(PlusText(85, -30), "85 \u2212 30");
  EXPECT_EQ(PlusText(0, 6), "0 + 6");
  EXPECT_EQ(CountText(3, "линия", "линии", "линий"), "3 линии");
  EXPECT_EQ(CountText(11, "линия", "линии", "линий"), "11 линий");
  EXPECT_EQ(CountText(21, "линия", "линии", "линий"), "21 линия");
}

// The four-workers example: its one adjustment, its answer and its traced potentials.
TEST(ClassicReport, WhatAStudentReadsInTheFourWorkersExample) {
  const TClassicSolution s =
      SolveClassic(TProblemType::Minimum, Square({{82, 83, 69, 92}, {77, 37, 49, 92}, {11, 69, 5, 86}, {8, 9, 98, 23}}));
  TReportLabels labels;
  labels.Source = "рабочие.txt";
  const std::string html = ClassicReportOf(s, labels);
  for (const char* seen : {
           "классический венгерский метод",      // the first paragraph names the method
           "Программа в окне решает другим вариантом",  // and how the other differs
           "<h2>Итерация 1</h2>", "<h2>Итерация 2</h2>",
           "3 линии &lt; 4.", "4 линии = 4.",
           "Наименьшее непокрытое число — 6, в клетке (3, 1)",
           "Результат: 69 + 37 + 11 + 23 = 140",
           "u1 = 69 + 6 = 75", "v3 = 0 \u2212 6 = \u22126", "u4 = 8",
           "Оптимальное назначение единственное.",
           "«рабочие.txt»",
       })
    EXPECT_NE(html.find(seen), std::string::npos) << seen;
  EXPECT_EQ(html.find("<h2>Итерация 3</h2>"), std::string::npos);
  EXPECT_EQ(html.find("Заценить"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

// The number of optimal assignments, exactly up to 100, against all permutations of
// random small matrices with many ties.
TEST(ClassicReport, NumberOfOptimaAgainstAllPermutations) {
  std::mt19937_64 random(100);
  for (int order = 1; order <= 6; ++order)
    for (int sample = 0; sample < 25; ++sample) {
      TSquareMatrix m(order);
      for (TValue& value : m.Values) value = static_cast<TValue>(random() % 3);
      const TClassicSolution s = SolveClassic(TProblemType::Minimum, m);
      std::vector<int> columnOf(static_cast<std::size_t>(order));
      std::iota(columnOf.begin(), columnOf.end(), 0);
      std::int64_t optima = 0;
      do {
        std::int64_t total = 0;
        for (int r = 0; r < order; ++r) total += m.At(r, columnOf[static_cast<std::size_t>(r)]);
        optima += total == s.Total ? 1 : 0;
      } while (std::next_permutation(columnOf.begin(), columnOf.end()));
      const std::string expected = optima == 1   ? "Оптимальное назначение единственное."
                                   : optima > 100 ? "Оптимальных назначений больше 100."
                                                  : "Оптимальных назначений — " + std::to_string(optima) + ".";
      EXPECT_NE(ClassicReportOf(s).find(expected), std::string::npos)
          << "order " << order << ", sample " << sample << ": " << expected;
    }
}

// Above the drawn order the iterations are lines of one table, and the document stays
// a small multiple of the matrix.
TEST(ClassicReport, LargeOrdersInOneTable) {
  std::mt19937_64 random(5);
  for (const int order : {16, 60, 200}) {
    TSquareMatrix m(order);
    for (TValue& value : m.Values) value = static_cast<TValue>(random() % 1000);
    const TClassicSolution s = SolveClassic(TProblemType::Maximum, m);
    const std::string html = ClassicReportOf(s);
    EXPECT_NE(html.find("<h2>Итерации по строке на каждую</h2>"), std::string::npos);
    EXPECT_EQ(html.find("<h2>Итерация 1</h2>"), std::string::npos);
    EXPECT_LT(html.size(), static_cast<std::size_t>(order) * static_cast<std::size_t>(order) * 150 + 100000);
  }
}

}  // namespace

namespace {

TCalculationInput WindowInput(const std::vector<std::vector<std::int32_t>>& rows) {
  TCalculationInput input;
  input.Order = static_cast<int>(rows.size());
  for (const auto& row : rows) input.Entries.insert(input.Entries.end(), row.begin(), row.end());
  return input;
}

// The window's report in the same words: the answer as a sum of the entered numbers, the
// potentials added as a textbook adds them, the number of optima, and a path step whose
// changed rows and columns are named with their amounts.
TEST(WindowReport, AnswerOptimaAndPathStepInTheSharedWording) {
  const std::string twoOptima = RenderHtmlReport(RecordCalculation(WindowInput({{1, 1, 5}, {1, 1, 5}, {5, 5, 1}})));
  for (const char* seen : {"Выбранные числа исходной матрицы: 1 + 1 + 1 = 3.", "Оптимальных назначений — 2.",
                           "Здесь показан вариант метода, которым решает программа в окне"})
    EXPECT_NE(twoOptima.find(seen), std::string::npos) << seen;
  EXPECT_EQ(twoOptima.find("Заценить"), std::string::npos);

  // One classic adjustment by 1 from column 3: the reached columns 1 and 3 lose 1, the
  // reached row 2 gains 1, and every changed line is named.
  const std::string path =
      RenderHtmlReport(RecordCalculation(WindowInput({{9, 1, 4, 1}, {7, 7, 7, 6}, {3, 1, 7, 0}, {6, 6, 9, 0}})));
  for (const char* seen : {"его стоимость δ — сумма чисел на нём, здесь δ = 1",
                           "Достигнуты столбцы 1, 3 и строки 2; наименьшее непокрытое число — 1, в клетке (3, 1)",
                           "Числа уменьшены: столбец 1 на 1, столбец 3 на 1. Числа увеличены: строка 2 на 1."})
    EXPECT_NE(path.find(seen), std::string::npos) << seen;
}

// Contents with anchors: a link to every section that has an id, and every iteration.
TEST(WindowReport, ContentsLinkEverySection) {
  const std::string html = RenderHtmlReport(RecordCalculation(WindowInput({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}})));
  for (const char* seen : {"<nav class=\"toc\">", "<a href=\"#reduction\">Исходная матрица и приведение</a>",
                           "<a href=\"#iteration-1\">1</a>", "<a href=\"#iteration-2\">2</a>",
                           "<a href=\"#result\">Итог</a>"})
    EXPECT_NE(html.find(seen), std::string::npos) << seen;
}

}  // namespace

namespace {

// Unbalanced, forbidden or both; minimised.
TProblem Problem(int rows, int columns, std::vector<std::int32_t> entries, std::vector<bool> forbidden = {}) {
  return solver_test::MakeProblem(rows, columns, std::move(entries), std::move(forbidden), TProblemType::Minimum);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A matrix padded to a square: the filler lines' rows and columns are "не назначены", the
// answer adds the real cells only, and the optima are counted on the real problem, where
// a swap of filler lines is no other assignment.
TEST(ClassicReport, FillerLinesAreNotAssigned) {
  struct TPadded {
    TProblem Problem;
    const char* Unassigned;
    const char* Answer;
    const char* Optima;
  };
  const TPadded cases[] = {
      {Problem(2, 3, {1, 2, 3, 4, 5, 6}), "Не назначены столбцы (их заняли дополняющие строки): 3.",
       "Результат: 1 + 5 = 6", "Оптимальных назначений — 2."},  // 1 + 5 and 2 + 4
      {Problem(3, 2, {1, 2, 3, 5, 5, 6}), "Не назначены строки (им достались дополняющие столбцы): 3.",
       "Результат: 2 + 3 = 5", "Оптимальное назначение единственное."},
      // Two filler rows swap freely: still one assignment.
      {Problem(1, 3, {5, 1, 7}), "Не назначены столбцы (их заняли дополняющие строки): 1, 3.", "Результат: 1",
       "Оптимальное назначение единственное."},
  };
  for (const TPadded& test : cases) {
    const std::string html = ClassicReportOf(SolveClassic(test.Problem));
    EXPECT_NE(html.find(test.Unassigned), std::string::npos) << test.Unassigned;
    EXPECT_NE(html.find(test.Answer), std::string::npos) << test.Answer;
    EXPECT_NE(html.find(test.Optima), std::string::npos) << test.Optima;
  }
}

// Forbidden cells are drawn as "—" in every tableau and never chosen; the names of the
// lines stand on the entered matrix, or, too long for its headers, in a list by number
// before it, and in the answer, escaped.
TEST(ClassicReport, ForbiddenCellsAndNames) {
  // The cheap diagonal is forbidden: 2 + 3 is the answer.
  const TClassicSolution s = SolveClassic(Problem(2, 2, {1, 2, 3, 1}, {false, true, false, false}));
  ASSERT_TRUE(s.Feasible);
  TReportLabels labels;
  labels.RowNames = {"Иванов", "<Пётр>"};
  labels.ColumnNames = {"токарь", "слесарь & сварщик"};
  const std::string html = ClassicReportOf(s, labels);
  // The entered matrix, the row reduction, the column reduction and each iteration.
  EXPECT_GE(Occurrences(html, "<td class=\"g\">—"), 4u);
  EXPECT_NE(html.find("Результат: 1 + 1 = 2"), std::string::npos);
  for (const char* seen : {"<span class=\"n\">Иванов</span>", "<span class=\"n\">&lt;Пётр&gt;</span>",
                           "<td>1<td>токарь<tr><td>2<td>слесарь &amp; сварщик", "<td>1 Иванов<td>1 токарь<td>1",
                           "<td>2 &lt;Пётр&gt;<td>2 слесарь &amp; сварщик<td>1"})
    EXPECT_NE(html.find(seen), std::string::npos) << seen;
  EXPECT_EQ(html.find("<span class=\"n\">слесарь"), std::string::npos);
  EXPECT_EQ(html.find("<Пётр>"), std::string::npos);
}

// No assignment avoids the forbidden cells: the report shows the lines that prove it, and
// no step of the method.
TEST(ClassicReport, InfeasibleProblemShowsItsHallSet) {
  // Rows 1 and 2 may take column 1 only.
  const TClassicSolution s =
      SolveClassic(Problem(3, 3, {1, 0, 0, 2, 0, 0, 3, 4, 5}, {false, true, true, false, true, true, false, false, false}));
  ASSERT_FALSE(s.Feasible);
  const std::string html = ClassicReportOf(s);
  for (const char* seen : {"<h2>Назначения нет</h2>", "Строкам 1, 2 вместе разрешён только столбец 1",
                           "<td class=\"r\">1"})
    EXPECT_NE(html.find(seen), std::string::npos) << seen;
  EXPECT_EQ(html.find("<h2>Итерация 1</h2>"), std::string::npos);
  EXPECT_EQ(html.find("Результат"), std::string::npos);
}

}  // namespace
