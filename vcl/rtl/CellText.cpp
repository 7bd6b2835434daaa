/*
 * Turns plain text into rows of cells and back. SplitCellBlock picks one separator for the whole
 * text, then passes each line to SplitCellLine, which cuts at that separator or at runs of spaces.
 * Cells stay views into the text until a finished row is copied into strings.
 */
#include "CellText.h"

namespace {

void SplitAt(std::string_view line, char separator, std::vector<std::string_view>& cells) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) {
      // After a trailing separator start equals line.size(), where substr still gives an empty
      // view: "a;" yields "a" and "".
      cells.push_back(line.substr(start));
      return;
    }
    cells.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

void SplitAtSpaces(std::string_view line, std::vector<std::string_view>& cells) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos == line.size()) return;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    cells.push_back(line.substr(start, pos - start));
  }
}

}  // namespace

char CellSeparatorOf(std::string_view text) {
  for (const char candidate : {'\t', ';', ','}) {
    if (text.find(candidate) != std::string_view::npos) return candidate;
  }
  return 0;
}

void SplitCellLine(std::string_view line, char separator, std::vector<std::string_view>& cells) {
  if (separator != 0) {
    SplitAt(line, separator, cells);
  } else {
    SplitAtSpaces(line, cells);
  }
}

TCellBlock SplitCellBlock(std::string_view text) {
  const char separator = CellSeparatorOf(text);
  TCellBlock rows;
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For "a\r\n" end is 2 and next is 3, so the "\r" goes; without a final "\n" both equal
    // text.size() and it stays.
    if (next != end && !line.empty() && line.back() == '\r') line.remove_suffix(1);

    cells.clear();
    SplitCellLine(line, separator, cells);
    rows.emplace_back(cells.begin(), cells.end());
    start = next;
  }
  return rows;
}

std::string JoinCellBlock(const TCellBlock& block) {
  std::string text;
  for (const auto& row : block) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += row[i];
    }
    // A row without cells still gets its line end, so later rows keep their line numbers.
    text += '\n';
  }
  return text;
}
