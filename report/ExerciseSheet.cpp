/*
 * Builds two HTML documents from one set of variants: a sheet with each matrix and blank working
 * space, and a key with each answer and its worked steps. Both start from Head and share the
 * wording of the task, and each renderer closes the body itself. The key first renders a full
 * report for each variant, then cuts those reports up by searching for literal tags: the style and
 * legend come from the first, the steps from each. Records, reports and variants are matched by
 * index, so they must be filled in the same order.
 */
#include "ExerciseSheet.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "HtmlReport.h"
#include "StepRecord.h"
#include "StepText.h"

namespace {

// The result owns its characters, so parts may be temporaries such as std::to_string(i + 1): they
// live until the end of the full expression that calls this. Nothing is escaped here, so text from
// input must be escaped before it is passed in.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

// Styles of both documents. A4 pages; a variant of the sheet stays on one page, a variant
// of the key starts a page.
constexpr std::string_view kSheetStyle =
    "body{font-family:'DejaVu Sans',Arial,Helvetica,sans-serif;font-size:11pt;margin:1.5em;color:#000;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "@page{size:A4;margin:12mm}"
    "@media print{body{margin:0}}"
    "h1{font-size:15pt;margin:0 0 .3em}"
    "section.variant{break-inside:avoid;page-break-inside:avoid;margin:0 0 1.4em;padding-top:.2em}"
    "section.variant h2{font-size:13pt;margin:.2em 0 .3em}"
    "p{margin:.3em 0;max-width:48em}"
    "table.exercise{border-collapse:collapse;font-variant-numeric:tabular-nums;font-size:12pt;margin:.5em 0}"
    "table.exercise td,table.exercise th{border:1px solid #555;padding:3px 8px;text-align:right;min-width:2em}"
    "table.exercise th{background:#eee;font-weight:normal;color:#222}"
    "table.exercise th.name{text-align:left;white-space:normal;max-width:9em}"
    "p.student{margin:.8em 0 .4em}"
    "div.work{border:1px solid #999;margin:.3em 0 0}";

// The key's own additions to the report's styles: every variant after the first starts a
// page.
constexpr std::string_view kKeyStyle =
    "article.variant~article.variant{break-before:page;page-break-before:always}"
    "article.variant>h2.variant{font-size:15pt;margin:0 0 .3em}"
    "p.answer{font-size:11.5pt;border:1px solid #999;padding:.3em .6em;background:#f6f6f6}";

// Returns plain text, not HTML: both renderers pass it through EscapeHtml.
std::string ProblemSentence(const TExercise& exercise) {
  const TProblem& p = exercise.Problem;
  const bool maximum = p.Type == TProblemType::Maximum;
  std::string text = Join({"Найдите назначение с ", maximum ? "наибольшей" : "наименьшей",
                           " суммой классическим венгерским методом: по одной клетке в каждой строке и каждом столбце"});
  // Only a rectangular matrix gets the bracket: with 3 rows and 5 columns, two columns stay
  // without an assignment. The full stop is added afterwards because the bracket belongs to the
  // same sentence.
  if (p.Rows != p.Columns)
    text += p.Rows < p.Columns ? " (строк меньше, чем столбцов: часть столбцов останется без назначения)"
                               : " (столбцов меньше, чем строк: часть строк останется без назначения)";
  text += ".";
  if (p.HasForbidden()) text += " В клетку «—» назначать нельзя.";
  return text;
}

// The entered matrix with its numbers or names of lines.
void ExerciseTable(std::string& out, const TExerciseVariant& variant) {
  const TProblem& p = variant.Exercise->Problem;
  // Takes an index from 0 and shows it from 1 when there are no names. A list that isn't empty
  // must have a name for every line, since it is indexed without a check.
  const auto name = [](const std::vector<std::string>& names, int i) {
    return names.empty() ? std::to_string(i + 1) : EscapeHtml(names[static_cast<std::size_t>(i)]);
  };
  const char* nameClass = variant.ColumnNames.empty() ? "<th>" : "<th class=\"name\">";
  out += "<table class=\"exercise\"><tr><th></th>";
  for (int c = 0; c < p.Columns; ++c) out += Join({nameClass, name(variant.ColumnNames, c), "</th>"});
  out += "</tr>";
  for (int r = 0; r < p.Rows; ++r) {
    out += Join({"<tr>", variant.RowNames.empty() ? "<th>" : "<th class=\"name\">", name(variant.RowNames, r), "</th>"});
    for (int c = 0; c < p.Columns; ++c)
      out += Join({"<td>", p.IsForbidden(r, c) ? "—" : NumberText(p.At(r, c)), "</td>"});
    out += "</tr>";
  }
  out += "</table>";
}

// Title and style go in as they are, so both must already be fit for HTML. The body is left open,
// and the caller has to append the closing tags.
std::string Head(std::string_view title, std::string_view style) {
  return Join({"<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\"><title>",
               title, "</title><style>", style, "</style></head><body>\n"});
}

// The part of a document between <body> and </body>, or all of it.
std::string_view BodyOf(std::string_view document) {
  // Matches the bare tag only; a body tag with attributes would not be found and the whole
  // document would be returned. The closing tag is searched from the end, so the widest span is
  // taken. The result is a view into the document, which must outlive it.
  const std::size_t open = document.find("<body>");
  const std::size_t close = document.rfind("</body>");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return document;
  // 6 is the length of "<body>", skipped at the front and taken off the length too.
  return document.substr(open + 6, close - open - 6);
}

// Gives the contents of the first style element only, as a view into the document, or nothing when
// there is none. The 7 below is the length of "<style>".
std::string_view StyleOf(std::string_view document) {
  const std::size_t open = document.find("<style>");
  const std::size_t close = document.find("</style>");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return document.substr(open + 7, close - open - 7);
}

// The element of `tag` that opens with `opening`, whole, or empty when there is none.
std::string_view ElementOf(std::string_view text, std::string_view opening, std::string_view closing) {
  // The opening is matched as a prefix, so the tag may carry more attributes after it. The element
  // ends at the first closing tag that follows, so one that nests another of the same tag would be
  // cut short.
  const std::size_t open = text.find(opening);
  if (open == std::string_view::npos) return {};
  const std::size_t close = text.find(closing, open);
  if (close == std::string_view::npos) return {};
  return text.substr(open, close + closing.size() - open);
}

// A worked solution fitted into the key: the report's sections from the first on, its
// head (the title, the method's paragraph, the contents) and legend left out (the key
// gives the legend once), every id and link made the variant's own.
std::string WorkedSolution(std::string_view report, int variant) {
  std::string_view body = BodyOf(report);
  if (const std::size_t first = body.find("<section"); first != std::string_view::npos) body.remove_prefix(first);
  std::string text(body);
  // The legend is a view into text itself, which is why the difference of the two pointers is its
  // offset. It is dead once text is erased or grown, so this comes before the prefixes are
  // inserted.
  if (const std::string_view legend = ElementOf(text, "<section class=\"legend\"", "</section>"); !legend.empty())
    text.erase(static_cast<std::size_t>(legend.data() - text.data()), legend.size());
  // For variant 2, id="a" becomes id="v2-a" and href="#a" becomes href="#v2-a", so the same id in
  // several reports doesn't collide in one document. Links without "#" stay untouched. The search
  // goes on from at + 1, and the prefix contains neither attribute, so no place is prefixed twice.
  const std::string prefix = Join({"v", std::to_string(variant), "-"});
  for (const std::string_view attribute : {std::string_view(" id=\""), std::string_view(" href=\"#")})
    for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1))
      text.insert(at + attribute.size(), prefix);
  return text;
}

// "Иванов — Сварка (12)" or "строка 1 — столбец 3 (12)" for each chosen cell of the
// problem's own lines.
std::string AssignmentText(const TExerciseVariant& variant) {
  const TClassicSolution& s = variant.Exercise->Solution;
  std::string text;
  for (int r = 0; r < s.Rows; ++r) {
    const int c = s.ColumnOfRow[static_cast<std::size_t>(r)];
    // A column past the matrix's own ones is a filler: with 3 rows and 2 columns, the row given
    // column index 2 is left out. Filler rows never come up, as the loop stops at the matrix's own
    // rows.
    if (c >= s.Columns) continue;
    const std::string row = variant.RowNames.empty() ? Join({"строка ", std::to_string(r + 1)})
                                                      : EscapeHtml(variant.RowNames[static_cast<std::size_t>(r)]);
    const std::string column = variant.ColumnNames.empty()
                                   ? Join({"столбец ", std::to_string(c + 1)})
                                   : EscapeHtml(variant.ColumnNames[static_cast<std::size_t>(c)]);
    // Names are already escaped here, so the caller inserts the result as it is; escaping it again
    // would show the entities as text. The number is the entered one, not a reduced one.
    text += Join({text.empty() ? "" : "; ", row, " — ", column, " (", NumberText(s.Entered.At(r, c)), ")"});
  }
  return text;
}

// An unfinished search is reported first, because its counts can't support either of the other two
// statements.
std::string CoversSentence(const TExercise& exercise, int adjustments) {
  const TCoverCounts& covers = exercise.Covers;
  if (!covers.Complete)
    return "Другие наименьшие покрытия нулей линиями не перебраны до конца: с ними число исправлений может быть "
           "другим.";
  if (covers.Same())
    return Join({"При любом выборе наименьшего числа линий, покрывающих нули, исправлений столько же: ",
                 CountText(adjustments, "исправление", "исправления", "исправлений"), "."});
  return Join({"Внимание: при другом выборе наименьшего числа линий, покрывающих нули, исправлений бывает от ",
               std::to_string(covers.Least), " до ", std::to_string(covers.Most),
               "; ответ (сумма) от этого не меняется."});
}

}  // namespace

std::string RenderExerciseSheet(const TExerciseSet& set) {
  std::string out = Head("Задачи о назначениях", kSheetStyle);
  for (std::size_t i = 0; i < set.Variants.size(); ++i) {
    const TExerciseVariant& variant = set.Variants[i];
    const TProblem& p = variant.Exercise->Problem;
    out += Join({"<section class=\"variant\"><h2>Вариант ", std::to_string(i + 1), "</h2><p>",
                 EscapeHtml(ProblemSentence(*variant.Exercise)), "</p>"});
    ExerciseTable(out, variant);
    // Room to work in, growing with the order: two variants up to order 5 share a page,
    // to be cut apart.
    const int lines = std::max(p.Rows, p.Columns);
    // The height follows the longer side: a 3 by 5 matrix gets 20 + 7 * 5 = 55 mm.
    out += Join({"<p class=\"student\">Фамилия, имя: ______________________________</p>"
                 "<div class=\"work\" style=\"height:",
                 std::to_string(20 + 7 * lines), "mm\"></div></section>\n"});
  }
  out += "</body></html>\n";
  return out;
}

// Every report is made before any output, because the head needs the style of the first one. Later
// code holds views into these strings, so the vector must not change after this loop.
std::string RenderExerciseKey(const TExerciseSet& set) {
  std::vector<std::string> reports;
  std::vector<TStepRecord> records;
  reports.reserve(set.Variants.size());
  records.reserve(set.Variants.size());
  for (const TExerciseVariant& variant : set.Variants) {
    TStepInput input;
    input.Problem = variant.Exercise->Problem;
    input.RowNames = variant.RowNames;
    input.ColumnNames = variant.ColumnNames;
    records.push_back(RecordClassic(input));
    reports.push_back(RenderHtmlReport(records.back()));
  }
  // One report's style serves all the variants. An empty set has no report to take it from, and
  // the key then has only its own style.
  const std::string_view style = reports.empty() ? std::string_view() : StyleOf(reports.front());
  std::string out = Head("Ключ к вариантам задачи о назначениях", Join({style, kKeyStyle}));
  out += Join({"<h1>Ключ к вариантам</h1><p>В каждом варианте решение классическим методом делает ",
               CountText(set.Adjustments, "исправление", "исправления", "исправлений"),
               " матрицы (вычитания наименьшего непокрытого числа), и оптимальное назначение единственное. "
               "Число исправлений точно, если линии проводить по правилу отметок: в каждой итерации выбрать "
               "наибольшее число независимых нулей (*), отметить строки без *, затем столбцы, где в "
               "отмеченной строке есть ноль, затем строки, где * стоит в отмеченном столбце, и так, пока "
               "отмечается новое; линии провести через неотмеченные строки и отмеченные столбцы. Независимые "
               "нули следующей итерации — те же, что и в предыдущей, с добавленными. Зерно ",
               std::to_string(set.Seed), ".</p>"});
  if (!reports.empty()) {
    const std::string_view legend = ElementOf(BodyOf(reports.front()), "<section class=\"legend\"", "</section>");
    out += legend;
  }
  for (std::size_t i = 0; i < set.Variants.size(); ++i) {
    const TExerciseVariant& variant = set.Variants[i];
    const TExercise& exercise = *variant.Exercise;
    const bool maximum = exercise.Problem.Type == TProblemType::Maximum;
    // The answer and the sentences are plain text and escaped here; AssignmentText has done its
    // own escaping.
    out += Join({"<article class=\"variant\"><h2 class=\"variant\">Вариант ", std::to_string(i + 1), "</h2><p>",
                 EscapeHtml(ProblemSentence(exercise)), "</p><p class=\"answer\">Ответ: ",
                 maximum ? "наибольшая" : "наименьшая", " сумма ", EscapeHtml(AnswerText(records[i])), "; ",
                 AssignmentText(variant), ".</p><p>", EscapeHtml(CoversSentence(exercise, set.Adjustments)), "</p>"});
    // The number passed is the one in the heading, from 1, and it must differ between variants to
    // keep their ids apart.
    out += WorkedSolution(reports[i], static_cast<int>(i + 1));
    out += "</article>\n";
  }
  out += "</body></html>\n";
  return out;
}
