// Reads a table of allowed pairs: each non-blank line a row label, a column label and a
// 32-bit integer entry (the cost), as a planner's database or spreadsheet writes them:
//
//   работник;работа;стоимость
//   Иванов;Токарная;12
//   Петров;Токарная;9
//
// The separator is the first of tab, ";" and "," that splits every line, outside quoted
// fields, into exactly three fields: so "Кузнецов, А." in a ";" file and "Склад; ночь" in
// a "," file are labels. A field may be quoted as spreadsheets write it ("..." with ""
// for a quote inside); blanks around a field are not part of it. Labels are any text
// (UTF-8) of 1 to MaxCellBytes bytes and are kept as the names of the rows and columns,
// which come in the order the labels first appear. The entry is read by StrToInt, the
// window's own conversion. The first non-blank line is a header when its third field is
// not a number. A pair not listed is not allowed; the same pair twice is refused, naming
// both lines. Blank lines are skipped; a UTF-8 byte order mark at the start is skipped.
//
// The reader takes its input as a stream: it keeps the pairs (12 bytes each), the labels'
// text once and 28 to 44 bytes a label (12 once read), never the text of the lines,
// except while more than one separator still splits every line so far (then up to
// AmbiguousTextBytes of it, to read again should the first of them fail on a later line;
// beyond that it keeps to the first). It stops at the first line that passes a limit, at
// the first field too long or no number where one is due, at a line that no separator
// splits as the lines before it; a repeated pair is found when the input ends. Faults are
// EMatrixReadError, with the line and the offending text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MatrixReader.h"
#include "pairs.h"

// The text kept while the separator is still in doubt.
inline constexpr std::size_t AmbiguousTextBytes = std::size_t{16} << 20;

// Labels in order of first appearance, their text kept once, found again by a hash table.
class TLabels {
 public:
  int Count() const { return static_cast<int>(at_.size()); }
  std::string_view operator[](int index) const;
  // The index of `text` (1 to MaxCellBytes bytes), added at the end when new; `hash` is
  // Hash(text).
  int Add(std::string_view text, std::uint64_t hash, bool& added);
  static std::uint64_t Hash(std::string_view text);
  // Starts fetching the slot where a label of this hash is looked for first.
  void Prefetch(std::uint64_t hash) const {
    if (!table_.empty()) __builtin_prefetch(&table_[hash & (table_.size() - 1)]);
  }
  std::vector<std::string> Strings() const;
  void Clear();
  // Frees the table that finds labels: no more are added.
  void Seal();

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlockBytes;               // in the last block
  std::vector<std::uint64_t> at_;                // where each stands, as a slot says it
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  std::vector<std::uint64_t> table_;             // see Slot; kEmpty for none
  std::string_view last_;                        // the label Add gave last, in its block
  void Grow();
  std::size_t Slot(std::string_view text, std::uint64_t hash) const;
  // Where the label a slot holds stands (its index, then its text), and its text; the
  // index stored before a label's text.
  const char* SlotPlace(std::uint64_t entry) const;
  std::string_view SlotText(std::uint64_t entry) const;
  static int IndexOf(std::string_view stored);
};

struct TPairsLimits {
  int MaxRows = MaxPairsLines;
  int MaxColumns = MaxPairsLines;
  std::size_t MaxPairs = ::MaxPairs;
};

struct TReadPairs {
  // Rows, columns and the listed cells (Type is left Minimum; the caller sets it).
  TPairsProblem Problem;
  TLabels RowLabels;
  TLabels ColumnLabels;
  // The header's three fields, empty when there is none.
  std::vector<std::string> Header;
  char Separator = 0;  // '\t', ';' or ','; 0 for an empty table
};

// Whether `text`, the start of a file, looks like a table of pairs: its first non-blank
// lines (up to 20) split into three fields each by one separator, with a number in the
// third field of each but perhaps the first (a header), and some first or second field
// of those lines not a number (else it is a matrix of three columns).
bool LooksLikePairs(std::string_view text);

// The matrix a table of pairs stands for, as the matrix reader would give it with Names
// and Forbidden (and KeepTexts: the listed entries' texts, "" where no pair is listed).
// For small tables: its cells number Rows x Columns.
TReadMatrix MatrixOfPairs(const TReadPairs& pairs, bool keepTexts);

TReadPairs ReadPairs(std::string_view text, const std::string& file, const TPairsLimits& limits = {});
TReadPairs ReadPairs(std::istream& in, const std::string& file, const TPairsLimits& limits = {});
TReadPairs ReadPairsFile(const std::string& path, const std::string& file, const TPairsLimits& limits = {});

class TPairsStreamReader {
 public:
  TPairsStreamReader(std::string file, const TPairsLimits& limits = {});
  ~TPairsStreamReader();
  TPairsStreamReader(const TPairsStreamReader&) = delete;
  TPairsStreamReader& operator=(const TPairsStreamReader&) = delete;

  void Feed(std::string_view piece);
  TReadPairs Finish();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
