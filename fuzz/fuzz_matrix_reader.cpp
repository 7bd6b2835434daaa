// The matrix reader on any text and any options: it either reads a matrix of a permitted
// shape that reads back the same when written out again, or reports a fault at a line of
// the text (or at none, for the text as a whole) with a short, escaped quote. Read in
// pieces it gives exactly what it gives whole. Also checks the splitter it is built on.
//
// The first byte chooses the options (bits 0-2: unbalanced, forbidden, names; bit 3: limits
// of 3 rows and 4 columns instead of the window's) and the size of the pieces (bits 4-7);
// the rest is the text. Texts are kept; read without them, the cells are the same.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "CellText.h"
#include "FuzzCheck.h"
#include "MatrixReader.h"
#include "SysUtils.h"

namespace {

// What a read gives, matrix or fault, as one comparable text.
template <typename Read>
std::string Outcome(Read read) {
  std::ostringstream out;
  try {
    const TReadMatrix m = read();
    out << static_cast<int>(m.Form) << ' ' << m.RowCount << 'x' << m.ColumnCount << ':';
    for (std::size_t k = 0; k < m.Cells.size(); ++k) out << ' ' << m.Cells[k] << m.Forbidden[k] << m.Texts[k];
    for (const std::string& name : m.RowNames) out << " r" << name;
    for (const std::string& name : m.ColumnNames) out << " c" << name;
  } catch (const EMatrixReadError& e) {
    out << e.what() << '@' << e.Line << '[' << e.Text << ']' << e.MayBeNames;
  }
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  TReadOptions options{.Unbalanced = (control & 1) != 0, .Forbidden = (control & 2) != 0,
                       .Names = (control & 4) != 0, .KeepTexts = true};
  if ((control & 8) != 0) {
    options.MaxRows = 3;
    options.MaxColumns = 4;
  }
  const std::size_t pieceSize = 1 + (control >> 4);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The splitter: one row per line, a final line end adding none.
  const TCellBlock block = SplitCellBlock(text);
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  FUZZ_CHECK(block.size() == lines, "%zu rows for %zu lines", block.size(), lines);
  // Tab-separated cells without tabs or line ends of their own come back from the joiner.
  const bool hasTab = text.find('\t') != std::string_view::npos;
  if (hasTab && text.find('\r') == std::string_view::npos) {
    FUZZ_CHECK(SplitCellBlock(JoinCellBlock(block)) == block, "join and split differ");
  }

  // In pieces as whole.
  const std::string whole = Outcome([&] { return ReadMatrix(text, "fuzz", options); });
  const std::string pieces = Outcome([&] {
    TMatrixStreamReader reader("fuzz", options);
    for (std::size_t at = 0; at < text.size(); at += pieceSize) reader.Feed(text.substr(at, pieceSize));
    return reader.Finish();
  });
  FUZZ_CHECK(whole == pieces, "pieces of %zu read otherwise", pieceSize);
  TReadOptions withoutTexts = options;
  withoutTexts.KeepTexts = false;
  const std::string bare = Outcome([&] {
    TReadMatrix m = ReadMatrix(text, "fuzz", withoutTexts);
    FUZZ_CHECK(m.Texts.empty(), "texts kept unasked");
    m.Texts.resize(m.Cells.size());
    return m;
  });
  const std::string wholeBare = Outcome([&] {
    TReadMatrix m = ReadMatrix(text, "fuzz", options);
    for (std::string& t : m.Texts) t.clear();
    return m;
  });
  FUZZ_CHECK(bare == wholeBare, "cells differ without texts");

  try {
    const TReadMatrix m = ReadMatrix(text, "fuzz", options);
    FUZZ_CHECK(m.RowCount >= 0 && m.RowCount <= options.MaxRows && m.ColumnCount >= 0 &&
                   m.ColumnCount <= options.MaxColumns,
               "shape %d x %d", m.RowCount, m.ColumnCount);
    FUZZ_CHECK(options.Unbalanced || m.RowCount == m.ColumnCount, "%d x %d without Unbalanced", m.RowCount,
               m.ColumnCount);
    FUZZ_CHECK(m.Order == std::max(m.RowCount, m.ColumnCount), "order %d", m.Order);
    const std::size_t cells = static_cast<std::size_t>(m.RowCount) * static_cast<std::size_t>(m.ColumnCount);
    FUZZ_CHECK(m.Cells.size() == cells && m.Texts.size() == cells && m.Forbidden.size() == cells,
               "%zu cells for %d x %d", m.Cells.size(), m.RowCount, m.ColumnCount);
    FUZZ_CHECK((m.Order == 0) == (m.Form == TMatrixForm::Empty), "form and order 0 disagree");
    FUZZ_CHECK(options.Forbidden || std::find(m.Forbidden.begin(), m.Forbidden.end(), true) == m.Forbidden.end(),
               "forbidden cell without Forbidden");
    FUZZ_CHECK(m.RowNames.size() == (options.Names ? static_cast<std::size_t>(m.RowCount) : 0) &&
                   m.ColumnNames.size() == (options.Names ? static_cast<std::size_t>(m.ColumnCount) : 0),
               "names do not fit the shape");
    for (std::size_t k = 0; k < cells; ++k) {
      if (m.Forbidden[k]) continue;
      FUZZ_CHECK(StrToInt(m.Texts[k]) == m.Cells[k], "text and number differ");
    }

    // Written out as tab-separated rows ("-" for a forbidden cell), the matrix reads back
    // the same, in the rows form unless it is one column of several rows.
    TCellBlock rows(static_cast<std::size_t>(m.RowCount));
    for (int r = 0; r < m.RowCount; ++r)
      for (int c = 0; c < m.ColumnCount; ++c)
        rows[static_cast<std::size_t>(r)].push_back(m.IsForbidden(r, c) ? "-" : IntToStr(m.At(r, c)));
    const TReadOptions plain{.Unbalanced = options.Unbalanced, .Forbidden = options.Forbidden,
                             .MaxRows = options.MaxRows, .MaxColumns = options.MaxColumns};
    if (m.ColumnCount != 1 || m.RowCount <= 1) {
      const TReadMatrix again = ReadMatrix(JoinCellBlock(rows), "again", plain);
      FUZZ_CHECK(again.RowCount == m.RowCount && again.ColumnCount == m.ColumnCount && again.Cells == m.Cells &&
                     again.Forbidden == m.Forbidden,
                 "does not read back");
      FUZZ_CHECK(m.Order == 0 || again.Form == TMatrixForm::Rows, "read back in another form");
    }
  } catch (const EMatrixReadError& e) {
    FUZZ_CHECK(e.File == "fuzz", "file %s", e.File.c_str());
    FUZZ_CHECK(e.Line >= 0 && static_cast<std::size_t>(e.Line) <= lines, "line %d of %zu", e.Line, lines);
    const std::string what = e.what();
    const std::string location = e.Line > 0 ? "fuzz:" + std::to_string(e.Line) + ": " : "fuzz: ";
    FUZZ_CHECK(what.rfind(location, 0) == 0, "message %s", what.c_str());
    FUZZ_CHECK(e.Text.size() <= 63, "offending text of %zu bytes", e.Text.size());
    // Quotes escape every control character: a message is one line of printable text.
    FUZZ_CHECK(std::none_of(what.begin(), what.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
               "control character in %s", what.c_str());
  }
  return 0;
}
