// The report on paper, read back from the PDF Chromium prints: wide names never push a
// column off the page (every name and every number of every matrix is on some page), short
// problems fill their pages, and a ringed cell keeps its digits visible at 300 dpi.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "PrintedPages.h"
#include "RecordInput.h"
#include "StepText.h"
#include "StabilitySection.h"
#include "best_assignments.h"

namespace {

namespace fs = std::filesystem;
using printed::Lines;
using printed::RowCells;
using printed::RowPrinted;
using printed::Words;

class PrintedLayout : public TScratchFolderTest {
 protected:
};

// Every tableau a classic report draws: the entered matrix, after each reduction, each
// iteration's matrix, the final one.
std::vector<const TTableau*> DrawnTableaux(const TStepRecord& record) {
  std::vector<const TTableau*> tableaux{&record.Entered, &record.AfterRows, &record.Prepared};
  for (const TStep& step : record.Steps)
    if (step.Matrix && step.Kind != TStepKind::Finish) tableaux.push_back(&*step.Matrix);
  tableaux.push_back(&record.Final);
  return tableaux;
}

std::string Collapsed(const std::string& text) {
  std::string out;
  for (const std::string& word : Words(text)) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// The first `count` characters of a UTF-8 text.
std::string Prefix(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count) break;
  return text.substr(0, at);
}

TStepInput RandomInput(int order, unsigned seed) {
  std::mt19937 random(seed);
  TStepInput input;
  input.Problem.Type = TProblemType::Minimum;
  input.Problem.Rows = order;
  input.Problem.Columns = order;
  for (int i = 0; i < order * order; ++i) input.Problem.Entries.push_back(static_cast<std::int32_t>(random() % 100));
  return input;
}

// Long names of columns (and, at order 12, of rows, 64 characters each): every name is on
// the pages whole, and every number of every tableau, each row in order after its number,
// the row minima beside the entered matrix and the potentials beside the final one.
TEST_F(PrintedLayout, LongNamesLoseNothingOnA4) {
  for (const int order : {8, 12}) {
    SCOPED_TRACE(order);
    TStepInput input = RandomInput(order, 8u + static_cast<unsigned>(order));
    for (int i = 1; i <= order; ++i) {
      if (order == 8) {
        input.RowNames.push_back("Работник " + std::to_string(i));
        input.ColumnNames.push_back("Специалист по логистике " + std::to_string(i));
      } else {
        std::string tail = " ";
        tail += std::to_string(i);
        std::string row = "Ведущий инженер-технолог участка сборки и окончательной наладки";
        std::string column = "Специалист по логистике складского хозяйства и грузоперевозкам";
        row = Prefix(row, 64 - tail.size()) + tail;
        column = Prefix(column, 64 - tail.size()) + tail;
        input.RowNames.push_back(row);
        input.ColumnNames.push_back(column);
      }
    }
    const TStepRecord record = RecordClassic(input);
    const std::vector<std::string> pages = printed::PrintedPages(dir_, RenderHtmlReport(record));
    ASSERT_FALSE(pages.empty());
    std::string all;
    for (const std::string& page : pages) {
      std::istringstream in(page);
      for (std::string line; std::getline(in, line);) {
        all += Collapsed(line);
        all += '\n';
      }
    }
    for (const std::string& name : input.RowNames) EXPECT_NE(all.find(name), std::string::npos) << name;
    for (const std::string& name : input.ColumnNames) EXPECT_NE(all.find(name), std::string::npos) << name;
    const std::vector<std::vector<std::string>> lines = Lines(pages);
    // The rows' names stand beside their numbers only where they fit there.
    const bool named = all.find("Названия строк") == std::string::npos;
    const std::vector<const TTableau*> tableaux = DrawnTableaux(record);
    for (std::size_t k = 0; k < tableaux.size(); ++k)
      for (int r = 1; r <= order; ++r) {
        std::vector<std::string> cells = RowCells(*tableaux[k], r, order);
        std::vector<std::string> name;
        if (k == 0) cells.push_back(NumberText(record.RowMinima[static_cast<std::size_t>(r)]));
        if (k + 1 == tableaux.size()) cells.push_back(NumberText(record.RowPotentials[static_cast<std::size_t>(r)]));
        if ((k == 0 || k + 1 == tableaux.size()) && named) name = Words(input.RowNames[static_cast<std::size_t>(r - 1)]);
        EXPECT_TRUE(RowPrinted(lines, r, name, cells)) << "tableau " << k << ", row " << r;
      }
  }
}

// Short problems fill their pages: a 4 x 4 takes at most two by either method, its
// introduction, steps and result sharing them. Every entered number is on the pages at
// every order, the tiny print of order 50 and above included.
TEST_F(PrintedLayout, ShortProblemsFillTheirPagesAndEveryEnteredNumberPrints) {
  for (const int order : {4, 11, 50}) {
    for (const bool classic : {false, true}) {
      SCOPED_TRACE(::testing::Message() << order << (classic ? " classic" : " window"));
      const TStepInput input = RandomInput(order, static_cast<unsigned>(order));
      const TStepRecord record = classic ? RecordClassic(input) : RecordWindow(input);
      const std::vector<std::string> pages = printed::PrintedPages(dir_, RenderHtmlReport(record));
      if (order == 4) {
        EXPECT_LE(pages.size(), 2u);
      }
      const std::vector<std::vector<std::string>> lines = Lines(pages);
      for (int r = 1; r <= order; ++r)
        EXPECT_TRUE(RowPrinted(lines, r, {}, RowCells(record.Entered, r, order))) << "row " << r;
      for (int r = 1; r <= order; ++r)
        EXPECT_TRUE(RowPrinted(lines, r, {}, RowCells(record.Final, r, order)) || !classic) << "final row " << r;
    }
  }
}

}  // namespace

#if defined(PDFTOPPM_PATH)
namespace {

// A page drawn at 300 dpi in shades of grey (pdftoppm -gray, binary PGM).
struct TImage {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Pixels;
  bool Dark(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)] < 96; }
};

TImage ReadPgm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  TImage image;
  in >> magic >> image.Width >> image.Height >> maximum;
  in.get();
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
  in.read(reinterpret_cast<char*>(image.Pixels.data()), static_cast<std::streamsize>(image.Pixels.size()));
  EXPECT_EQ(magic, "P5");
  EXPECT_TRUE(in.good() || in.eof());
  return image;
}

// A dark frame found on a page: its outer box, the thickness of its edges, and what lies
// inside the edges.
struct TFrame {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Thickness = 0;
  int InsideDark = 0;  // dark pixels inside the edges: the digits
  int Inside = 0;      // pixels inside the edges
};

// Whether row y is dark from x0 to x1.
bool RowDark(const TImage& image, int y, int x0, int x1) {
  for (int x = x0; x <= x1; ++x)
    if (!image.Dark(x, y)) return false;
  return true;
}


// A vertical edge: columns Left..Right dark from Top to Bottom.
struct TEdge {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Every closed frame with edges 4 to 12 pixels thick (a 2-pixel CSS outline is about 6 at
// 300 dpi; a table's grey border is not dark, and no letter is a closed box) and at least
// 36 pixels tall: found from its left and right edges, then checked along its top and
// bottom. Ink that touches a frame from outside does not hide it.
std::vector<TFrame> Frames(const TImage& image) {
  // The columns' dark runs of 36 pixels or more, grouped into edges of adjacent columns
  // with the same run (give or take 3 pixels).
  std::vector<TEdge> edges;
  std::vector<TEdge> open;
  for (int x = 0; x < image.Width; ++x) {
    std::vector<TEdge> next;
    for (int y = 0; y < image.Height; ++y) {
      if (!image.Dark(x, y)) continue;
      int y1 = y;
      while (y1 + 1 < image.Height && image.Dark(x, y1 + 1)) ++y1;
      if (y1 - y + 1 >= 36) {
        TEdge run{x, x, y, y1};
        for (const TEdge& edge : open)
          if (std::abs(edge.Top - y) <= 3 && std::abs(edge.Bottom - y1) <= 3) {
            run.Left = edge.Left;
            run.Top = std::min(edge.Top, y);
            run.Bottom = std::max(edge.Bottom, y1);
          }
        next.push_back(run);
      }
      y = y1;
    }
    for (const TEdge& edge : open) {
      const bool goesOn = std::any_of(next.begin(), next.end(), [&edge](const TEdge& run) { return run.Left == edge.Left && run.Top <= edge.Top + 3; });
      if (!goesOn) edges.push_back(edge);
    }
    open = std::move(next);
  }
  std::erase_if(edges, [](const TEdge& edge) { return edge.Right - edge.Left + 1 < 4 || edge.Right - edge.Left + 1 > 12; });
  const auto rowDark = [&image](int y0, int y1, int x0, int x1) {
    for (int y = y0; y <= y1; ++y)
      if (!RowDark(image, y, x0, x1)) return false;
    return true;
  };
  std::vector<TFrame> frames;
  for (const TEdge& left : edges) {
    const TEdge* right = nullptr;
    for (const TEdge& edge : edges)
      if (edge.Left - left.Right >= 30 && edge.Left - left.Right <= 300 && std::abs(edge.Top - left.Top) <= 3 &&
          std::abs(edge.Bottom - left.Bottom) <= 3 && (right == nullptr || edge.Left < right->Left))
        right = &edge;
    if (right == nullptr) continue;
    const int t = left.Right - left.Left + 1;
    const int top = std::max(left.Top, right->Top);
    const int bottom = std::min(left.Bottom, right->Bottom);
    if (!rowDark(top, top + 3, left.Left, right->Right) || !rowDark(bottom - 3, bottom, left.Left, right->Right)) continue;
    TFrame frame{left.Left, top, right->Right, bottom, t, 0, 0};
    for (int y = top + t + 1; y < bottom - t; ++y)
      for (int x = left.Right + 2; x < right->Left - 1; ++x) {
        ++frame.Inside;
        frame.InsideDark += image.Dark(x, y) ? 1 : 0;
      }
    frames.push_back(frame);
  }
  return frames;
}

// How many cells of the document are ringed (class "r").
std::size_t RingedCells(const std::string& html) {
  std::size_t count = 0;
  const std::string open = "<td class=\"";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const std::size_t from = at + open.size();
    const std::vector<std::string> classes = Words(html.substr(from, html.find('"', from) - from));
    count += std::count(classes.begin(), classes.end(), "r") > 0 ? 1 : 0;
  }
  return count;
}

// The least uncovered number of every adjustment is ringed, and so is the other optimum on
// the final matrix: printed at 300 dpi, each ring is a frame around its cell with the
// digits inside it and the inside not filled, at orders 11 and 15 (small print).
TEST_F(PrintedLayout, RingedDigitsStayVisibleAt300Dpi) {
  for (const int order : {11, 15}) {
    SCOPED_TRACE(order);
    const TStepRecord record = RecordClassic(RandomInput(order, static_cast<unsigned>(order)));
    const std::string html = RenderHtmlReport(record);
    const std::size_t ringed = RingedCells(html);
    ASSERT_GT(ringed, 0u);
    const std::vector<std::string> pages = printed::PrintedPages(dir_, html);
    const std::string draw = std::string("'") + PDFTOPPM_PATH + "' -r 300 -gray '" + (dir_ / "doc.pdf").string() +
                             "' '" + (dir_ / "page").string() + "'";
    ASSERT_EQ(std::system(draw.c_str()), 0);
    std::size_t rings = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() != ".pgm") continue;
      const TImage image = ReadPgm(entry.path());
      for (const TFrame& frame : Frames(image)) {
        SCOPED_TRACE(::testing::Message() << entry.path().filename() << " frame at " << frame.Left << ", "
                                          << frame.Top << " to " << frame.Right << ", " << frame.Bottom);
        // The total's box is a frame too, wider than any cell.
        if (frame.Right - frame.Left > 300) continue;
        ++rings;
        EXPECT_GE(frame.InsideDark, 40) << "no digit inside the ring";
        EXPECT_LT(frame.InsideDark * 3, frame.Inside) << "the ring's inside is filled";
      }
    }
    EXPECT_EQ(rings, ringed) << "rings found on the pages against ringed cells in the document";
  }
}


// The horizontal lines of tables' grey borders (150 pixels or more, at 300 dpi) that end
// on the right with no vertical line across their end and nothing beyond it (a dashed
// line going on, a ring): a table whose right edge is not drawn.
std::vector<std::string> OpenRightEdges(const TImage& image) {
  const auto grey = [&image](int x, int y) {
    const unsigned char v = image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)];
    return v >= 96 && v <= 200;
  };
  const auto inked = [&image](int x, int y) {
    return image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)] <= 200;
  };
  std::vector<std::string> open;
  for (int y = 12; y + 12 < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      if (!grey(x, y)) continue;
      int end = x;
      while (end + 1 < image.Width && grey(end + 1, y)) ++end;
      if (end - x + 1 >= 150) {
        bool crossed = false;  // a vertical line at the line's end, 12 pixels up or down,
        for (int cx = end + 1; cx <= std::min(end + 16, image.Width - 1) && !crossed; ++cx)
          crossed = inked(cx, y);  // or ink going on past it: a dashed line, a ring
        // Two columns side by side: a border cut at the page's margin leaves a sliver of one.
        for (int cx = std::max(x + 1, end - 4); cx <= end && !crossed; ++cx) {
          bool up = true, down = true;
          for (int d = 1; d <= 12; ++d) {
            up = up && inked(cx - 1, y - d) && inked(cx, y - d);
            down = down && inked(cx - 1, y + d) && inked(cx, y + d);
          }
          crossed = up || down;
        }
        if (!crossed) open.push_back(std::to_string(x) + ".." + std::to_string(end) + " at " + std::to_string(y));
      }
      x = end;
    }
  return open;
}

// A table the page's width holds exactly keeps its right border on paper: a collapsed
// border lies half outside the table's box, and Chromium cuts what passes the margin. The
// list of a named 4 x 4's stability, beside its words, is such a table.
TEST_F(PrintedLayout, TablesKeepTheirRightEdgeOnPaper) {
  TStepInput input;
  TProblem& p = input.Problem;
  p.Type = TProblemType::Maximum;
  p.Rows = p.Columns = 4;
  p.Entries = {12, 26, 0, 27, 75, 53, 95, 87, 23, 8, 60, 22, 0, 36, 66, 0};
  p.Forbidden = {false, false, false, false, false, false, false, false,
                 false, false, false, false, true,  false, false, true};
  input.RowNames = {"Сидоров", "Васильев", "Смирнов", "Новикова"};
  input.ColumnNames = {"Упаковка", "Сборка", "Шлифовка", "Сварка"};
  input.Source = "бригада-4x4.txt";
  TSolution solution;
  std::string html = RenderHtmlReport(RecordWindow(input, &solution));
  const TCostRanges ranges = ComputeCostRanges(p, solution);
  AddReportSection(html, RenderStabilitySection(TStabilityData{.Problem = &p, .Solution = &solution, .Ranges = &ranges,
                                                               .RowNames = input.RowNames,
                                                               .ColumnNames = input.ColumnNames}));
  printed::PrintedPages(dir_, html);
  const std::string draw = std::string("'") + PDFTOPPM_PATH + "' -r 300 -gray '" + (dir_ / "doc.pdf").string() +
                           "' '" + (dir_ / "page").string() + "'";
  ASSERT_EQ(std::system(draw.c_str()), 0);
  int drawn = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().extension() != ".pgm") continue;
    ++drawn;
    const std::vector<std::string> open = OpenRightEdges(ReadPgm(entry.path()));
    EXPECT_TRUE(open.empty()) << entry.path().filename() << ": lines with no right edge, the first " << (open.empty() ? std::string() : open.front());
  }
  EXPECT_GT(drawn, 0);
}

}  // namespace
#endif
