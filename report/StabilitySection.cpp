/*
 * Builds an HTML section on how far an optimal assignment holds and splices it into a finished
 * report. The section is one string: first a table with a line for each assigned row and its
 * tolerance, then, when a ranking was supplied, the runners-up, the nearest as matrices and the
 * rest as totals. All numbers come ready in TStabilityData; only differences from the best total
 * are worked out here. The splicing step finds its places by searching for literal tags, so the
 * markup written here and the tags it looks for must stay in step.
 */
#include "StabilitySection.h"

#include <algorithm>

#include "HtmlReport.h"
#include "StepText.h"

namespace {

// The next best assignments drawn as matrices at most; the rest are listed by their totals.
constexpr std::size_t DrawnAssignments = 10;

std::string Signed(std::int64_t amount) {
  std::string text = NumberText(amount);
  if (amount > 0) text.insert(text.begin(), '+');
  return text;
}

// `number` counts from 1 and `names` from 0. The name is escaped here because callers append the
// result as markup.
std::string LineLabel(int number, const std::vector<std::string>& names) {
  std::string text = std::to_string(number);
  if (!names.empty())
    text += "<br><span class=\"n\">" + EscapeHtml(names[static_cast<std::size_t>(number - 1)]) + "</span>";
  return text;
}

// The matrix with the cells of `columnOfRow` in bold, forbidden cells as "—".
void DrawAssignment(std::string& out, const TStabilityData& data, const std::vector<int>& columnOfRow,
                    const std::string& caption) {
  const TProblem& p = *data.Problem;
  out += "<figure>";
  out += std::max(p.Rows, p.Columns) > 10 ? "<table class=\"small\">" : "<table>";
  out += "<thead><tr><th>";
  for (int c = 1; c <= p.Columns; ++c) out += "<th>" + LineLabel(c, data.ColumnNames);
  out += "</thead>";
  for (int r = 0; r < p.Rows; ++r) {
    out += "<tr><th>" + LineLabel(r + 1, data.RowNames);
    for (int c = 0; c < p.Columns; ++c) {
      // Both indices count from 0; only the labels count from 1.
      const bool chosen = columnOfRow[static_cast<std::size_t>(r)] == c;
      out += chosen ? "<td class=\"s\">" : "<td>";
      out += p.IsForbidden(r, c) ? std::string("—") : NumberText(p.At(r, c));
    }
  }
  // The caption goes in as markup, so a caller must escape any outside text in it.
  out += "</table><figcaption>" + caption + "</figcaption></figure>";
}

}  // namespace

// Problem, Solution and Ranges must be set, as they are dereferenced unchecked; only Best may be
// null.
std::string RenderStabilitySection(const TStabilityData& data) {
  const TProblem& p = *data.Problem;
  const TSolution& s = *data.Solution;
  const bool minimum = p.Type == TProblemType::Minimum;
  // Turns a tolerance into a signed change: 5 is shown as +5 for a minimum and as a decrease of 5
  // for a maximum.
  const std::int64_t worse = minimum ? 1 : -1;
  // The words beside the table where it leaves room for them.
  std::string out = "<section id=\"stability\" class=\"long\"><h2>Устойчивость решения</h2><div class=\"row\"><p class=\"steps\">";
  out += minimum ? "На сколько может вырасти число выбранной клетки, а найденное назначение останется оптимальным "
                   "(при большем росте найдётся назначение с меньшей суммой). «Без предела» — другого назначения "
                   "без этой клетки нет.</p>"
                 : "На сколько может уменьшиться число выбранной клетки, а найденное назначение останется "
                   "оптимальным (при большем уменьшении найдётся назначение с большей суммой). «Без предела» — "
                   "другого назначения без этой клетки нет.</p>";
  // A long list of unnamed lines goes several cells to a line of the table, so that an
  // order-200 report does not spend pages on it.
  const int groups = p.Rows > DrawnOrderLimit && data.RowNames.empty() && data.ColumnNames.empty() ? 3 : 1;
  out += groups > 1 ? "<table class=\"list wide\"><thead><tr>" : "<table class=\"list\"><thead><tr>";
  for (int g = 0; g < groups; ++g) {
    out += "<th>Строка<th>Столбец<th>Число<th>";
    out += minimum ? "Может вырасти на" : "Может уменьшиться на";
  }
  out += "</thead>";
  // Counts the cells written, not the rows, so a skipped row leaves no gap: with three groups a
  // new line opens at cells 0, 3, 6 and so on.
  int listed = 0;
  for (int r = 0; r < p.Rows; ++r) {
    const int c = s.ColumnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    if (listed++ % groups == 0) out += "<tr>";
    const std::int64_t amount = data.Ranges->Tolerance[static_cast<std::size_t>(r)];
    // None is tested before the multiplication, so the marker for "no limit" is never treated as
    // an amount.
    out += "<td>" + LineLabel(r + 1, data.RowNames) + "<td>" + LineLabel(c + 1, data.ColumnNames) + "<td>" +
           NumberText(p.At(r, c)) + "<td>" + (amount == TCostRanges::None ? std::string("без предела") : Signed(worse * amount));
  }
  out += "</table></div>";
  // A list of one holds just the best assignment, which leaves nothing to compare.
  if (data.Best != nullptr && data.Best->Assignments.size() > 1) {
    const std::vector<TRankedAssignment>& list = data.Best->Assignments;
    // The list must have the best assignment first: with totals 20 and 23 the second is shown with
    // the difference +3.
    const std::int64_t best = list.front().Total;
    out += "<p>Следующие по сумме назначения (выбранные клетки выделены; разница — сумма минус сумма лучшего):</p>"
           "<div class=\"row\">";
    // Index 0 is the best itself and is skipped, so indices 1 to 10 are drawn as assignments 2 to
    // 11.
    for (std::size_t k = 1; k < list.size() && k <= DrawnAssignments; ++k)
      DrawAssignment(out, data, list[k].ColumnOfRow,
                     "Назначение " + std::to_string(k + 1) + ": сумма " + NumberText(list[k].Total) + ", разница " +
                         Signed(list[k].Total - best));
    out += "</div>";
    // Twelve entries are the fewest that need this table, which then holds assignment 12 alone.
    if (list.size() > DrawnAssignments + 1) {
      out += "<p>Остальные назначения:</p><table class=\"list\"><thead><tr><th>Назначение<th>Сумма<th>Разница</thead>";
      for (std::size_t k = DrawnAssignments + 1; k < list.size(); ++k)
        out += "<tr><td>" + std::to_string(k + 1) + "<td>" + NumberText(list[k].Total) + "<td>" +
               Signed(list[k].Total - best);
      out += "</table>";
    }
  }
  out += "</section>\n";
  return out;
}

// The last closing body tag is used, and without one the section goes at the very end. The
// contents are searched for after that insertion, so the position found is still valid when the
// entry is added.
void AddReportSection(std::string& document, const std::string& section) {
  const std::size_t end = document.rfind("</body>");
  document.insert(end == std::string::npos ? document.size() : end, section);
  const std::size_t contents = document.find("</ol></nav>");
  if (contents != std::string::npos) {
    const std::size_t open = section.find("<section id=\"");
    // 13 is the length of the opening text just searched for, so the id runs from here to the next
    // quote. The section must therefore have its id as the first attribute, and an h2 title.
    const std::size_t idStart = open + 13;
    const std::string id = section.substr(idStart, section.find('"', idStart) - idStart);
    const std::size_t title = section.find("<h2>");
    // The title is copied as markup, already escaped, so it must not be escaped again.
    const std::string text = section.substr(title + 4, section.find("</h2>", title) - title - 4);
    document.insert(contents, "<li><a href=\"#" + id + "\">" + text + "</a>");
  }
}
