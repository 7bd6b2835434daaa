#include "HtmlReport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "StepText.h"

namespace {

// Styles of the whole document. Covered lines are shaded, doubly covered cells darker;
// the cells that lose the amount are red, those that gain it green; outlines ring the
// zeros a reader must look at. print-color-adjust keeps the shading on paper.
constexpr std::string_view kStyle =
    "body{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif;font-size:10.5pt;margin:1.5em;color:#000;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "@page{size:A4;margin:12mm}"
    // On paper the contents have neither links to follow nor page numbers: they stay on screen.
    "h1{font-size:16pt;margin:0 0 .3em}h2{font-size:12.5pt;margin:.7em 0 .3em;break-after:avoid;"
    "page-break-after:avoid}"
    "p{margin:.25em 0;max-width:48em}"
    // An iteration keeps to one page where it fits; the reduction and the result flow
    // from page to page between their figures, so that no page is left half empty.
    "section{break-inside:avoid;page-break-inside:avoid;margin:0 0 .8em}"
    "section.long,figure.tall{break-inside:auto;page-break-inside:auto}section.long>p{break-after:avoid}"
    "tr{break-inside:avoid;page-break-inside:avoid}thead{display:table-header-group}"
    ".block{font-size:8pt;margin:.5em 0 .1em;break-after:avoid;page-break-after:avoid}"
    "nav.toc{font-size:9.5pt;margin:.6em 0}nav.toc ol{margin:.2em 0;padding-left:1.6em}"
    ".legend{border:1px solid #999;padding:.3em .9em;background:#fafafa;font-size:8.5pt}"
    ".legend ul{margin:.2em 0;padding-left:1.4em}.legend li{margin:.1em 0;max-width:60em}"
    ".row{display:flex;flex-wrap:wrap;gap:1em 1.2em;align-items:flex-start}"
    "figure{margin:0;break-inside:avoid;page-break-inside:avoid;min-width:11em}"
    // A caption is as wide as its tableau, and never narrower than a short line (the
    // figure's least width): it takes the width it is given and asks none.
    "figcaption{font-size:8.5pt;width:0;min-width:100%;margin-top:.2em}"
    ".row>.steps{flex:1 1 18em;margin:0}.its{gap:0 1.2em}.side{flex:1 1 16em}.side>figure{margin-bottom:.3em}"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums}"
    "td,th{border:1px solid #888;padding:1px 3px;text-align:right;min-width:1.4em;white-space:nowrap}"
    "th{background:#eee;font-weight:normal;color:#333}"
    "table.small{font-size:7.5pt}table.small td,table.small th{padding:0 2px;min-width:1em}"
    "table.tiny{font-size:5.5pt;line-height:1}table.tiny td,table.tiny th{padding:0 .5px;min-width:1em}"
    // Tiny print writes the column numbers upwards, so that a column is as narrow as its
    // numbers: "187" across would be wider than any of them.
    "table.tiny th{font-size:5pt}table.tiny thead th{writing-mode:vertical-rl;transform:rotate(180deg);"
    "text-align:left;padding:1px 0}"
    // A name wraps rather than run past the page should it be wider than the report allowed for.
    "th>.n{font-size:65%;white-space:normal;overflow-wrap:anywhere}"
    "table.names td{white-space:normal;overflow-wrap:anywhere;text-align:left}table.names{max-width:100%}"
    "td.h,td.v{background:#cddff4}td.h.v{background:#86abdd}"
    "td.s{font-weight:bold}td.x{text-decoration:line-through}"
    // Marks that survive printing in black and white: a symbol beside each colour.
    "td.m{background:#f6c3bd}td.p{background:#bfe6bc}td.f{background:#fbe39a}"
    "td.m::before,td.p::before,td.f::before{font-size:70%;color:#000;margin-right:1px}"
    "td.m::before{content:'\\25BC'}td.p::before{content:'\\25B2'}td.f::before{content:'\\25CB'}"
    // A ring is drawn just outside the cell's border, over the borders and the empty edge
    // of its neighbours: never over its own digits, whatever the print size, and no line
    // gets taller for it.
    "td.u{outline:2px solid #c00;outline-offset:0}td.r{outline:2px solid #000;outline-offset:0}"
    "td.g,th.g{background:#fff;color:#555;font-style:italic;border-style:dashed}"
    "table.list td{text-align:left;white-space:normal;overflow-wrap:anywhere}span.n{font-weight:normal;font-size:75%;color:#444}"
    "table.list.wide{font-size:8.5pt}table.list.wide th{white-space:normal}"
    ".total{display:inline-block;font-size:13pt;font-weight:bold;border:2px solid #000;padding:.15em .6em;"
    "margin:.4em 0}"
    // On paper the contents have neither links to follow nor page numbers: they stay on
    // screen. The prose is set denser than on screen, with tighter headings and gaps, so
    // that a 4 x 4 solution takes two pages, whatever its numbers, names and stalls; the
    // names under the numbers of a list keep 8pt. Chromium cuts the page's content a
    // fraction of a pixel inside the margin: a box as wide as the page would lose most of
    // its right border, so the body stops 2px short of it.
    "@media print{body{margin:0 2px 0 0;font-size:9.5pt;line-height:1.15}nav.toc{display:none}"
    "h1{font-size:14pt;margin:0 0 .2em}h2{font-size:11pt;margin:.4em 0 .15em}p{margin:.12em 0}"
    "section{margin:0 0 .35em}.legend{font-size:8pt;padding:.15em .7em}.legend ul{margin:.1em 0}"
    ".legend li{margin:0}.row{gap:.6em 1.2em}.total{font-size:12pt;margin:.2em 0}"
    // The tableaux in 8.5pt with tight cells, so that numbers of four digits and a sign
    // keep two tableaux and a column of words across the page; the names in their headers
    // at 6.5pt, whatever the tableau's type.
    "table{font-size:8.5pt;line-height:1.12}td,th{padding:1px 2px}"
    "table:not(.small):not(.tiny) th>.n{font-size:6.5pt}"
    // The words beside the tableaux in the captions' type; an iteration takes the page's
    // width, its heading at the head of its words, and the iterations follow one another
    // (a flex row of them would not break between pages). The reduction's words go after
    // its tableaux, into what the last line of them leaves.
    ".steps{font-size:8pt;line-height:1.15}figcaption{font-size:8pt;line-height:1.15}.its{display:block}"
    ".reduction>.steps{order:1}.reduction>.figs{display:contents}"
    ".legend{line-height:1.15}table.list span.n{font-size:8pt}}";

// Above this order the report summarises: of the iterations only lines of a table; of
// the tableaux only the entered matrix and the final one with the potentials on its
// margins, in tiny print, so that an order-200 report stays within twenty pages.
constexpr int SummaryOrderLimit = 50;

// The classic method draws at most this many iterations (two tableaux each); the rest are
// lines of a table.
constexpr std::size_t ClassicDrawnLimit = 60;

// ---- Texts ----

// Joins the parts into one text. (Chains of std::string "+" trip a false -Wrestrict
// warning of GCC 12 at -O3.)
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

// A number of a tableau or a sentence: thin spaces between thousands, a true minus sign.
std::string Num(TValue value) { return NumberText(value); }


std::string CellName(const TGridCell& cell) {
  return Cat("(", std::to_string(cell.Row), ", ", std::to_string(cell.Column), ")");
}

std::string CellList(const std::vector<TGridCell>& cells) {
  std::string text;
  for (const TGridCell& cell : cells) {
    if (!text.empty()) text += ", ";
    text += CellName(cell);
  }
  return text;
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) {
    if (!text.empty()) text += ", ";
    text += std::to_string(number);
  }
  return text;
}

// ---- Tableaux ----

// What one tableau shows beside its numbers.
struct TDrawing {
  const TLineMarks* Lines = nullptr;     // shade the covered lines, "+" on the marked ones
  const TLineMarks* Shifted = nullptr;   // red where the amount was lost, green where gained
  const TTableau* Previous = nullptr;    // red where a Value fell since, green where it rose
  const std::vector<TGridCell>* Ringed = nullptr;
  bool Crosses = true;                   // strike the crossed zeros through
  bool FreeZeros = false;                // shade the zeros neither starred nor crossed
  bool ResultTexts = false;              // "*" alone on a star, as "Заценить" writes it
  const std::vector<TValue>* RowMargin = nullptr;  // a column of numbers at the right, 1..N
  std::string RowMarginTitle;
  const std::vector<TValue>* ColumnMargin = nullptr;  // a row of numbers at the bottom, 1..N
  std::string ColumnMarginTitle;
  // The matrix's own rows and columns, when it was padded to a square: drawn alone
  // (Entered), or with "доп." under the number of each filler line beyond them (Filler).
  int OwnRows = 0;
  int OwnColumns = 0;
  bool Entered = false;
  bool Filler = false;
  // The lines' names in the headers (where they fit): on the entered matrix and the
  // final one; the tableaux between give the numbers alone, narrow enough to stand two
  // or three across the page.
  bool Names = false;
};

// The label of a filler line under its number.
constexpr std::string_view kFillerLabel = "<br><span class=\"n\">доп.</span>";

bool Marked(const std::vector<bool>& marks, int i) {
  return static_cast<std::size_t>(i) < marks.size() && marks[static_cast<std::size_t>(i)];
}

// ---- How wide things print ----
//
// A tableau must never run past the right edge of the page: there is no scrolling on
// paper. The report has no layout engine, so it estimates each column's printed width from
// its texts in the fonts the styles set (DejaVu Sans, whose digits are 0.636 em wide),
// erring on the wide side, and puts as many columns in one table as fit; the rest go to
// further blocks. The styles let a name wrap rather than overflow should an estimate fall
// short.

// The width of A4 less its margins (186 mm) in CSS pixels, less a little slack.
constexpr double kPageWidth = 690;

// A table's type size: normal up to order 10, small up to SummaryOrderLimit, tiny above,
// where two matrices of 40 000 numbers must fit on a few pages.
struct TFont {
  const char* Class;  // of the table
  double Em;          // CSS pixels
  double Cell;        // padding and border of a cell
  double MinWidth;    // the least width of a cell's text, in em
  double Header = 1;  // the headers' type, of the table's
  bool Upwards = false;  // the column numbers written upwards
};

TFont FontOf(int order) {
  if (order > SummaryOrderLimit) return {" class=\"tiny\"", 5.5 * 4 / 3, 2, 1, 5.0 / 5.5, true};
  if (order > 10) return {" class=\"small\"", 10, 5, 1};
  return {"", 14, 7, 1.4};
}

// The printed width of a text in em of its own font: digits as DejaVu Sans draws them,
// other characters as its widest ordinary letters, so that the estimate errs wide.
double TextEm(std::string_view text) {
  double em = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte of a UTF-8 character
    if (byte >= '0' && byte <= '9') {
      em += 0.64;
    } else if (byte == ' ') {
      em += 0.32;
    } else if (byte < 0x80) {
      em += byte >= 'a' && byte <= 'z' ? 0.62 : byte == '+' ? 0.84 : 0.75;
    } else {
      em += 0.85;  // Cyrillic and the rest: Ж, Ш, Щ, Ю and Ы are the widest
    }
  }
  return em;
}

// The width of a number as Num writes it, in em: digits, a minus sign, thin spaces.
double NumberEm(TValue value) {
  const std::string digits = std::to_string(value < 0 ? -(value + 1) : value);
  return 0.64 * static_cast<double>(digits.size()) + (value < 0 ? 0.84 : 0.0) +
         0.2 * static_cast<double>((digits.size() - 1) / 3);
}

// A name is shown in the tableaux' headers when it is at most this wide, in em of the
// names' type (0.65 of the table's); longer names are listed once, by number, before the
// first tableau, and the tableaux give the numbers alone. A column name wider than a few
// numbers would make every tableau split into blocks for its sake.
constexpr double kColumnNameEm = 8.5;
constexpr double kRowNameEm = 17;

bool NamesFit(const std::shared_ptr<const std::vector<std::string>>& names, double limit) {
  if (!names) return false;
  return std::all_of(names->begin(), names->end(), [limit](const std::string& name) { return TextEm(name) <= limit; });
}

bool RowNamesShown(const TTableau& t) { return NamesFit(t.RowNames, kRowNameEm); }
bool ColumnNamesShown(const TTableau& t) { return NamesFit(t.ColumnNames, kColumnNameEm); }

// A line's name as its header shows it, or nothing when the names are listed apart.
std::string NameOf(const std::shared_ptr<const std::vector<std::string>>& names, int i, bool shown) {
  return shown && static_cast<std::size_t>(i) <= names->size() ? EscapeHtml((*names)[static_cast<std::size_t>(i - 1)])
                                                               : std::string();
}

// The columns first..last of a tableau as one table: the header row (repeated on every
// printed page the table runs over), the row numbers with the rows' names beside them,
// the row margin when asked.
void TableauBlock(std::string& out, const TTableau& t, const TDrawing& d, int first, int last, bool rowMargin) {
  const int n = t.Order;
  out += Cat("<table", FontOf(n).Class, ">");
  out += "<thead><tr><th>";
  const bool rowNames = d.Names && RowNamesShown(t);
  const bool columnNames = d.Names && ColumnNamesShown(t);
  for (int c = first; c <= last; ++c) {
    out += "<th>" + std::to_string(c);
    if (d.Lines != nullptr && Marked(d.Lines->Columns, c)) out += '+';
    if (const std::string name = NameOf(t.ColumnNames, c, columnNames); !name.empty())
      out += Cat("<br><span class=\"n\">", name, "</span>");
    if (d.Filler && c > d.OwnColumns) out += kFillerLabel;
  }
  if (rowMargin) out += "<th class=\"g\">" + d.RowMarginTitle;
  out += "</thead>";
  for (int r = 1; r <= (d.Entered ? d.OwnRows : n); ++r) {
    out += "<tr><th>" + std::to_string(r);
    const bool rowMarked = d.Lines != nullptr && Marked(d.Lines->Rows, r);
    if (rowMarked) out += '+';
    if (const std::string name = NameOf(t.RowNames, r, rowNames); !name.empty())
      out += Cat(" <span class=\"n\">", name, "</span>");
    if (d.Filler && r > d.OwnRows) out += kFillerLabel;
    for (int c = first; c <= last; ++c) {
      const TValue value = t.Value(r, c);
      const char mark = t.Mark(r, c);
      std::string classes;
      auto add = [&classes](const char* name) {
        if (!classes.empty()) classes += ' ';
        classes += name;
      };
      if (mark == StarMark) add("s");
      if (d.Crosses && !d.ResultTexts && mark == CrossMark && value == 0) add("x");
      if (d.Lines != nullptr) {
        const bool columnMarked = Marked(d.Lines->Columns, c);
        // Lines run through the unmarked rows and the marked columns.
        if (!rowMarked) add("h");
        if (columnMarked) add("v");
        if (rowMarked && !columnMarked && value == 0) add("u");
      }
      if (d.Shifted != nullptr) {
        const bool r0 = Marked(d.Shifted->Rows, r);
        const bool c0 = Marked(d.Shifted->Columns, c);
        if (r0 && !c0) add("m");
        if (!r0 && c0) add("p");
      }
      if (d.Previous != nullptr) {
        const TValue before = d.Previous->Value(r, c);
        if (value < before) add("m");
        if (value > before) add("p");
      }
      if (d.FreeZeros && value == 0 && mark == BlankMark) add("f");
      if (d.Ringed != nullptr && std::find(d.Ringed->begin(), d.Ringed->end(), TGridCell{r, c}) != d.Ringed->end())
        add("r");
      if (t.IsForbidden(r, c) && mark != StarMark) {
        // A forbidden cell: its stand-in number means nothing to the reader.
        out += "<td class=\"g\">—";
        continue;
      }
      out += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
      if (mark == StarMark) {
        out += d.ResultTexts ? "*" : Num(value) + "*";
      } else {
        out += Num(value);
      }
    }
    if (rowMargin) out += "<td class=\"g\">" + Num((*d.RowMargin)[static_cast<std::size_t>(r)]);
  }
  if (d.ColumnMargin != nullptr) {
    out += "<tr><th class=\"g\">" + d.ColumnMarginTitle;
    for (int c = first; c <= last; ++c) out += "<td class=\"g\">" + Num((*d.ColumnMargin)[static_cast<std::size_t>(c)]);
    if (rowMargin) out += "<td class=\"g\">";
  }
  out += "</table>";
}

// Whether the tableau's cells carry a mark drawn beside the number: a "*" after it, or a
// ▼, ▲ or ○ before it.
bool CellMarked(const TTableau& t, const TDrawing& d, std::size_t i) {
  return t.Marks[i] == StarMark || d.Shifted != nullptr || d.Previous != nullptr || d.FreeZeros;
}

// The columns of each block of the tableau: as many as fit across the page, each column
// as wide as its widest text, the row numbers (and names) again at the left of every
// block, the row margin at the right of the last.
std::vector<std::pair<int, int>> Blocks(const TTableau& t, const TDrawing& d) {
  const int n = d.Entered ? d.OwnColumns : t.Order;
  const int rows = d.Entered ? d.OwnRows : t.Order;
  const TFont font = FontOf(t.Order);
  const double nameType = 0.65;  // the names' type in a header, of the table's
  const auto px = [&font](double em) { return em * font.Em + font.Cell; };
  const auto margin = [](const std::vector<TValue>* values, int count) {
    double width = 0;
    if (values != nullptr)
      for (int i = 1; i <= count; ++i) width = std::max(width, NumberEm((*values)[static_cast<std::size_t>(i)]));
    return width;
  };
  // The row header: its number with "+", or "доп.", and its name.
  const std::string plus = d.Lines != nullptr ? "+" : "";
  double rowHeader = font.Header * TextEm(std::to_string(rows) + plus);
  if (d.ColumnMargin != nullptr) rowHeader = std::max(rowHeader, TextEm(d.ColumnMarginTitle));
  if (d.Names && RowNamesShown(t))
    for (const std::string& rowName : *t.RowNames) rowHeader = std::max(rowHeader, font.Header * (TextEm(std::to_string(rows) + plus + " ") + nameType * TextEm(rowName)));
  const double fixed = px(rowHeader);
  const double rowMargin =
      d.RowMargin != nullptr ? px(std::max(margin(d.RowMargin, rows), TextEm(d.RowMarginTitle))) : 0;
  const bool columnNames = d.Names && ColumnNamesShown(t);
  std::vector<std::pair<int, int>> blocks;
  double used = fixed;
  for (int c = 1; c <= n; ++c) {
    // A number written upwards is as wide as a line of its type.
    double em = std::max(font.MinWidth, font.Header * (font.Upwards ? 1.2 : TextEm(std::to_string(c) + plus)));
    if (columnNames && static_cast<std::size_t>(c) <= t.ColumnNames->size())
      em = std::max(em, nameType * TextEm((*t.ColumnNames)[static_cast<std::size_t>(c - 1)]));
    if (d.Filler && c > d.OwnColumns) em = std::max(em, nameType * TextEm("доп."));
    for (int r = 1; r <= rows; ++r) {
      const std::size_t i = t.Index(r, c);
      if (t.IsForbidden(r, c) && t.Marks[i] != StarMark) {
        em = std::max(em, 1.0);
        continue;
      }
      // A star's number is bold, a tenth wider, with the "*" after it.
      em = std::max(em, t.Marks[i] == StarMark ? 1.1 * NumberEm(t.Values[i]) + 0.6
                                               : NumberEm(t.Values[i]) + (CellMarked(t, d, i) ? 0.6 : 0.0));
    }
    if (d.ColumnMargin != nullptr) em = std::max(em, NumberEm((*d.ColumnMargin)[static_cast<std::size_t>(c)]));
    const double width = px(em);
    if (!blocks.empty() && used + width <= kPageWidth) {
      blocks.back().second = c;
      used += width;
    } else {
      blocks.emplace_back(c, c);
      used = fixed + width;
    }
  }
  // The margin goes with the last column: when it does not fit there, the last column
  // moves to a block of its own.
  if (!blocks.empty() && rowMargin > 0 && used + rowMargin > kPageWidth && blocks.back().first < blocks.back().second) {
    --blocks.back().second;
    blocks.emplace_back(n, n);
  }
  return blocks;
}

// The tableau as one table, or, when its columns do not fit across a page, as blocks of
// columns one under another, each with the row numbers again; the row margin goes with
// the last block.
void Tableau(std::string& out, const TTableau& t, const TDrawing& d) {
  const int n = d.Entered ? d.OwnColumns : t.Order;
  const std::vector<std::pair<int, int>> blocks = Blocks(t, d);
  if (blocks.size() <= 1) {
    TableauBlock(out, t, d, 1, n, d.RowMargin != nullptr);
    return;
  }
  for (const auto& [first, last] : blocks) {
    out += Cat("<p class=\"block\">Столбцы ", std::to_string(first), "–", std::to_string(last), " из ",
               std::to_string(n), ":</p>");
    TableauBlock(out, t, d, first, last, d.RowMargin != nullptr && last == n);
  }
}

void Figure(std::string& out, const TTableau& t, const TDrawing& d, const std::string& caption) {
  // A tableau taller than a page, or in blocks, may break between its rows.
  const std::size_t at = out.size();
  Tableau(out, t, d);
  const bool blocks = out.find("<p class=\"block\">", at) != std::string::npos;
  out.insert(at, t.Order > DrawnOrderLimit || blocks ? "<figure class=\"tall\">" : "<figure>");
  if (!caption.empty()) out += "<figcaption>" + caption + "</figcaption>";
  out += "</figure>";
}

// ---- Facts read off the record ----

bool IsWindow(const TStepRecord& record) { return record.Method == TStepMethod::Window; }

// Whether the iterations are drawn as tableaux (the order is small enough).
bool Drawn(const TStepRecord& record) { return record.Order <= DrawnOrderLimit; }

// The numbers of `values` with the marks of `marks`: the picture after a step, which keeps
// the step's stars and crosses (shown on zeros only) on the numbers it left.
TTableau WithMarksOf(const TTableau& values, const TTableau& marks) {
  TTableau t = values;
  t.Marks = marks.Marks;
  return t;
}

// The same numbers with no marks: the classic method's pictures after a subtraction.
TTableau Unmarked(const TTableau& values) {
  TTableau t = values;
  t.Marks.assign(t.Values.size(), BlankMark);
  return t;
}

// Which of the window's tableaux the report draws: every one up to DrawnOrderLimit while
// DrawnTableauLimit lasts (in the order the steps came), and above that order the first
// iteration's alone. Indexed by step; After is the picture after the step (an adjustment,
// a cycle, a path).
struct TDrawnSteps {
  std::vector<bool> Start;
  std::vector<bool> After;
  std::vector<bool> Repeats;  // an Adjustment's picture after the cycle that follows it
};

TDrawnSteps WindowDrawnSteps(const TStepRecord& record) {
  const std::size_t count = record.Steps.size();
  TDrawnSteps drawn{std::vector<bool>(count, false), std::vector<bool>(count, false), std::vector<bool>(count, false)};
  int budget = record.Order <= DrawnOrderLimit ? DrawnTableauLimit : 0;
  const auto draw = [&budget] {
    if (budget == 0) return false;
    --budget;
    return true;
  };
  bool first = true;
  for (std::size_t i = 0; i < count; ++i) {
    const TStep& step = record.Steps[i];
    if (!step.Matrix) continue;
    switch (step.Kind) {
      case TStepKind::Lines:
      case TStepKind::Adjustment:
        drawn.Start[i] = draw() || (first && record.Order > DrawnOrderLimit);
        first = false;
        if (step.Kind == TStepKind::Adjustment && step.Amount != 0 && drawn.Start[i] && i + 1 < count &&
            record.Steps[i + 1].Matrix && draw()) {
          drawn.After[i] = true;
          if (record.Steps[i + 1].Kind == TStepKind::Cycle && i + 2 < count && record.Steps[i + 2].Matrix && draw())
            drawn.Repeats[i] = true;
        }
        break;
      case TStepKind::FreeStars:
        drawn.Start[i] = !step.NewStars.empty() && record.Order <= DrawnOrderLimit && draw();
        break;
      case TStepKind::Path:
        drawn.After[i] = record.Order <= DrawnOrderLimit && i + 1 < count && record.Steps[i + 1].Matrix && draw();
        break;
      default: break;
    }
  }
  return drawn;
}

// ---- Sections ----

void Head(std::string& out, const TStepRecord& record) {
  out += "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width\">"
         "<title>Ход решения задачи о назначениях</title><style>";
  out += kStyle;
  out += "</style></head><body>\n<h1>Ход решения задачи о назначениях</h1><p>";
  out += record.Type == TProblemType::Maximum ? "Задача на максимум" : "Задача на минимум";
  // The shape entered: a padded matrix's filler lines are the method's, not the problem's.
  out += ", размерность " + std::to_string(record.Rows) + " × " + std::to_string(record.Columns);
  if (record.Source == StandardInputName) {
    out += ", матрица со стандартного ввода";
  } else if (!record.Source.empty()) {
    out += ", матрица из «" + EscapeHtml(record.Source) + "»";
  }
  out += ".</p>\n";
  if (!record.Note.empty()) out += Cat("<p>", EscapeHtml(record.Note), "</p>\n");
  if (record.Feasible)
    out += Cat("<p>", EscapeHtml(IsWindow(record) ? WindowMethodText() : ClassicMethodText()), "</p>\n");
}

// The legend's line for the forbidden cells, when the problem has any.
std::string ForbiddenLegend(const TStepRecord& record) {
  return std::find(record.Forbidden.begin(), record.Forbidden.end(), true) != record.Forbidden.end()
             ? "<li>— запрещённая ячейка: это назначение недопустимо.</li>"
             : "";
}

void Legend(std::string& out, const TStepRecord& record) {
  if (!IsWindow(record)) {
    out += "<section class=\"legend\"><h2>Как читать этот отчёт</h2><ul>"
           "<li>Клетка (i, j) — строка i, столбец j. <b>0*</b> — ноль из наибольшего набора независимых нулей "
           "(никакие два не стоят в одной строке или одном столбце). «+» у номера — отмеченная строка или "
           "столбец.</li>"
           "<li>Отметка: сначала строки без *, затем столбцы, где в отмеченной строке есть ноль, затем строки, "
           "где * стоит в отмеченном столбце, и так, пока отмечается новое. Линии проводятся через "
           "неотмеченные строки и отмеченные столбцы: они покрывают все нули, и их столько же, сколько *. "
           "Покрытые клетки закрашены, клетки под двумя линиями — темнее.</li>"
           "<li>Клетка с наименьшим непокрытым числом обведена. После вычитания красным и знаком ▼ выделены "
           "клетки, из которых оно вычтено, зелёным и знаком ▲ — к которым прибавлено. Знаки и рамки видны и при "
           "чёрно-белой печати.</li>";
    out += ForbiddenLegend(record);
    out += "</ul></section>\n";
    return;
  }
  out += "<section class=\"legend\"><h2>Как читать этот отчёт</h2><ul>"
         "<li>Клетка (i, j) — строка i, столбец j. <b>0*</b> — назначенный ноль, <s>0</s> — зачёркнутый "
         "ноль (в этой итерации его назначить нельзя). «+» у номера — отмеченная строка или столбец. "
         "Линии проведены через неотмеченные строки и отмеченные столбцы: покрытые клетки закрашены, "
         "клетки под двумя линиями — темнее. Непокрытый ноль обведён красным.</li>"
         "<li>После сдвига красным и знаком ▼ выделены клетки, из которых вычтено, зелёным и знаком ▲ — к которым "
         "прибавлено; свободные нули застоя — жёлтым и знаком ○. Знаки видны и при чёрно-белой печати.</li>"
         "<li>Как идёт этот вариант метода. Одиночные нули назначаются сначала по строкам сверху вниз "
         "(в строке ровно один свободный ноль — он получает *, остальные нули его столбца "
         "зачёркиваются), затем так же по столбцам слева направо; проходы повторяются, пока свободные "
         "нули есть. Если назначено меньше N нулей, отмечается только первая строка без *, затем "
         "столбцы её зачёркнутых нулей, затем строки * в этих столбцах, и на этом отметка "
         "заканчивается. Сдвиг — наименьшее непокрытое число, но не больше 1 000 000: оно вычитается "
         "из непокрытых клеток и прибавляется к клеткам под двумя линиями. Затем все пометки "
         "стираются и нули назначаются заново. Если назначать нечего (свободные нули соперничают и "
         "ни один не одиночный), если сдвиг равен 0 или если сдвиги продвигаются слишком медленно, "
         "расчёт завершается кратчайшими увеличивающими путями.</li>"
         "<li>В обычном учебном виде метода при равных возможностях назначают любой ноль, отметку "
         "ведут от всех строк без назначения и продолжают, пока она находит новые строки и столбцы, "
         "линий всегда столько, сколько назначено нулей, и сдвиг не ограничен. Поэтому таблицы "
         "здесь могут разойтись с решением от руки уже в первой итерации; итоговая сумма от этого не "
         "зависит.</li>"
         "<li>Звёздочки расставляются заново в каждой итерации, поэтому число назначенных нулей может "
         "от итерации к итерации и уменьшиться: после сдвига одиночными становятся другие нули.</li>";
  out += ForbiddenLegend(record);
  out += "</ul></section>\n";
}

// The names too long for the tableaux' headers, listed once by number: the tableaux then
// give the numbers alone.
void NamesLegend(std::string& out, const TTableau& entered) {
  const auto list = [&out](const std::shared_ptr<const std::vector<std::string>>& names, const char* title) {
    out += Cat("<figure><table class=\"list names\"><thead><tr><th>", title, "<th>Название</thead>");
    for (std::size_t i = 0; i < names->size(); ++i)
      out += Cat("<tr><td>", std::to_string(i + 1), "<td>", EscapeHtml((*names)[i]));
    out += "</table></figure>";
  };
  const bool rows = entered.RowNames && !RowNamesShown(entered);
  const bool columns = entered.ColumnNames && !ColumnNamesShown(entered);
  if (!rows && !columns) return;
  out += Cat("<p>", rows && columns ? "Названия строк и столбцов" : rows ? "Названия строк" : "Названия столбцов",
             " длинные, поэтому в таблицах ниже ", rows && columns ? "строки и столбцы" : rows ? "строки" : "столбцы",
             " обозначены номерами:</p><div class=\"row\">");
  if (rows) list(entered.RowNames, "Строка");
  if (columns) list(entered.ColumnNames, "Столбец");
  out += "</div>";
}

void Reduction(std::string& out, const TStepRecord& record) {
  out += "<section id=\"reduction\" class=\"long\"><h2>Исходная матрица и приведение</h2>";
  NamesLegend(out, record.Entered);
  const bool maximum = record.Converted.has_value();
  // The words beside the tableaux where they leave room for them, above where not (on
  // paper after them).
  out += "<div class=\"row reduction\"><div class=\"steps\">";
  if (maximum)
    out += "<p>Задача на максимум сводится к задаче на минимум: каждое число заменено разностью "
           "наибольшего числа матрицы, " + Num(record.Largest) + ", и самого числа.</p>";
  // The tableaux in a row of their own, unless the names make the entered one wide: the
  // words then stand beside the first two tableaux and the rest go under them.
  const bool named = RowNamesShown(record.Entered) || ColumnNamesShown(record.Entered);
  out += "<p>Из каждой строки вычтено её наименьшее число (справа), затем из каждого столбца — его "
         "наименьшее число (снизу).</p></div>";
  if (!named) out += "<div class=\"row figs\">";
  const bool padded = record.Rows != record.Order || record.Columns != record.Order;
  // From the padded square on, each filler line is labelled "доп." under its number.
  TDrawing filler;
  filler.OwnRows = record.Rows;
  filler.OwnColumns = record.Columns;
  filler.Filler = padded;
  TDrawing entered = filler;
  entered.Filler = false;
  entered.Entered = padded;
  entered.Names = true;
  const std::string fillerWords =
      padded ? Cat(" Дополнена до квадрата ", record.Rows < record.Order ? "строками" : "столбцами",
                   " из нулей (доп.).")
             : std::string();
  TDrawing rows = filler;
  rows.RowMargin = &record.RowMinima;
  rows.RowMarginTitle = "min";
  if (maximum) {
    Figure(out, record.Entered, entered, "Исходная матрица.");
    Figure(out, *record.Converted, rows,
           "После замены: " + Num(record.Largest) + " минус число; справа — наименьшие числа строк." + fillerWords);
  } else if (padded) {
    Figure(out, record.Entered, entered, "Исходная матрица.");
    Figure(out, record.Entered, rows, Cat(fillerWords.substr(1), " Справа — наименьшие числа строк."));
  } else {
    rows.Names = true;
    Figure(out, record.Entered, rows, "Исходная матрица; справа — наименьшие числа строк.");
  }
  TDrawing columns = filler;
  columns.ColumnMargin = &record.ColumnMinima;
  columns.ColumnMarginTitle = "min";
  Figure(out, record.AfterRows, columns, "После вычитания по строкам; снизу — наименьшие числа столбцов.");
  Figure(out, record.Prepared, filler, "После вычитания по столбцам: с этой матрицы начинаются итерации.");
  out += named ? "</div></section>\n" : "</div></div></section>\n";
}

// The same reduction for an order above the drawn limit: the entered matrix and the minima.
void ReductionInLines(std::string& out, const TStepRecord& record) {
  out += "<section id=\"reduction\" class=\"long\"><h2>Исходная матрица и приведение</h2>";
  NamesLegend(out, record.Entered);
  TDrawing entered;
  entered.OwnRows = record.Rows;
  entered.OwnColumns = record.Columns;
  entered.Entered = record.Rows != record.Order || record.Columns != record.Order;
  entered.Names = true;
  Figure(out, record.Entered, entered, "");
  if (record.Converted)
    out += "<p>Задача на максимум сводится к задаче на минимум: каждое число заменено разностью "
           "наибольшего числа матрицы, " + Num(record.Largest) + ", и самого числа.</p>";
  auto minima = [&out](const char* title, const std::vector<TValue>& values) {
    out += "<p>" + std::string(title);
    for (std::size_t i = 1; i < values.size(); ++i) out += (i > 1 ? ", " : " ") + Num(values[i]);
    out += ".</p>";
  };
  minima("Наименьшие числа строк, вычтенные из строк:", record.RowMinima);
  minima("Наименьшие числа столбцов после этого, вычтенные из столбцов:", record.ColumnMinima);
  out += "</section>\n";
}

// The caption of an iteration's first tableau in the window's method.
std::string WindowCaption(const TStep& step, int order, bool stalledAfter) {
  std::string caption = "Одиночные нули назначены: " + std::to_string(step.Stars) + " из " + std::to_string(order) + ".";
  if (step.FreeZeros > 0) {
    caption += " Свободные нули (выделены жёлтым, ○) остались, но ни в одной строке и ни в одном столбце нет ровно "
               "одного: правилу одиночных нулей не из чего выбрать. Это застой.";
  } else if (step.Stars == order) {
    caption += " Назначение полное: по одной * в каждой строке и каждом столбце.";
  } else if (step.Kind != TStepKind::Adjustment && stalledAfter) {
    caption += " Дальше расчёт завершается кратчайшими увеличивающими путями (ниже).";
  }
  if (step.Kind == TStepKind::Adjustment)
    caption += " " + EscapeHtml(WindowMarkingText(step, order)) + WindowAmountText(step);
  return caption;
}

// One iteration with its tableaux, either method: the matrix with its zeros, marks and
// lines, and after an adjustment the matrix it left (and, in the window's method, the one
// a cycle taken at once left).
void DrawnIteration(std::string& out, const TStepRecord& record, const TDrawnSteps* drawn, std::size_t i) {
  const TStep& step = record.Steps[i];
  const int n = record.Order;
  const bool window = IsWindow(record);
  const bool adjusted = step.Kind == TStepKind::Adjustment;
  // The heading and the words in a column beside the tableaux where they leave room for
  // one, above them where not.
  out += Cat("<section id=\"iteration-", std::to_string(step.Number), "\"><div class=\"row\"><div class=\"steps\"><h2>Итерация ",
             std::to_string(step.Number), "</h2>");
  if (!window) {
    out += Cat("<p>", EscapeHtml(IndependentZerosText(step)), "<br>", EscapeHtml(MarkingText(step)), "<br>",
               EscapeHtml(LinesText(step, n)), "<br>", EscapeHtml(adjusted ? AdjustmentText(step) : FinishedText()));
    // The last matrix is drawn once, with the potentials, in the result.
    if (!adjusted) {
      out += " Эта матрица — последняя, она показана в разделе «Итог».</p></div></div></section>\n";
      return;
    }
    out += "</p></div><div class=\"row\">";
  }
  const std::vector<TGridCell> least{step.Least};
  TDrawing drawing;
  if (window && !adjusted && step.Stars == n) {
    // The full assignment's matrix is the final one, drawn once, with the potentials, in the result.
    out += Cat("<p>", WindowCaption(step, n, record.Stalled), " Эта матрица — итоговая, она показана в разделе «Итог».</p></div></div></section>\n");
    return;
  }
  const bool after = window ? drawn->After[i] : adjusted;
  const TStep* cycle =
      window && i + 1 < record.Steps.size() && record.Steps[i + 1].Kind == TStepKind::Cycle ? &record.Steps[i + 1] : nullptr;
  if (window) {
    // Each tableau keeps a short caption that says which it is.
    out += Cat("<p>", WindowCaption(step, n, record.Stalled), "</p>");
    if (cycle != nullptr) out += "<p>" + CycleText(*cycle) + "</p>";
    out += "</div><div class=\"row\">";
    drawing.FreeZeros = step.FreeZeros > 0;
    if (adjusted) drawing.Lines = &step.Marks;
    Figure(out, *step.Matrix, drawing, "");
  } else {
    drawing.Lines = &step.Marks;
    drawing.Crosses = false;
    drawing.Ringed = &least;
    Figure(out, *step.Matrix, drawing,
           "Независимые нули (*), отметки (+) и линии; наименьшее непокрытое число обведено.");
  }
  if (after) {
    const TTableau& next = *record.Steps[i + 1].Matrix;
    TDrawing shifted;
    shifted.Shifted = &step.Marks;
    if (window) {
      Figure(out, WithMarksOf(next, *step.Matrix), shifted, "После сдвига на " + Num(step.Amount) + ": ▼ вычтено, ▲ прибавлено.");
    } else {
      shifted.Crosses = false;
      Figure(out, Unmarked(next), shifted,
             EscapeHtml(Cat("После вычитания ", NumberText(step.Amount), ": вычтено из непокрытых клеток "
                            "(красные, ▼), прибавлено на пересечениях линий (зелёные, ▲).")));
    }
  }
  if (cycle != nullptr && drawn->Repeats[i]) {
    // One adjustment repeated moves the same lines; a longer cycle is shown by what it changed.
    const TTableau afterAdjustment = WithMarksOf(*cycle->Matrix, *step.Matrix);
    TDrawing repeats;
    if (cycle->Period == 1) {
      repeats.Shifted = &step.Marks;
    } else {
      repeats.Previous = &afterAdjustment;
    }
    Figure(out, WithMarksOf(*record.Steps[i + 2].Matrix, *step.Matrix), repeats,
           cycle->Period == 1 ? "После повторов сдвига." : "После повторов цикла.");
  }
  out += "</div></div></section>\n";
}

// The first iteration of a window's calculation above the drawn order, with its lines.
void FirstIteration(std::string& out, const TStepRecord& record, const TStep& step) {
  const int n = record.Order;
  out += "<section id=\"first\" class=\"long\"><h2>Первая итерация</h2>";
  TDrawing drawing;
  std::string caption = "Одиночные нули назначены: " + std::to_string(step.Stars) + " из " + std::to_string(n) + ".";
  if (step.Kind == TStepKind::Adjustment) {
    drawing.Lines = &step.Marks;
    caption += " " + EscapeHtml(WindowMarkingText(step, n)) + WindowAmountText(step);
  }
  Figure(out, *step.Matrix, drawing, caption);
  out += "</section>\n";
}

// Whether two iterations of the window's method make the same line of the table: the same
// counts and amount, no repeats.
bool SameLine(const TStep& a, const TStep& b) {
  return a.Stars == b.Stars && (a.FreeZeros > 0) == (b.FreeZeros > 0) && a.Kind == b.Kind && a.Amount == b.Amount &&
         a.Marks.MarkedRows() == b.Marks.MarkedRows() && a.Marks.MarkedColumns() == b.Marks.MarkedColumns();
}

// The window's iteration, or the iterations step.Number..last alike, as a line of the table.
void WindowIterationLine(std::string& out, const TStep& step, const TStep* cycle, int last, int order) {
  out += Cat("<tr><td>", std::to_string(step.Number));
  if (last > step.Number) out += Cat("–", std::to_string(last));
  out += Cat("<td>", std::to_string(step.Stars));
  if (step.Kind != TStepKind::Adjustment) {
    out += step.FreeZeros > 0    ? "<td colspan=\"4\">застой: свободные нули соперничают"
           : step.Stars == order ? "<td colspan=\"4\">назначение полное"
                                 : "<td colspan=\"4\">дальше — кратчайшие увеличивающие пути";
    return;
  }
  const int rows = step.Marks.MarkedRows();
  const int columns = step.Marks.MarkedColumns();
  out += "<td>" + std::to_string(rows) + "<td>" + std::to_string(columns) + "<td>" +
         std::to_string(order - rows + columns) + "<td>";
  if (step.Amount == 0) {
    out += "0: застой";
  } else {
    out += Num(step.Amount);
    if (cycle != nullptr)
      out += (cycle->Period > 1 ? ", затем цикл из " + CountText(cycle->Period, "итерации", "итераций", "итераций") +
                                      " ещё "
                                : std::string(", затем ещё ")) +
             CountText(cycle->Repeats, "раз", "раза", "раз") + " (до итерации " + std::to_string(cycle->LastRepeated) +
             ")";
  }
}

// The classic iterations from step `from` on as lines of one table; a run of iterations
// with the same number of independent zeros is one line, so the table has at most N + 1.
void ClassicIterationLines(std::string& out, const TStepRecord& record, std::size_t from, std::size_t end) {
  const int n = record.Order;
  for (std::size_t i = from; i < end;) {
    const TStep& step = record.Steps[i];
    const bool adjusted = step.Kind == TStepKind::Adjustment;
    std::size_t last = i;
    TValue sum = adjusted ? step.Amount : 0;
    while (last + 1 < end && record.Steps[last + 1].Stars == step.Stars &&
           record.Steps[last + 1].Kind == TStepKind::Adjustment) {
      ++last;
      sum += record.Steps[last].Amount;
    }
    const int lines = step.Marks.Lines();
    out += Cat("<tr><td>", std::to_string(i + 1), last > i ? Cat("–", std::to_string(last + 1)) : std::string(),
               "<td>", NumberText(step.Stars), "<td>", NumberText(lines), lines < n ? " &lt; " : " = ", NumberText(n));
    if (last > i) {
      out += Cat("<td colspan=\"2\">", CountText(static_cast<std::int64_t>(last - i + 1), "раз", "раза", "раз"), ", всего ",
                 EscapeHtml(NumberText(sum)));
    } else if (adjusted) {
      out += Cat("<td>", EscapeHtml(NumberText(step.Amount)), "<td>", CellText(step.Least.Row, step.Least.Column));
    } else {
      out += "<td colspan=\"2\">назначение полное";
    }
    i = last + 1;
  }
}

// The head of the table of iterations, either method; `from` 0 when no iteration is drawn.
void IterationTableHead(std::string& out, const TStepRecord& record, bool none) {
  if (IsWindow(record)) {
    out += "<section id=\"iterations\" class=\"long\"><h2>Итерации по строке на каждую</h2><p>";
    out += !none ? "Дальше таблицы не рисуются, чтобы отчёт оставался небольшим."
                 : "Для размерности больше " + std::to_string(DrawnOrderLimit) +
                       " таблицы итераций не рисуются: их не прочесть.";
    out += " Число линий — неотмеченные строки плюс отмеченные столбцы; одинаковые итерации подряд "
           "даны одной строкой.</p>"
           "<table class=\"list\"><tr><th>Итерация<th>Назначено<th>Отмечено строк<th>Отмечено столбцов"
           "<th>Линий<th>Сдвиг";
    return;
  }
  out += Cat("<section id=\"iterations\" class=\"long\"><h2>Итерации по строке на каждую</h2><p>",
             none ? Cat("Для размерности больше ", std::to_string(DrawnOrderLimit), " таблицы итераций не рисуются")
                  : std::string("Дальше таблицы не рисуются, чтобы отчёт оставался небольшим"),
             ": в каждой строке — сколько независимых нулей найдено, сколько проведено линий и какое "
             "наименьшее непокрытое число вычтено. Итерации подряд с тем же числом независимых нулей "
             "даны одной строкой: сколько раз вычиталось и сколько всего.</p>"
             "<table class=\"list\"><thead><tr><th>Итерация<th>Независимых нулей<th>Линий<th>Вычтено<th>Клетка"
             "</thead>");
}

// Every iteration: drawn while the report draws them, then as lines of one table.
void Iterations(std::string& out, const TStepRecord& record) {
  const int n = record.Order;
  // The iterations are the steps up to the finish's (or the window's stalled finish).
  std::size_t end = 0;
  while (end < record.Steps.size() &&
         (record.Steps[end].Kind == TStepKind::Lines || record.Steps[end].Kind == TStepKind::Adjustment ||
          record.Steps[end].Kind == TStepKind::Cycle))
    ++end;
  if (!IsWindow(record)) {
    // At most ClassicDrawnLimit iterations are drawn; the rest are lines of a table.
    const std::size_t drawn = Drawn(record) ? std::min(end, ClassicDrawnLimit) : 0;
    for (std::size_t i = 0; i < drawn; ++i) DrawnIteration(out, record, nullptr, i);
    if (drawn < end) {
      IterationTableHead(out, record, drawn == 0);
      ClassicIterationLines(out, record, drawn, end);
      out += "</table></section>\n";
    }
    return;
  }
  const TDrawnSteps drawn = WindowDrawnSteps(record);
  bool inTable = false;
  bool inRow = false;
  bool first = true;
  for (std::size_t i = 0; i < end; ++i) {
    const TStep& step = record.Steps[i];
    if (step.Kind == TStepKind::Cycle) continue;
    const bool wasFirst = std::exchange(first, false);
    if (drawn.Start[i] && Drawn(record)) {
      // The drawn iterations stand side by side where two fit across the page.
      if (!inRow) out += "<div class=\"row its\">";
      inRow = true;
      DrawnIteration(out, record, &drawn, i);
      continue;
    }
    if (std::exchange(inRow, false)) out += "</div>\n";
    if (drawn.Start[i] && wasFirst && n <= SummaryOrderLimit) {
      // Above the drawn order only the first tableau, with its lines.
      FirstIteration(out, record, step);
    } else if (drawn.Start[i] && wasFirst) {
      // Above the summary order not even the first tableau: its lines are the table's first.
    }
    if (!inTable) {
      IterationTableHead(out, record, !Drawn(record));
      inTable = true;
    }
    // The iterations alike that follow, none drawn and none with repeats, make one line.
    const auto cycleAfter = [&record, end](std::size_t k) {
      return k + 1 < end && record.Steps[k + 1].Kind == TStepKind::Cycle ? &record.Steps[k + 1] : nullptr;
    };
    std::size_t last = i;
    while (cycleAfter(last) == nullptr && last + 1 < end && !drawn.Start[last + 1] &&
           record.Steps[last + 1].Number == record.Steps[last].Number + 1 && cycleAfter(last + 1) == nullptr &&
           SameLine(step, record.Steps[last + 1]))
      ++last;
    WindowIterationLine(out, step, cycleAfter(i), record.Steps[last].Number, n);
    i = last;
  }
  if (inRow) out += "</div>\n";
  if (inTable) out += "</table></section>\n";
}

// How the window's method finished after a stall: the free zeros starred, then each path
// as the classic adjustments it is made of and the stars it swapped.
void Finish(std::string& out, const TStepRecord& record) {
  const int n = record.Order;
  const TDrawnSteps drawn = WindowDrawnSteps(record);
  out += "<section id=\"finish\"><h2>Застой и как он разрешён</h2><p>В итерации " +
         std::to_string(record.StallIteration) + " метод остановился: " +
         EscapeHtml(StallWords(record.StallKind, record.StallIteration)) +
         "</p><p>Расчёт завершён кратчайшими увеличивающими путями: назначенные нули остаются, "
         "недостающие назначения добавляются по одному. Путь начинается в столбце без * и идёт от него "
         "к строкам и столбцам, которые можно достичь: по нулям столбцов к их строкам, от строки с * — "
         "к столбцу этой *. Когда по нулям идти дальше некуда, числа сдвигаются, как в классическом методе: "
         "наименьшее непокрытое число вычитается из достигнутых столбцов и прибавляется к достигнутым "
         "строкам, и появляется новый ноль. Так до строки без *; тогда нули пути получают *, а * пути "
         "снимаются, и назначено становится на одно больше.</p></section>\n";
  // The matrix the finish started from: the stalled iteration's, when it was drawn.
  const TTableau* previous = nullptr;
  std::size_t at = 0;
  while (at < record.Steps.size() && record.Steps[at].Kind != TStepKind::FreeStars) ++at;
  for (std::size_t k = at; k-- > 0;)
    if (record.Steps[k].Kind != TStepKind::Cycle) {
      if (drawn.Start[k]) previous = &*record.Steps[k].Matrix;
      break;
    }
  if (at < record.Steps.size() && !record.Steps[at].NewStars.empty()) {
    const TStep& free = record.Steps[at];
    // The words beside the tableau, as in an iteration.
    out += Cat("<section><div class=\"row\"><p class=\"steps\">Сначала каждый ноль, в строке и столбце которого ещё "
               "нет *, получает * (столбцы слева направо): ", CellList(free.NewStars), ".</p>");
    if (drawn.Start[at]) {
      TDrawing drawing;
      drawing.Crosses = false;
      drawing.Ringed = &free.NewStars;
      Figure(out, *free.Matrix, drawing, "");
      previous = &*free.Matrix;
    }
    out += "</div></section>\n";
  }
  if (!Drawn(record)) {
    // Above the drawn order each path is a line of one table.
    out += "<section id=\"paths\" class=\"long\"><h2>Пути</h2><p>Каждый путь присоединяет к назначению "
           "один столбец без *; δ — сколько пришлось сдвинуть числа, чтобы путь лёг на нули (0 — путь шёл "
           "только по нулям).</p><table class=\"list\"><thead><tr><th>Путь<th>Столбец<th>Строка без *"
           "<th>Клеток с новой *<th>δ</thead>";
    for (const TStep& path : record.Steps)
      if (path.Kind == TStepKind::Path)
        out += Cat("<tr><td>", std::to_string(path.Number), "<td>", std::to_string(path.NewStars.front().Column),
                   "<td>", std::to_string(path.NewStars.back().Row), "<td>", std::to_string(path.NewStars.size()),
                   "<td>", Num(path.Shift));
    out += "</table></section>\n";
    return;
  }
  for (std::size_t i = at; i < record.Steps.size(); ++i) {
    const TStep& path = record.Steps[i];
    if (path.Kind != TStepKind::Path) continue;
    std::vector<std::pair<int, int>> newStars, oldStars;
    for (const TGridCell& cell : path.NewStars) newStars.emplace_back(cell.Row, cell.Column);
    for (const TGridCell& cell : path.OldStars) oldStars.emplace_back(cell.Row, cell.Column);
    const std::string said = PathStarsText(path.Number, newStars, oldStars);
    // "Путь N" in bold, as the heading of its paragraph.
    const std::size_t colon = said.find(':');
    out += Cat("<section><div class=\"row\"><p class=\"steps\"><b>", EscapeHtml(said.substr(0, colon)), ".</b>",
               EscapeHtml(said.substr(colon + 1)));
    if (path.Shift == 0) {
      out += " Путь идёт только по нулям, числа не меняются.";
    } else {
      out += " " + EscapeHtml(PathShiftText(path, n));
      if (drawn.After[i]) out += " Уменьшенные клетки — красные, ▼, увеличенные — зелёные, ▲.";
    }
    out += "</p>";
    if (drawn.After[i]) {
      TDrawing drawing;
      drawing.Crosses = false;
      drawing.Ringed = &path.NewStars;
      drawing.Previous = previous;
      Figure(out, *record.Steps[i + 1].Matrix, drawing, "");
      previous = &*record.Steps[i + 1].Matrix;
    }
    out += "</div></section>\n";
  }
}

// The chosen cells (columnOf[r], r = 1..N) with their entered numbers; above the drawn
// order several to a line, so that a long list takes few pages.
void AssignmentList(std::string& out, const std::vector<int>& columnOf, const TTableau& entered, int rows) {
  const int n = rows;
  const int groups = n > DrawnOrderLimit ? 4 : 1;
  out += groups > 1 ? "<figure class=\"tall\"><table class=\"list wide\"><thead><tr>"
                    : "<figure><table class=\"list\"><thead><tr>";
  for (int g = 0; g < std::min(groups, std::max(n, 1)); ++g) out += "<th>Строка<th>Столбец<th>Число";
  out += "</thead>";
  for (int r = 1; r <= n; ++r) {
    if ((r - 1) % groups == 0) out += "<tr>";
    const int c = columnOf[static_cast<std::size_t>(r)];
    const auto named = [](const std::shared_ptr<const std::vector<std::string>>& names, int i) {
      return names && static_cast<std::size_t>(i) <= names->size()
                 ? Cat(std::to_string(i), " ", EscapeHtml((*names)[static_cast<std::size_t>(i - 1)]))
                 : std::to_string(i);
    };
    if (c > 0)
      out += Cat("<td>", named(entered.RowNames, r), "<td>", named(entered.ColumnNames, c), "<td>",
                 Num(entered.Value(r, c)));
    else
      out += Cat("<td>", named(entered.RowNames, r), "<td colspan=\"2\">не назначена");
  }
  out += "</table></figure>";
}

// The cells of the other optimal assignment, when there is one.
std::vector<TGridCell> AlternativeCells(const TStepRecord& record) {
  std::vector<TGridCell> other;
  for (std::size_t r = 1; r < record.Alternative.size(); ++r)
    if (record.Alternative[r] > 0) other.push_back({static_cast<int>(r), record.Alternative[r]});
  return other;
}

// The final tableau with the potentials on its margins; in the classic method the other
// optimal assignment, when there is one, is ringed on it.
void FinalTableau(std::string& out, const TStepRecord& record) {
  TDrawing final;
  final.Names = true;
  final.RowMargin = &record.RowPotentials;
  final.RowMarginTitle = "u";
  final.ColumnMargin = &record.ColumnPotentials;
  final.ColumnMarginTitle = "v";
  if (IsWindow(record)) {
    final.ResultTexts = true;
    Figure(out, record.Final, final,
           "Итоговая таблица: * в выбранных клетках, приведённые числа в остальных. На полях — потенциалы строк u и "
           "столбцов v.");
  } else {
    final.Crosses = false;
    const std::vector<TGridCell> other = AlternativeCells(record);
    if (!other.empty()) final.Ringed = &other;
    Figure(out, record.Final, final,
           other.empty() ? "Последняя матрица: * — выбранные клетки; на полях — потенциалы строк u и столбцов v."
                         : "Последняя матрица: * — выбранные клетки, обведено — другое оптимальное назначение; на "
                           "полях — потенциалы строк u и столбцов v.");
  }
}

// The assignment on the entered numbers, and the lines a filler line took.
void Assignment(std::string& out, const TStepRecord& record) {
  const int n = record.Order;
  std::vector<int> columnOf(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int> unassignedRows, unassignedColumns;
  for (int r = 1; r <= n; ++r) {
    const int c = record.ColumnOfRow[static_cast<std::size_t>(r)];
    if (!record.IsFiller(r, c)) columnOf[static_cast<std::size_t>(r)] = c;
    if (r <= record.Rows && c > record.Columns) unassignedRows.push_back(r);
    if (r > record.Rows && c <= record.Columns) unassignedColumns.push_back(c);
  }
  std::sort(unassignedColumns.begin(), unassignedColumns.end());
  // The list and the total beside the final tableau where there is room for them.
  out += "<div class=\"side\">";
  AssignmentList(out, columnOf, record.Entered, record.Rows);
  if (IsWindow(record)) {
    if (!unassignedColumns.empty())
      out += Cat("<p>Без назначения (пара — добавленная строка из нулей): ",
                 unassignedColumns.size() == 1 ? "столбец " : "столбцы ", NumberList(unassignedColumns), ".</p>");
    out += "<p class=\"total\">Результат: " + std::to_string(record.Total) + "</p>";
    if (n > 0 && n <= SummaryOrderLimit) {
      // The answer on the entered numbers, as a textbook writes it.
      std::vector<std::int64_t> chosen;
      for (int r = 1; r <= n; ++r)
        if (columnOf[static_cast<std::size_t>(r)] > 0)
          chosen.push_back(record.Entered.Value(r, columnOf[static_cast<std::size_t>(r)]));
      out += Cat("<p>Выбранные числа исходной матрицы: ", EscapeHtml(SumText(chosen, record.Total)), ".</p>");
    }
    out += "</div></div>";
    return;
  }
  if (!unassignedRows.empty())
    out += Cat("<p>Не назначены строки (им достались дополняющие столбцы): ", ListText(unassignedRows), ".</p>");
  if (!unassignedColumns.empty())
    out += Cat("<p>Не назначены столбцы (их заняли дополняющие строки): ", ListText(unassignedColumns), ".</p>");
  out += Cat("<p class=\"total\">Результат: ", EscapeHtml(AnswerText(record)), "</p></div></div>");
}

// Why the total is the optimum: the potentials and what they prove.
void Proof(std::string& out, const TStepRecord& record) {
  const int n = record.Order;
  const bool maximum = record.Type == TProblemType::Maximum;
  TValue rows = 0, columns = 0;
  for (int i = 1; i <= n; ++i) {
    rows += record.RowPotentials[static_cast<std::size_t>(i)];
    columns += record.ColumnPotentials[static_cast<std::size_t>(i)];
  }
  if (IsWindow(record)) {
    out += "<p><b>Почему это оптимум.</b> Каждое число итоговой таблицы равно ";
    out += maximum ? "u его строки плюс v его столбца минус исходное число"
                   : "исходному числу минус u его строки минус v его столбца";
    out += "; все они не меньше 0, а под * равны 0. Поэтому сумма исходных чисел любого назначения ";
    out += maximum ? "равна Σu + Σv минус сумма его чисел итоговой таблицы, то есть не больше"
                   : "равна Σu + Σv плюс сумма его чисел итоговой таблицы, то есть не меньше";
    out += " Σu + Σv = " + EscapeHtml(PlusText(rows, columns)) + " = " + Num(rows + columns) +
           ", а выбранное назначение её достигает. Проверка от руки: для любой клетки ";
    out += maximum ? "u + v − исходное число" : "исходное число − u − v";
    out += " даёт число итоговой таблицы (под * — 0), а сумма всех u и v равна результату.</p>";
    return;
  }
  if (n == 0) return;
  out += "<p><b>Откуда потенциалы.</b> Потенциал строки — её наименьшее число";
  out += maximum ? " (в матрице, заменённой на разности)" : "";
  out += " плюс всё, что вычиталось из её клеток, пока она была отмечена; потенциал столбца — его "
         "наименьшее число после вычитания по строкам минус всё, что прибавлялось к его клеткам, пока он был отмечен.";
  if (n <= DrawnOrderLimit) {
    out += " ";
    for (int r = 1; r <= n; ++r) out += Cat(EscapeHtml(RowPotentialText(record, r)), r < n ? "; " : ". ");
    for (int c = 1; c <= n; ++c) out += Cat(EscapeHtml(ColumnPotentialText(record, c)), c < n ? "; " : ".");
  }
  const std::int64_t sum = rows + columns;
  out += "</p><p><b>Почему это оптимум.</b> Каждое число ";
  out += maximum ? "заменённой матрицы" : "исходной матрицы";
  out += " равно u его строки плюс v его столбца плюс число последней матрицы, а числа последней матрицы не "
         "меньше 0 и под * равны 0. Поэтому у любого назначения сумма";
  out += maximum ? " заменённых чисел" : "";
  out += Cat(" не меньше Σu + Σv = ", EscapeHtml(NumberText(sum)), ", а выбранное назначение её достигает");
  if (maximum)
    out += Cat(": его исходная сумма ", EscapeHtml(NumberText(record.Total)), " = ", std::to_string(n), " × ",
               EscapeHtml(NumberText(record.Largest)), " − ", EscapeHtml(NumberText(sum)), " — наибольшая");
  out += ".</p>";
}

// How many optimal assignments there are, and (the window's method) another one.
void Optima(std::string& out, const TStepRecord& record) {
  const int n = record.Order;
  const bool maximum = record.Type == TProblemType::Maximum;
  // The count of optima, said once, in bold, with what it rests on.
  out += Cat("<p><b>", EscapeHtml(OptimaText(record.Optima)), "</b> ");
  if (!IsWindow(record)) {
    out += Cat("Оптимальные назначения — это ровно назначения на нулях последней матрицы",
               record.Rows < n || record.Columns < n
                   ? " (те, что расходятся лишь в дополняющих строках или столбцах, — одно и то же назначение)"
                   : "",
               ".");
  } else if (record.Unique()) {
    out += "Никакое другое назначение не стоит целиком на нулях итоговой таблицы, а любое такое, что задевает "
           "число больше 0, даёт сумму ";
    out += maximum ? "меньше." : "больше.";
  }
  if (record.Unique()) {
    out += "</p>";
    return;
  }
  const std::vector<TGridCell> other = AlternativeCells(record);
  if (!IsWindow(record)) {
    out += Cat(" Ещё одно из них даёт ту же сумму ", EscapeHtml(NumberText(record.Total)), ": ", CellList(other),
               " (обведено на последней матрице).</p>");
    return;
  }
  out += Cat("Ещё одно назначение стоит целиком на нулях итоговой таблицы и даёт ту же сумму ",
             EscapeHtml(NumberText(record.Total)), ": ", CellList(other),
             n <= SummaryOrderLimit ? " (обведено)." : ".", "</p>");
  if (n <= SummaryOrderLimit) {
    TDrawing drawing;
    drawing.Names = true;
    drawing.ResultTexts = true;
    drawing.Ringed = &other;
    Figure(out, record.Final, drawing, "");
  }
}

void Result(std::string& out, const TStepRecord& record) {
  out += "<section id=\"result\" class=\"long\"><h2>Итог</h2><div class=\"row\">";
  FinalTableau(out, record);
  Assignment(out, record);
  Proof(out, record);
  Optima(out, record);
  out += "</section>\n";
}

constexpr std::string_view kContentsMark = "<!--contents-->";

// Puts the contents in place of kContentsMark: a link to every section that has an id,
// the iterations gathered on one line.
void AddContents(std::string& out) {
  const std::size_t mark = out.find(kContentsMark);
  if (mark == std::string::npos) return;
  std::string contents = "<nav class=\"toc\"><b>Содержание</b><ol>";
  std::string iterations;
  const std::string open = "<section id=\"";
  for (std::size_t at = out.find(open, mark); at != std::string::npos; at = out.find(open, at + 1)) {
    const std::size_t idStart = at + open.size();
    const std::string id = out.substr(idStart, out.find('"', idStart) - idStart);
    const std::size_t title = out.find("<h2>", idStart);
    if (title == std::string::npos) break;
    const std::string text = out.substr(title + 4, out.find("</h2>", title) - title - 4);
    if (id.starts_with("iteration-")) {
      iterations += Cat(iterations.empty() ? "<li>Итерации: " : ", ", "<a href=\"#", id, "\">", id.substr(10), "</a>");
      continue;
    }
    if (!iterations.empty()) contents += std::exchange(iterations, "");
    contents += Cat("<li><a href=\"#", id, "\">", text, "</a>");
  }
  contents += iterations + "</ol></nav>\n";
  out.replace(mark, kContentsMark.size(), contents);
}

// No assignment avoids the forbidden cells: the entered matrix with the lines that show it
// (rows allowed fewer columns than they are, or the other way round) and the allowed cells
// they share ringed, in place of the calculation's steps.
void Infeasible(std::string& out, const TStepRecord& record) {
  const THallSet& hall = record.Hall;
  std::vector<int> lines, partners;
  for (const int line : hall.Lines) lines.push_back(line + 1);
  for (const int partner : hall.Partners) partners.push_back(partner + 1);
  const char* lineNoun = hall.OfRows ? (lines.size() == 1 ? "Строке " : "Строкам ")
                                     : (lines.size() == 1 ? "Столбцу " : "Столбцам ");
  std::string detail = Cat(lineNoun, NumberList(lines));
  if (partners.empty()) {
    detail += hall.OfRows ? " не разрешён ни один столбец" : " не разрешена ни одна строка";
  } else {
    detail = Cat(detail, lines.size() == 1 ? "" : " вместе",
                 hall.OfRows ? (partners.size() == 1 ? " разрешён только столбец " : " разрешены только столбцы ")
                             : (partners.size() == 1 ? " разрешена только строка " : " разрешены только строки "),
                 NumberList(partners));
  }
  out += Cat("<section id=\"infeasible\"><h2>Назначения нет</h2><p><b>Назначения без запрещённых клеток нет.</b> ",
             EscapeHtml(detail), ": ",
             hall.OfRows ? CountText(static_cast<std::int64_t>(partners.size()), "столбец", "столбца", "столбцов")
                         : CountText(static_cast<std::int64_t>(partners.size()), "строка", "строки", "строк"),
             " на ",
             hall.OfRows ? CountText(static_cast<std::int64_t>(lines.size()), "строку", "строки", "строк")
                         : CountText(static_cast<std::int64_t>(lines.size()), "столбец", "столбца", "столбцов"),
             ", а каждой ", hall.OfRows ? "строке" : "столбцу",
             " нужен свой. Так что в любом назначении хотя бы одна из них попадёт на запрещённую клетку (—). "
             "Разрешённые клетки этих линий обведены.</p>");
  std::vector<TGridCell> ringed;
  for (const int line : lines)
    for (const int partner : partners) {
      const TGridCell cell = hall.OfRows ? TGridCell{line, partner} : TGridCell{partner, line};
      if (!record.Entered.IsForbidden(cell.Row, cell.Column)) ringed.push_back(cell);
    }
  TDrawing drawing;
  drawing.Names = true;
  drawing.Ringed = &ringed;
  Figure(out, record.Entered, drawing, "Исходная матрица: — запрещённые клетки.");
  out += "</section>\n";
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += ch;
    }
  }
  return escaped;
}

std::string ReportFileName(TProblemType type, int order) {
  return Cat("ход-решения-", std::to_string(order), "x", std::to_string(order),
             type == TProblemType::Maximum ? "-max" : "-min", ".html");
}

std::string RenderHtmlReport(const TStepRecord& record) {
  std::string out;
  const auto n = static_cast<std::size_t>(record.Order);
  out.reserve(n * n * 40 * (Drawn(record) ? std::min<std::size_t>(record.Steps.size(), 64) + 4 : 3) + 16384);
  Head(out, record);
  if (!record.Feasible) {
    Infeasible(out, record);
    out += "</body></html>\n";
    return out;
  }
  out += kContentsMark;
  Legend(out, record);
  if (Drawn(record)) {
    Reduction(out, record);
  } else {
    ReductionInLines(out, record);
  }
  Iterations(out, record);
  if (record.Stalled) Finish(out, record);
  Result(out, record);
  out += "</body></html>\n";
  AddContents(out);
  return out;
}
