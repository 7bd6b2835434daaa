// The matrix reader on any text: it either reads a square matrix of a permitted order
// that reads back the same when written out again, or reports a fault at a line of the
// text. Also checks the splitter it is built on.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "CellText.h"
#include "FuzzCheck.h"
#include "MatrixReader.h"
#include "SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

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

  try {
    const TReadMatrix m = ReadMatrix(text, "fuzz");
    FUZZ_CHECK(m.Order >= 0 && m.Order <= MaxReadOrder, "order %d", m.Order);
    FUZZ_CHECK(m.Cells.size() == static_cast<std::size_t>(m.Order) * static_cast<std::size_t>(m.Order),
               "%zu cells for order %d", m.Cells.size(), m.Order);
    FUZZ_CHECK((m.Order == 0) == (m.Form == TMatrixForm::Empty), "form and order 0 disagree");

    // Written out as tab-separated rows, the matrix reads back the same, in the rows form.
    TCellBlock rows(static_cast<std::size_t>(m.Order));
    for (int r = 0; r < m.Order; ++r)
      for (int c = 0; c < m.Order; ++c) rows[static_cast<std::size_t>(r)].push_back(IntToStr(m.At(r, c)));
    const TReadMatrix again = ReadMatrix(JoinCellBlock(rows), "again");
    FUZZ_CHECK(again.Order == m.Order && again.Cells == m.Cells, "does not read back");
    FUZZ_CHECK(m.Order == 0 || again.Form == TMatrixForm::Rows, "read back in another form");
  } catch (const EMatrixReadError& e) {
    FUZZ_CHECK(e.File == "fuzz", "file %s", e.File.c_str());
    FUZZ_CHECK(e.Line >= 1 && static_cast<std::size_t>(e.Line) <= lines, "line %d of %zu", e.Line, lines);
    const std::string what = e.what();
    const std::string location = "fuzz:" + std::to_string(e.Line) + ": ";
    FUZZ_CHECK(what.rfind(location, 0) == 0, "message %s", what.c_str());
    FUZZ_CHECK(e.Text.size() <= 63, "offending text of %zu bytes", e.Text.size());
  }
  return 0;
}
