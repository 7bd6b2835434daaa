// The report as a reader sees it: rendered by headless Chromium, with a probe script added
// to a copy of the document that writes down, for every cell of every tableau, its text
// and its computed styles (shading, strike-through, outline), the page's visible text, and
// every resource the page loaded. The document itself carries no script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CalculationRecord.h"
#include "HtmlReport.h"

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

class ReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hungarian-report-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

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
  fs::path dir_;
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
  for (const char* seen : {"Результат: 10", "2 линии < 3", "Σu + Σv = 5 + 5 = 10", "Оптимум единственный"})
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
  EXPECT_NE(page.Text.find("Оптимум не единственный"), std::string::npos);
  EXPECT_NE(page.Text.find("Результат: 3"), std::string::npos);
}

}  // namespace
