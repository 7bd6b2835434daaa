// The report as a reader sees it: rendered by headless Chromium, with a probe script added
// to a copy of the document that writes down, for every cell of every tableau, its text
// and its computed styles (shading, strike-through, outline), the page's visible text, and
// every resource the page loaded. The document itself carries no script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "RecordInput.h"
#include "HtmlReport.h"
#include "StabilitySection.h"
#include "best_assignments.h"
#include "classic_method.h"

namespace {

namespace fs = std::filesystem;

// Walks every figure of every section and writes one tab-separated line per table cell:
// section title, figure number within the section, row, column, text, background colour,
// text decoration, outline style. Then the resources and the visible text of the page.
constexpr const char* kProbe = R"(<script>
const out = [];
document.querySelectorAll('section').forEach(section => {
  const heading = section.querySelector('h2');
  const title = heading ? heading.innerText : '';
  section.querySelectorAll('figure').forEach((figure, f) => {
    const table = figure.querySelector('table');
    if (!table) return;
    [...table.rows].forEach((row, r) => [...row.cells].forEach((cell, c) => {
      const style = getComputedStyle(cell);
      out.push(['CELL', title, f, r, c, cell.innerText, style.backgroundColor, style.textDecorationLine,
                style.outlineStyle].join('\t'));
    }));
  });
});
performance.getEntriesByType('resource').forEach(entry => out.push('FETCH\t' + entry.name));
out.push('TEXT\t' + document.body.innerText.replace(/\s+/g, ' '));
const pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join('\n');
document.body.appendChild(pre);
</script>)";

struct TCellSeen {
  std::string Text;
  std::string Background;
  std::string Decoration;
  std::string Outline;
};

// What the probe saw: cells by (section title, figure, row, column); row 0 and column 0
// are the headers, so a matrix cell (r, c) is at row r, column c.
struct TPage {
  std::map<std::tuple<std::string, int, int, int>, TCellSeen> Cells;
  std::vector<std::string> Fetched;
  std::string Text;

  const TCellSeen& At(const std::string& section, int figure, int row, int column) const {
    static const TCellSeen missing{"<missing>", "", "", ""};
    const auto found = Cells.find({section, figure, row, column});
    return found == Cells.end() ? missing : found->second;
  }
};

std::string Unescape(std::string text) {
  const std::pair<const char*, const char*> references[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                            {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : references)
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, std::string(from).size(), to);
  return text;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!line.empty() && line.back() == separator) parts.emplace_back();
  return parts;
}

class ReportInBrowser : public TScratchFolderTest {
 protected:
  // Renders the report of `rows` in Chromium and returns what the probe saw.
  TPage Render(const std::vector<std::vector<std::int32_t>>& rows, TProblemType type) {
    TCalculationInput input;
    input.Type = type;
    input.Order = static_cast<int>(rows.size());
    for (const auto& row : rows) input.Entries.insert(input.Entries.end(), row.begin(), row.end());
    std::string html = RenderHtmlReport(RecordCalculation(input));
    const std::size_t end = html.rfind("</body>");
    EXPECT_NE(end, std::string::npos);
    html.insert(end, kProbe);
    std::ofstream(dir_ / "probe.html", std::ios::binary) << html;

    const std::string command = std::string("'") + CHROMIUM_PATH +
                                "' --headless --no-sandbox --disable-gpu --disable-background-networking "
                                "--disable-component-update --disable-sync --no-first-run --user-data-dir='" +
                                (dir_ / "profile").string() + "' --dump-dom 'file://" +
                                (dir_ / "probe.html").string() + "' >'" + (dir_ / "dom.html").string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(dir_ / "dom.html", std::ios::binary);
    std::ostringstream dom;
    dom << in.rdbuf();
    const std::string text = dom.str();
    const std::string open = "<pre id=\"probe\">";
    const std::size_t from = text.find(open);
    const std::size_t to = text.find("</pre>", from);
    EXPECT_NE(from, std::string::npos) << "the probe did not run";
    TPage page;
    if (from == std::string::npos || to == std::string::npos) return page;
    std::istringstream lines(Unescape(text.substr(from + open.size(), to - from - open.size())));
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> parts = Split(line, '\t');
      if (parts[0] == "CELL" && parts.size() == 9) {
        page.Cells[{parts[1], std::stoi(parts[2]), std::stoi(parts[3]), std::stoi(parts[4])}] = {
            parts[5], parts[6], parts[7], parts[8]};
      } else if (parts[0] == "FETCH") {
        page.Fetched.push_back(parts[1]);
      } else if (parts[0] == "TEXT" && parts.size() == 2) {
        page.Text = parts[1];
      }
    }
    return page;
  }

 private:
};

constexpr const char* kNone = "rgba(0, 0, 0, 0)";  // no background of its own

// The worked example (1, 2, 3 / 2, 4, 6 / 3, 6, 9), minimum: the first iteration stars
// (1, 2) and (2, 1), crosses the other zeros, marks rows 2 and 3 and column 1, and draws
// its lines through row 1 and column 1; the adjustment by 1 leaves 10 as the total.
TEST_F(ReportInBrowser, WorkedExampleAsTheReaderSeesIt) {
  const TPage page = Render({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, TProblemType::Minimum);
  EXPECT_TRUE(page.Fetched.empty()) << page.Fetched.front();

  const std::string first = "Итерация 1";
  // Stars and crossed zeros.
  EXPECT_EQ(page.At(first, 0, 1, 2).Text, "0*");
  EXPECT_EQ(page.At(first, 0, 2, 1).Text, "0*");
  const std::set<std::pair<int, int>> crossed = {{1, 1}, {1, 3}, {3, 1}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(page.At(first, 0, r, c).Decoration == "line-through", crossed.count({r, c}) == 1) << r << ", " << c;
  // The marks on the headers and the shaded lines: row 1 and column 1, darker where they cross.
  EXPECT_EQ(page.At(first, 0, 0, 1).Text, "1+");
  EXPECT_EQ(page.At(first, 0, 2, 0).Text, "2+");
  EXPECT_EQ(page.At(first, 0, 3, 0).Text, "3+");
  const std::string line = page.At(first, 0, 1, 2).Background;
  const std::string crossing = page.At(first, 0, 1, 1).Background;
  EXPECT_NE(line, kNone);
  EXPECT_NE(crossing, kNone);
  EXPECT_NE(line, crossing);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      const std::string expected = r == 1 && c == 1 ? crossing : r == 1 || c == 1 ? line : kNone;
      EXPECT_EQ(page.At(first, 0, r, c).Background, expected) << r << ", " << c;
    }
  // After the shift: the four uncovered cells lost 1, the doubly covered (1, 1) gained it.
  const std::string lost = page.At(first, 1, 2, 2).Background;
  const std::string gained = page.At(first, 1, 1, 1).Background;
  EXPECT_NE(lost, kNone);
  EXPECT_NE(gained, kNone);
  EXPECT_NE(lost, gained);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      const std::string expected = r > 1 && c > 1 ? lost : r == 1 && c == 1 ? gained : kNone;
      EXPECT_EQ(page.At(first, 1, r, c).Background, expected) << r << ", " << c;
    }
  EXPECT_EQ(page.At(first, 1, 1, 1).Text, "1");
  EXPECT_EQ(page.At(first, 1, 3, 3).Text, "3");

  // The final tableau with the potentials on its margins: every entry less its row's u
  // and its column's v is the number shown, 0 under each "*".
  const std::string result = "Итог";
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      const int entry = std::stoi(page.At("Исходная матрица и приведение", 0, r, c).Text);
      const int u = std::stoi(page.At(result, 0, r, 4).Text);
      const int v = std::stoi(page.At(result, 0, 4, c).Text);
      const std::string shown = page.At(result, 0, r, c).Text;
      EXPECT_EQ(shown == "*" ? 0 : std::stoi(shown), entry - u - v) << r << ", " << c;
    }
  EXPECT_EQ(page.At(result, 0, 1, 3).Text, "*");
  EXPECT_EQ(page.At(result, 0, 2, 2).Text, "*");
  EXPECT_EQ(page.At(result, 0, 3, 1).Text, "*");
  for (const char* seen : {"Результат: 10", "2 линии < 3", "Σu + Σv = 5 + 5 = 10", "Оптимальное назначение единственное."})
    EXPECT_NE(page.Text.find(seen), std::string::npos) << seen << "\n" << page.Text;
}

// A stall of competing zeros and two optima: the free zeros are shaded, the zeros the
// finish starred are ringed, and the other optimal assignment is ringed on the final tableau.
TEST_F(ReportInBrowser, StallAndAnotherOptimum) {
  const TPage page = Render({{1, 1, 5}, {1, 1, 5}, {5, 5, 1}}, TProblemType::Minimum);
  EXPECT_TRUE(page.Fetched.empty());
  const std::string first = "Итерация 1";
  const std::string free = page.At(first, 0, 1, 1).Background;
  EXPECT_NE(free, kNone);
  for (const auto& [r, c] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}})
    EXPECT_EQ(page.At(first, 0, r, c).Background, free);
  EXPECT_EQ(page.At(first, 0, 3, 3).Text, "0*");
  EXPECT_EQ(page.At(first, 0, 1, 3).Background, kNone);

  EXPECT_NE(page.Text.find("ни в одной строке и ни в одном столбце нет единственного свободного нуля"),
            std::string::npos);
  // The alternative: (1, 2), (2, 1), (3, 3) ringed on the last figure of the result.
  const std::string result = "Итог";
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      const bool other = (r == 1 && c == 2) || (r == 2 && c == 1) || (r == 3 && c == 3);
      EXPECT_EQ(page.At(result, 2, r, c).Outline == "solid", other) << r << ", " << c;
    }
  EXPECT_NE(page.Text.find("Оптимальных назначений — 2."), std::string::npos);
  EXPECT_NE(page.Text.find("Результат: 3"), std::string::npos);
}

}  // namespace

// ---- Printed on A4 ----------------------------------------------------------------------

#if defined(PDFTOTEXT_PATH) && defined(PDFINFO_PATH)
#include "PrintedPages.h"

namespace {

// The report printed by Chromium to PDF, read back page by page with pdftotext.
class ReportPrinted : public TScratchFolderTest, public ::testing::WithParamInterface<int> {
 protected:
  // The pages' texts (pdftotext -layout), one string per page.
  std::vector<std::string> Print(const std::string& html) { return printed::PrintedPages(dir_, html); }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find_first_not_of(" \f\t");
    if (first == std::string::npos) continue;
    line = line.substr(first);
    line.erase(line.find_last_not_of(" \t") + 1);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Where a line holds the header of a block of columns ending at column `last` (the
// numbers up to it, consecutive; another figure's text may stand beside it on the same
// line): 0 where it does not, 1 where it does, 2 where the margin's "u" follows it.
int HeaderEndingAt(const std::string& line, int last) {
  const std::vector<std::string> words = Words(line);
  int found = 0;
  for (std::size_t end = 1; end < words.size(); ++end) {
    if (words[end] != std::to_string(last) || words[end - 1] != std::to_string(last - 1)) continue;
    found = std::max(found, end + 1 < words.size() && words[end + 1] == "u" ? 2 : 1);
  }
  return found;
}

std::vector<std::vector<std::int32_t>> RandomRows(int order, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::vector<std::int32_t>> rows(static_cast<std::size_t>(order),
                                              std::vector<std::int32_t>(static_cast<std::size_t>(order)));
  for (auto& row : rows)
    for (auto& value : row) value = static_cast<std::int32_t>(random() % 100);
  return rows;
}

// What the printed pages must hold at every order: every entered number, each row in
// order after its number; the last column's header (no column cut off at the page's
// edge), with the potentials' "u" beside it where the final tableau is drawn in ordinary
// print (in tiny print the column numbers are written upwards, and the last block's
// caption names the last column); no page that holds only a heading or only the legend,
// and no heading left alone at the foot of a page; at most `most` pages.
void ExpectPrintable(const std::vector<std::string>& pages, const std::vector<std::vector<std::int32_t>>& rows,
                     const std::vector<bool>& forbidden, bool finalDrawn, std::size_t most) {
  const int order = static_cast<int>(rows.size());
  ASSERT_FALSE(pages.empty());
  EXPECT_LE(pages.size(), most) << "the last page:\n" << pages.back();
  const std::vector<std::vector<std::string>> printedLines = printed::Lines(pages);
  for (int r = 0; r < order; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < order; ++c)
      cells.push_back(!forbidden.empty() && forbidden[static_cast<std::size_t>(r * order + c)]
                          ? "—"
                          : NumberText(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    EXPECT_TRUE(printed::RowPrinted(printedLines, r + 1, {}, cells)) << "entered row " << r + 1;
  }
  bool lastHeader = false;
  bool margin = false;
  std::string headers;  // the lines that end with the last column's number, for the message
  const std::set<std::string> headings = {"Как читать этот отчёт", "Исходная матрица и приведение", "Итог",
                                          "Итерации по строке на каждую", "Пути", "Застой и как он разрешён",
                                          "Первая итерация"};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> lines = Lines(pages[p]);
    SCOPED_TRACE("page " + std::to_string(p + 1) + ":\n" + pages[p]);
    EXPECT_GT(lines.size(), 3u) << "a page with next to nothing on it";
    if (!lines.empty()) {
      EXPECT_EQ(headings.count(lines.back()), 0u) << "a heading at the foot of the page";
      EXPECT_FALSE(lines.back().starts_with("Итерация ")) << "a heading at the foot of the page";
    }
    if (pages[p].find("Как читать этот отчёт") != std::string::npos) {
      EXPECT_TRUE(pages[p].find("Содержание") != std::string::npos ||
                  pages[p].find("Исходная матрица и приведение\n") != std::string::npos)
          << "the legend alone on its page";
    }
    for (const std::string& line : lines) {
      lastHeader = lastHeader || HeaderEndingAt(line, order) > 0 ||
                   (line.starts_with("Столбцы ") && line.ends_with("–" + std::to_string(order) + " из " + std::to_string(order) + ":"));
      margin = margin || HeaderEndingAt(line, order) == 2;
      if (Words(line).size() > 1 && Words(line)[Words(line).size() - 2] == std::to_string(order)) {
        headers += line;
        headers += '\n';
      }
    }
  }
  EXPECT_TRUE(lastHeader) << "no header of column " << order;
  if (finalDrawn) {
    EXPECT_TRUE(margin) << "the potentials' column is cut off:\n" << headers;
  }
}

TEST_P(ReportPrinted, WindowMethodOnA4) {
  const int order = GetParam();
  const auto rows = RandomRows(order, 16u + static_cast<unsigned>(order));
  TCalculationInput input;
  input.Type = TProblemType::Minimum;
  input.Order = order;
  for (const auto& row : rows) input.Entries.insert(input.Entries.end(), row.begin(), row.end());
  // A short problem fills its pages: a 4 x 4 takes two; any order at most twenty.
  ExpectPrintable(Print(RenderHtmlReport(RecordCalculation(input))), rows, {}, order <= 50, order <= 4 ? 2 : 20);
}

TEST_P(ReportPrinted, ClassicMethodOnA4) {
  const int order = GetParam();
  const auto rows = RandomRows(order, 61u + static_cast<unsigned>(order));
  TSquareMatrix m(order);
  for (int r = 0; r < order; ++r)
    for (int c = 0; c < order; ++c) m.At(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  // One forbidden cell in each row, each in a column of its own.
  m.Forbidden.assign(m.Values.size(), false);
  for (int r = 0; r < order; ++r) m.Forbidden[m.Index(r, (r + 3) % order)] = true;
  const TClassicSolution solution = SolveClassic(TProblemType::Maximum, m);
  ASSERT_TRUE(solution.Feasible);
  const std::vector<std::string> pages = Print(ClassicReportOf(solution));
  // A short problem fills its pages: a 4 x 4 takes two, a maximum with forbidden cells too.
  ExpectPrintable(pages, rows, m.Forbidden, order <= 50, order <= 4 ? 2 : 20);
  // The marks of an adjustment keep a symbol in black and white, and a forbidden cell its dash.
  if (order > 4 && order <= 15) {
    std::string all;
    for (const std::string& page : pages) all += page;
    EXPECT_NE(all.find("▼"), std::string::npos);
    EXPECT_NE(all.find("▲"), std::string::npos);
    // The words hold some dashes too; the tableaux at least one in each row of four of them.
    std::size_t dashes = 0;
    for (std::size_t at = all.find("—"); at != std::string::npos; at = all.find("—", at + 1)) ++dashes;
    EXPECT_GE(dashes, 4u * static_cast<std::size_t>(order) + 16u);
  }
}

INSTANTIATE_TEST_SUITE_P(Report, ReportPrinted, ::testing::Values(4, 11, 15, 50, 200));

// The longest solutions of a 4 x 4 ("-" a forbidden cell). By the classic method: found
// among the exercises the generator makes with the most adjustments a 4 x 4 can take (3,
// so four iterations), maxima with forbidden cells, a filler column or row, names, the
// exercise's note; and such problems entered by hand, with the file's name and the
// section on stability in place of the note. By the window's method: problems entered by
// hand whose calculation stalls after three adjustments and ends by paths, with names,
// entries of four digits either side of 0, forbidden cells. Each prints on at most two
// pages, none of them blank, with every entered number.
struct TLongCase {
  const char* Name;
  TProblemType Type;
  std::vector<std::vector<std::string>> Rows;
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;
  // Entered by hand from this file (hungarian-solve [--method classic] --report R.html FILE):
  // the file's name in place of the exercise's note, and the section on stability at the end.
  std::string Source;
  bool Window = false;  // solved by the window's method, as hungarian-solve does without --method
};

void PrintTo(const TLongCase& test, std::ostream* out) { *out << test.Name; }

class Longest4x4OnA4 : public TScratchFolderTest, public ::testing::WithParamInterface<TLongCase> {};

TEST_P(Longest4x4OnA4, TakesTwoPages) {
  const TLongCase& test = GetParam();
  const int rows = static_cast<int>(test.Rows.size());
  const int columns = static_cast<int>(test.Rows.front().size());
  TCalculationInput input;
  input.Type = test.Type;
  input.Order = std::max(rows, columns);
  input.Rows = rows;
  input.Columns = columns;
  input.Entries.assign(static_cast<std::size_t>(input.Order * input.Order), 0);
  input.Forbidden.assign(input.Entries.size(), false);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::string& cell = test.Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const std::size_t at = static_cast<std::size_t>(r * input.Order + c);
      if (cell == "-") {
        input.Forbidden[at] = true;
      } else {
        input.Entries[at] = std::stoi(cell);
      }
    }
  input.RowNames = test.RowNames;
  input.ColumnNames = test.ColumnNames;
  if (test.Source.empty()) {
    input.Note = "Упражнение: матрица " + std::to_string(rows) + " × " + std::to_string(columns) +
                 ", решение классическим методом — 3 исправления матрицы при линиях по правилу отметок, "
                 "оптимальное назначение единственное (зерно 3).";
  } else {
    input.Source = test.Source;
  }
  const TStepInput stepInput = input.StepInput();
  TSolution solution;
  const TStepRecord record = test.Window ? RecordWindow(stepInput, &solution) : RecordClassic(stepInput, &solution);
  if (test.Window) {
    ASSERT_TRUE(record.Stalled);
  } else {
    ASSERT_EQ(IterationSteps(record).size(), 4u);
  }
  std::string html = RenderHtmlReport(record);
  if (!test.Source.empty()) {
    const TCostRanges ranges = ComputeCostRanges(stepInput.Problem, solution);
    AddReportSection(html, RenderStabilitySection(TStabilityData{.Problem = &stepInput.Problem, .Solution = &solution,
                                                                 .Ranges = &ranges, .RowNames = test.RowNames,
                                                                 .ColumnNames = test.ColumnNames}));
    ASSERT_NE(html.find("Устойчивость решения"), std::string::npos);
  }
  const std::vector<std::string> pages = printed::PrintedPages(dir_, html);
  EXPECT_LE(pages.size(), 2u) << "the last page:\n" << (pages.empty() ? "" : pages.back());
  for (std::size_t p = 0; p < pages.size(); ++p)
    EXPECT_GT(Lines(pages[p]).size(), 3u) << "page " << p + 1 << " is (next to) blank";
  const std::vector<std::vector<std::string>> lines = printed::Lines(pages);
  for (int r = 1; r <= rows; ++r)
    EXPECT_TRUE(printed::RowPrinted(
        lines, r, test.RowNames.empty() ? std::vector<std::string>{} : printed::Words(test.RowNames[static_cast<std::size_t>(r - 1)]),
        printed::RowCells(record.Entered, r, columns)))
        << "entered row " << r;
  std::string all;
  for (const std::string& page : pages) all += page;
  for (const std::string& name : test.RowNames) EXPECT_NE(all.find(name), std::string::npos) << name;
  for (const std::string& name : test.ColumnNames) EXPECT_NE(all.find(name), std::string::npos) << name;
  EXPECT_NE(all.find("Результат:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Report, Longest4x4OnA4,
    ::testing::Values(
        TLongCase{"MaxForbidden4x4", TProblemType::Maximum, {{"95", "92", "-", "71"}, {"99", "39", "44", "39"}, {"1", "42", "16", "28"},
                                          {"86", "67", "19", "-"}}, {}, {}, {}},
        TLongCase{"MinForbidden4x4", TProblemType::Minimum, {{"79", "43", "0", "0"}, {"13", "-", "61", "87"}, {"22", "96", "49", "68"},
                                          {"30", "-", "-", "93"}}, {}, {}, {}},
        TLongCase{"MaxForbidden4x3", TProblemType::Maximum, {{"84", "57", "-"}, {"86", "51", "-"}, {"96", "-", "22"}, {"-", "40", "41"}},
                  {}, {}, {}},
        TLongCase{"MaxForbidden4x3Named", TProblemType::Maximum, {{"84", "57", "-"}, {"86", "51", "-"}, {"96", "-", "22"}, {"-", "40", "41"}},
                  {"Попова", "Петрова", "Новикова", "Иванов"}, {"Шлифовка", "Монтаж", "Покраска"}, {}},
        TLongCase{"MinForbidden4x3", TProblemType::Minimum, {{"13", "0", "22"}, {"-", "70", "-"}, {"82", "-", "76"}, {"78", "-", "68"}},
                  {}, {}, {}},
        TLongCase{"MaxForbidden3x4", TProblemType::Maximum, {{"-", "21", "39", "-"}, {"-", "8", "79", "-"}, {"75", "79", "83", "69"}},
                  {}, {}, {}},
        TLongCase{"MinEnteredByHand4x4", TProblemType::Minimum, {{"28", "62", "30", "46"}, {"87", "6", "28", "65"},
                                          {"48", "11", "19", "58"}, {"77", "7", "80", "88"}}, {}, {}, "задачи/минимум-4x4.txt"},
        TLongCase{"MaxForbiddenEnteredByHand4x4", TProblemType::Maximum, {{"93", "57", "42", "99"}, {"71", "-", "10", "69"},
                                          {"92", "13", "-", "7"}, {"68", "-", "-", "50"}}, {}, {}, "задачи/максимум-4x4.txt"},
        TLongCase{"MaxNamedForbiddenEnteredByHand4x4", TProblemType::Maximum,
                  {{"12", "26", "0", "27"}, {"75", "53", "95", "87"}, {"23", "8", "60", "22"}, {"-", "36", "66", "-"}},
                  {"Сидоров", "Васильев", "Смирнов", "Новикова"}, {"Упаковка", "Сборка", "Шлифовка", "Сварка"},
                  "задачи/бригада-4x4.txt"},
        TLongCase{"MaxNamedWideEnteredByHand4x4", TProblemType::Maximum,
                  {{"-1000", "-1144", "2119", "2630"}, {"-1615", "2141", "-7312", "-9211"},
                   {"-4158", "7772", "-6241", "-6607"}, {"-4258", "3951", "-", "-7703"}},
                  {"Петрова", "Васильев", "Попова", "Кузнецова"}, {"Погрузка", "Разметка", "Монтаж", "Сварка"},
                  "задачи/смена-4x4.txt"},
        TLongCase{"MaxNamedForbiddenStallWindow4x4", TProblemType::Maximum,
                  {{"12", "26", "0", "27"}, {"75", "53", "95", "87"}, {"23", "8", "60", "22"}, {"-", "36", "66", "-"}},
                  {"Сидоров", "Васильев", "Смирнов", "Новикова"}, {"Упаковка", "Сборка", "Шлифовка", "Сварка"},
                  "задачи/бригада-4x4.txt", true},
        TLongCase{"MinNamedWideStallWindow4x4", TProblemType::Minimum,
                  {{"-9470", "-9178", "1635", "-8696"}, {"4757", "4202", "637", "6421"},
                   {"3496", "2520", "-3609", "5671"}, {"-", "4105", "-7770", "6389"}},
                  {"Сидоров", "Васильев", "Смирнов", "Новикова"}, {"Упаковка", "Сборка", "Шлифовка", "Сварка"},
                  "задачи/цех-4x4.txt", true}),
    [](const ::testing::TestParamInfo<TLongCase>& info) { return std::string(info.param.Name); });

}  // namespace
#endif
