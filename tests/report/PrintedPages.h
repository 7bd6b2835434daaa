// A document as it comes off the printer: headless Chromium prints the HTML to PDF, and
// pdftotext reads it back page by page; a tableau's rows are then looked for on those
// pages, block by block. For the tests that hold the report and the exercise sheets to
// A4 (CHROMIUM_PATH, PDFINFO_PATH and PDFTOTEXT_PATH come from CMake).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StepRecord.h"
#include "StepText.h"

namespace printed {

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pages' texts (pdftotext -layout), one string per page, of `html` printed with its
// files in `dir`; `info`, when given, receives what pdfinfo says of the PDF.
inline std::vector<std::string> PrintedPages(const std::filesystem::path& dir, const std::string& html,
                                             std::string* info = nullptr) {
  std::ofstream(dir / "doc.html", std::ios::binary) << html;
  const std::string pdf = (dir / "doc.pdf").string();
  // Untagged: the text and the drawing are the same, but a tagged PDF of an order-200 report
  // holds a structure element per cell (30 MB) and takes Chromium minutes. Chromium has been
  // seen to stall now and then on a loaded machine: a print that does not end within 5 minutes
  // is tried once more.
  const std::string print = std::string("timeout 300 '") + CHROMIUM_PATH +
                            "' --headless --no-sandbox --disable-gpu --disable-background-networking "
                            "--disable-component-update --disable-sync --no-first-run --no-pdf-header-footer "
                            "--disable-pdf-tagging --user-data-dir='" + (dir / "profile").string() +
                            "' --print-to-pdf='" + pdf + "' 'file://" + (dir / "doc.html").string() +
                            "' >/dev/null 2>&1";
  int status = std::system(print.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 124) status = std::system(print.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << print;
  const std::string pdfinfo = std::string("'") + PDFINFO_PATH + "' '" + pdf + "' >'" + (dir / "info").string() + "'";
  EXPECT_EQ(std::system(pdfinfo.c_str()), 0);
  const std::string infoText = Slurp(dir / "info");
  if (info != nullptr) *info = infoText;
  const std::size_t at = infoText.find("Pages:");
  EXPECT_NE(at, std::string::npos) << infoText;
  const int pages = at == std::string::npos ? 0 : std::stoi(infoText.substr(at + 6));
  std::vector<std::string> texts;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = std::string("'") + PDFTOTEXT_PATH + "' -layout -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " '" + pdf + "' '" + (dir / "page.txt").string() + "'";
    EXPECT_EQ(std::system(text.c_str()), 0);
    texts.push_back(Slurp(dir / "page.txt"));
  }
  return texts;
}

inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A word of a tableau as the reader compares it: the marks drawn beside a number (▼, ▲,
// ○ before it, * after it) taken off; a lone mark is no word.
inline std::string Bare(std::string word) {
  for (const std::string mark : {"▼", "▲", "○", "*"})
    for (std::size_t at = word.find(mark); at != std::string::npos; at = word.find(mark)) word.erase(at, mark.size());
  return word;
}

// Every text line of the pages as bare words.
inline std::vector<std::vector<std::string>> Lines(const std::vector<std::string>& pages) {
  std::vector<std::vector<std::string>> lines;
  for (const std::string& page : pages) {
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> words;
      for (const std::string& word : Words(line))
        if (const std::string bare = Bare(word); !bare.empty()) words.push_back(bare);
      if (!words.empty()) lines.push_back(std::move(words));
    }
  }
  return lines;
}

// Whether the row's words (`cells`, left to right) are all on the pages: each block of
// columns is a line that has the row's number (with "+" when marked, and its name when
// the header shows it) followed by the block's cells in order. Taken greedily, the longest
// run first, so the row is found whatever blocks the report cut it into.
inline bool RowPrinted(const std::vector<std::vector<std::string>>& lines, int row, const std::vector<std::string>& name,
                const std::vector<std::string>& cells) {
  const std::string label = std::to_string(row);
  std::string marked = label;
  marked += '+';
  std::size_t from = 0;
  while (from < cells.size()) {
    std::size_t best = 0;
    for (const std::vector<std::string>& line : lines)
      for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != label && line[at] != marked) continue;
        std::size_t next = at + 1;
        if (!name.empty() && line.size() >= next + name.size() &&
            std::equal(name.begin(), name.end(), line.begin() + static_cast<std::ptrdiff_t>(next)))
          next += name.size();
        std::size_t run = 0;
        while (from + run < cells.size() && next + run < line.size() && line[next + run] == cells[from + run]) ++run;
        best = std::max(best, run);
      }
    if (best == 0) return false;
    from += best;
  }
  return true;
}

// The words of row r of a tableau as the report prints them. The thin space between a
// number's thousands comes off the page as a space: each group is a word of its own.
inline std::vector<std::string> RowCells(const TTableau& t, int r, int columns) {
  std::vector<std::string> cells;
  const std::string thin = "\u2009";
  for (int c = 1; c <= columns; ++c) {
    if (t.IsForbidden(r, c) && !t.Star(r, c)) {
      cells.push_back("—");
      continue;
    }
    const std::string text = NumberText(t.Value(r, c));
    std::size_t from = 0;
    for (std::size_t at = text.find(thin); at != std::string::npos; at = text.find(thin, from)) {
      cells.push_back(text.substr(from, at - from));
      from = at + thin.size();
    }
    cells.push_back(text.substr(from));
  }
  return cells;
}

}  // namespace printed
