// The pairs reader on any text: it either reads a table whose labels are distinct and
// whose pairs are distinct and within the limits, which written out again (every field
// quoted, ";" between) reads back the same, or reports a fault at a line of the text (or
// at none) in one line of text. Read in pieces it gives exactly what it gives whole.
//
// The first byte chooses the limits (bit 0: 3 rows, 4 columns and 6 pairs instead of the
// tool's) and the size of the pieces (bits 1-7); the rest is the text.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzCheck.h"
#include "PairsReader.h"

namespace {

template <typename Read>
std::string Outcome(Read read) {
  std::ostringstream out;
  try {
    const TReadPairs t = read();
    const TPairsProblem& p = t.Problem;
    out << p.Rows << 'x' << p.Columns << ' ' << t.Separator << ':';
    for (const std::string& h : t.Header) out << " h" << h;
    for (int r = 0; r < p.Rows; ++r)
      for (std::size_t k = p.Begin(r); k < p.End(r); ++k)
        out << " [" << t.RowLabels[r] << '|' << t.ColumnLabels[p.Column[k]] << '|' << p.Entry[k] << ']';
  } catch (const EMatrixReadError& e) {
    out << e.what() << '@' << e.Line << '[' << e.Text << ']' << e.OrderAboveRange;
  }
  return out.str();
}

std::string Quoted(std::string_view field) {
  std::string out = "\"";
  for (const char ch : field) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TPairsLimits limits;
  if ((data[0] & 1) != 0) limits = TPairsLimits{.MaxRows = 3, .MaxColumns = 4, .MaxPairs = 6};
  const std::size_t piece = 1 + (data[0] >> 1);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::string whole = Outcome([&] { return ReadPairs(text, "f", limits); });
  const std::string pieces = Outcome([&] {
    TPairsStreamReader reader("f", limits);
    for (std::size_t at = 0; at < text.size(); at += piece) reader.Feed(text.substr(at, piece));
    return reader.Finish();
  });
  FUZZ_CHECK(whole == pieces, "whole: %s\npieces: %s", whole.c_str(), pieces.c_str());

  try {
    const TReadPairs t = ReadPairs(text, "f", limits);
    const TPairsProblem& p = t.Problem;
    FUZZ_CHECK(p.Rows <= limits.MaxRows && p.Columns <= limits.MaxColumns && p.PairCount() <= limits.MaxPairs,
               "beyond the limits");
    FUZZ_CHECK(t.RowLabels.Count() == p.Rows && t.ColumnLabels.Count() == p.Columns, "labels and lines");
    std::set<std::string_view> rows, columns;
    for (int r = 0; r < p.Rows; ++r) rows.insert(t.RowLabels[r]);
    for (int c = 0; c < p.Columns; ++c) columns.insert(t.ColumnLabels[c]);
    FUZZ_CHECK(rows.size() == static_cast<std::size_t>(p.Rows) && columns.size() == static_cast<std::size_t>(p.Columns),
               "a label twice");
    std::set<std::pair<int, int>> cells;
    std::string again;
    for (int r = 0; r < p.Rows; ++r) {
      FUZZ_CHECK(p.End(r) > p.Begin(r), "row %d without a pair", r);
      for (std::size_t k = p.Begin(r); k < p.End(r); ++k) {
        FUZZ_CHECK(p.Column[k] >= 0 && p.Column[k] < p.Columns, "column out of range");
        FUZZ_CHECK(cells.insert({r, p.Column[k]}).second, "a pair twice");
        FUZZ_CHECK(!t.RowLabels[r].empty() && !t.ColumnLabels[p.Column[k]].empty(), "an empty label");
        again += Quoted(t.RowLabels[r]) + ";" + Quoted(t.ColumnLabels[p.Column[k]]) + ";" + std::to_string(p.Entry[k]) + "\n";
      }
    }
    // Rows come in the order of their first pair; read again by rows, the same pairs.
    const TReadPairs back = ReadPairs(again, "g", limits);
    FUZZ_CHECK(back.Problem.Rows == p.Rows && back.Problem.Columns == p.Columns &&
                   back.Problem.Entry == p.Entry && back.RowLabels.Strings() == t.RowLabels.Strings(),
               "written and read again differs");
  } catch (const EMatrixReadError& e) {
    const std::string message = e.what();
    FUZZ_CHECK(message.find('\n') == std::string::npos && message.find('\0') == std::string::npos,
               "a message of several lines: %s", message.c_str());
  }
  return 0;
}
