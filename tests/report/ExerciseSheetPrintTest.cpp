// The exercise sheet and the key as a class gets them: printed by headless Chromium to PDF
// on A4 and read back page by page with pdftotext. Every variant's heading, names and
// numbers are on the page; a variant of the sheet never breaks across pages; each variant
// of the key begins a page of its own and keeps its answer there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "ExerciseSheet.h"
#include "PrintedPages.h"
#include "StepText.h"
#include "exercise.h"

namespace {

namespace fs = std::filesystem;

class ExerciseSheetPrinted : public TScratchFolderTest {
 protected:
  // The pages' texts (pdftotext -layout), one string per page, of a document on A4.
  std::vector<std::string> Print(const std::string& html) {
    std::string info;
    std::vector<std::string> pages = printed::PrintedPages(dir_, html, &info);
    EXPECT_NE(info.find("(A4)"), std::string::npos) << "not A4: " << info;
    return pages;
  }
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Whether the page has the heading "Вариант k" (and not "Вариант k0" or "Вариант 1k").
bool HasHeading(const std::string& page, int k) {
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 2 && words[0] == "Вариант" && words[1] == std::to_string(k)) return true;
  }
  return false;
}

// The pages that have the heading of variant k.
std::vector<int> PagesOf(const std::vector<std::string>& pages, int k) {
  std::vector<int> found;
  for (std::size_t p = 0; p < pages.size(); ++p)
    if (HasHeading(pages[p], k)) found.push_back(static_cast<int>(p));
  return found;
}

// Whether `page` has a line reading `name` then every number of the exercise's row.
bool HasRow(const std::string& page, const std::string& name, const TProblem& p, int row) {
  std::vector<std::string> expected{name};
  for (int c = 0; c < p.Columns; ++c) expected.push_back(p.IsForbidden(row, c) ? "—" : NumberText(p.At(row, c)));
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);)
    if (Words(line) == expected) return true;
  return false;
}

// A class of twelve: orders 3 to 8, rectangles, forbidden cells, a maximum; the rows named
// after workers, the columns numbered or named after jobs.
struct TClass {
  std::vector<TExercise> Exercises;
  TExerciseSet Set;
};

TClass MakeClass() {
  const TExerciseRequest requests[] = {
      {.Rows = 3, .Columns = 3, .Adjustments = 1},
      {.Rows = 4, .Columns = 4, .Adjustments = 2},
      {.Rows = 5, .Columns = 5, .Adjustments = 3, .Forbidden = 4},
      {.Rows = 6, .Columns = 6, .Adjustments = 2},
      {.Rows = 7, .Columns = 7, .Adjustments = 2, .Type = TProblemType::Maximum},
      {.Rows = 8, .Columns = 8, .Adjustments = 3},
      {.Rows = 5, .Columns = 7, .Adjustments = 2, .Forbidden = 3},
      {.Rows = 8, .Columns = 6, .Adjustments = 1},
      {.Rows = 4, .Columns = 4, .Adjustments = 1, .Lowest = 1, .Highest = 20},
      {.Rows = 10, .Columns = 10, .Adjustments = 2},
      {.Rows = 3, .Columns = 3, .Adjustments = 0},
      {.Rows = 5, .Columns = 5, .Adjustments = 6},
  };
  TClass c;
  std::mt19937_64 random(12);
  for (const TExerciseRequest& request : requests) {
    std::optional<TExercise> e = GenerateExercise(request, random);
    EXPECT_TRUE(e.has_value()) << request.Rows << " x " << request.Columns;
    if (e) c.Exercises.push_back(std::move(*e));
  }
  const std::vector<std::string> workers{"Иванов", "Петрова", "Сидоров", "Кузнецова", "Смирнов",
                                         "Попова", "Васильев", "Новикова", "Фёдоров", "Морозова"};
  const std::vector<std::string> jobs{"Сварка", "Покраска", "Сборка", "Упаковка", "Наладка",
                                      "Разметка", "Шлифовка", "Монтаж", "Проверка", "Погрузка"};
  for (std::size_t i = 0; i < c.Exercises.size(); ++i) {
    TExerciseVariant& variant = c.Set.Variants.emplace_back();
    variant.Exercise = &c.Exercises[i];
    const TProblem& p = c.Exercises[i].Problem;
    variant.RowNames.assign(workers.begin(), workers.begin() + p.Rows);
    if (i % 2 == 0) variant.ColumnNames.assign(jobs.begin(), jobs.begin() + p.Columns);
  }
  return c;
}

}  // namespace

TEST_F(ExerciseSheetPrinted, EveryVariantOnOnePageWithItsNamesAndNumbers) {
  const TClass c = MakeClass();
  const std::vector<std::string> pages = Print(RenderExerciseSheet(c.Set));
  ASSERT_FALSE(pages.empty());
  for (std::size_t k = 1; k <= c.Set.Variants.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "Вариант " << k);
    const std::vector<int> where = PagesOf(pages, static_cast<int>(k));
    ASSERT_EQ(where.size(), 1U);
    const std::string& page = pages[static_cast<std::size_t>(where.front())];
    const TExerciseVariant& variant = c.Set.Variants[k - 1];
    const TProblem& p = variant.Exercise->Problem;
    for (int r = 0; r < p.Rows; ++r) EXPECT_TRUE(HasRow(page, variant.RowNames[static_cast<std::size_t>(r)], p, r)) << r << "\n" << page;
    for (const std::string& job : variant.ColumnNames) EXPECT_NE(page.find(job), std::string::npos) << job;
    EXPECT_NE(page.find("Фамилия, имя:"), std::string::npos);
  }
  for (const std::string& page : pages) {
    EXPECT_EQ(page.find("Ответ"), std::string::npos);
    EXPECT_EQ(page.find("Итерация"), std::string::npos);
  }
  // Small variants share a page: the class does not take a page each.
  EXPECT_LT(pages.size(), c.Set.Variants.size());
}

TEST_F(ExerciseSheetPrinted, KeyGivesEachVariantItsOwnPagesWithTheAnswerFirst) {
  const TClass c = MakeClass();
  const std::vector<std::string> pages = Print(RenderExerciseKey(c.Set));
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages.front().find("по правилу отметок"), std::string::npos);
  int previous = -1;
  for (std::size_t k = 1; k <= c.Set.Variants.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "Вариант " << k);
    const std::vector<int> where = PagesOf(pages, static_cast<int>(k));
    ASSERT_EQ(where.size(), 1U);
    const int at = where.front();
    EXPECT_GT(at, previous) << "a variant shares a page with the one before";
    previous = at;
    const std::string& page = pages[static_cast<std::size_t>(at)];
    const TExerciseVariant& variant = c.Set.Variants[k - 1];
    const TClassicSolution& s = variant.Exercise->Solution;
    EXPECT_NE(page.find("Ответ:"), std::string::npos) << page;
    EXPECT_NE(page.find(NumberText(s.Total)), std::string::npos) << page;
    // The worked solution of the variant: its iterations, each once, before the next variant.
    const int next = k < c.Set.Variants.size() ? PagesOf(pages, static_cast<int>(k + 1)).front()
                                               : static_cast<int>(pages.size());
    std::string own;
    for (int p = at; p < next; ++p) own += pages[static_cast<std::size_t>(p)];
    for (std::size_t i = 1; i <= s.Iterations.size(); ++i)
      EXPECT_NE(own.find("Итерация " + std::to_string(i)), std::string::npos) << i;
    EXPECT_EQ(own.find("Итерация " + std::to_string(s.Iterations.size() + 1) + "\n"), std::string::npos);
    for (const std::string& worker : variant.RowNames) EXPECT_NE(own.find(worker), std::string::npos) << worker;
  }
}
