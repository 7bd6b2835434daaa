// The reader of tables of pairs: bytes into lines, each line into three fields under the
// separator the lines so far admit, the fields into labels and pairs; at the end the
// pairs into compressed rows.
#include "PairsReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "CellGrammar.h"
#include "CliText.h"
#include "MessageQuote.h"
#include "PieceFeed.h"
#include "SysUtils.h"

namespace {

// The separators in the order they are preferred.
constexpr char kSeparators[3] = {'\t', ';', ','};
// The longest line that three fields of MaxCellBytes can make: each quoted, every byte a
// doubled quote, blanks aside.
constexpr std::size_t kMaxLineBytes = 3 * (2 * MaxCellBytes + 2) + 2;

std::string SeparatorName(char separator) {
  return separator == '\t' ? "табуляцию" : Cat("\"", std::string(1, separator), "\"");
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Splits `line` at `separator` outside quoted fields into exactly three fields, unquoted
// and without the blanks around them, into `fields`; false when the line holds more or
// fewer, or a quoted field is not closed or is followed by more than blanks.
bool SplitThree(std::string_view line, char separator, std::string (&fields)[3]) {
  std::size_t pos = 0;
  for (int f = 0; f < 3; ++f) {
    std::string& field = fields[f];
    field.clear();
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      for (;;) {
        const std::size_t quote = line.find('"', pos);
        if (quote == std::string_view::npos) return false;
        field.append(line.substr(pos, quote - pos));
        pos = quote + 1;
        if (pos < line.size() && line[pos] == '"') {
          field += '"';
          ++pos;
          continue;
        }
        break;
      }
      while (pos < line.size() && line[pos] == ' ') ++pos;
      if (pos < line.size() && line[pos] != separator) return false;
    } else {
      const std::size_t end = std::min(line.find(separator, pos), line.size());
      field.assign(TrimSpaces(line.substr(pos, end - pos)));
      pos = end;
    }
    if (f < 2) {
      if (pos >= line.size()) return false;
      ++pos;  // the separator
    } else if (pos < line.size()) {
      return false;
    }
  }
  return true;
}

// Chunked storage: a large table grows without copying what it holds, so reading never
// needs room for the pairs twice.
template <typename T>
class TChunked {
 public:
  static constexpr std::size_t kShift = 14;
  void push_back(T value) {
    if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
    chunks_.back()[size_ & kMask] = value;
    ++size_;
  }
  T& operator[](std::size_t k) { return chunks_[k >> kShift][k & kMask]; }
  T operator[](std::size_t k) const { return chunks_[k >> kShift][k & kMask]; }
  std::size_t size() const { return size_; }
  void clear() {
    chunks_.clear();
    size_ = 0;
  }
  // Frees the chunk holding index k: nothing at or below k in it is read again.
  void ReleaseChunk(std::size_t k) { chunks_[k >> kShift].reset(); }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;
  static constexpr std::size_t kMask = kChunk - 1;
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace

// ---- Labels ------------------------------------------------------------------------------

// A slot holds where the label's text stands (its block, the offset of the index put
// before the text, and the text's length) and the high bits of its hash above: a probe
// compares texts only where the hashes agree, and reads the label's index beside the text
// it has just compared. A lookup so waits on two loads from far memory, the slot and the
// text, where an index in the slot would add a third, of where that index's text stands.
namespace {
constexpr int kLengthBits = 13;
constexpr int kOffsetBits = 16;
constexpr int kBlockBits = 22;
constexpr int kTagShift = kLengthBits + kOffsetBits + kBlockBits;
// A label's length fits its field, short of all ones: so no slot is all ones, the mark
// of an empty one.
static_assert(MaxCellBytes < (std::size_t{1} << kLengthBits) - 1);
}  // namespace

std::string_view TLabels::operator[](int index) const { return SlotText(at_[static_cast<std::size_t>(index)]); }

std::size_t TLabels::Slot(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = table_.size() - 1;
  const std::uint64_t tag = hash >> kTagShift;
  std::size_t slot = hash & mask;
  for (;; slot = (slot + 1) & mask) {
    const std::uint64_t entry = table_[slot];
    if (entry == kEmpty) return slot;
    if (entry >> kTagShift == tag && SlotText(entry) == text) return slot;
  }
}

const char* TLabels::SlotPlace(std::uint64_t entry) const {
  const auto block = static_cast<std::size_t>((entry >> (kLengthBits + kOffsetBits)) & ((std::uint64_t{1} << kBlockBits) - 1));
  return blocks_[block].get() + ((entry >> kLengthBits) & ((std::uint64_t{1} << kOffsetBits) - 1));
}

std::string_view TLabels::SlotText(std::uint64_t entry) const {
  return std::string_view(SlotPlace(entry) + sizeof(std::uint32_t), entry & ((std::uint64_t{1} << kLengthBits) - 1));
}

int TLabels::IndexOf(std::string_view stored) {
  std::uint32_t index = 0;
  std::memcpy(&index, stored.data() - sizeof index, sizeof index);
  return static_cast<int>(index);
}

void TLabels::Grow() {
  std::vector<std::uint64_t> old(std::max<std::size_t>(table_.size() * 2, 64), kEmpty);
  old.swap(table_);
  const std::size_t mask = table_.size() - 1;
  for (const std::uint64_t entry : old) {
    if (entry == kEmpty) continue;
    std::size_t slot = Hash(SlotText(entry)) & mask;
    while (table_[slot] != kEmpty) slot = (slot + 1) & mask;
    table_[slot] = entry;
  }
}

std::uint64_t TLabels::Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

int TLabels::Add(std::string_view text, std::uint64_t hash, bool& added) {
  // A table lists a row's pairs together, as a rule: the row label is the last one again.
  if (!last_.empty() && last_ == text) {
    added = false;
    return IndexOf(last_);
  }
  if ((at_.size() + 1) * 2 > table_.size()) Grow();
  const std::size_t slot = Slot(text, hash);
  if (table_[slot] != kEmpty) {
    added = false;
    last_ = SlotText(table_[slot]);
    return IndexOf(last_);
  }
  // A label is at most MaxCellBytes (below 2^13) and never spans two blocks; its index
  // stands before it. Blocks number below 2^22, 256 GB of labels: a reader refuses more
  // than MaxPairsLines labels, 15 of the longest to a block.
  static_assert(kBlockBytes <= (std::size_t{1} << kOffsetBits));
  const std::size_t bytes = sizeof(std::uint32_t) + text.size();
  if (used_ + bytes > kBlockBytes) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    used_ = 0;
  }
  const int index = static_cast<int>(at_.size());
  const auto stored = static_cast<std::uint32_t>(index);
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, &stored, sizeof stored);
  std::memcpy(at + sizeof stored, text.data(), text.size());
  const std::uint64_t block = blocks_.size() - 1;
  const std::uint64_t place =
      (block << (kLengthBits + kOffsetBits)) | (static_cast<std::uint64_t>(used_) << kLengthBits) | text.size();
  at_.push_back(place);
  table_[slot] = (hash >> kTagShift << kTagShift) | place;
  used_ += bytes;
  added = true;
  last_ = std::string_view(at + sizeof stored, text.size());
  return index;
}

std::vector<std::string> TLabels::Strings() const {
  std::vector<std::string> strings;
  strings.reserve(at_.size());
  for (int i = 0; i < Count(); ++i) strings.emplace_back((*this)[i]);
  return strings;
}

void TLabels::Seal() {
  table_.clear();
  table_.shrink_to_fit();
  at_.shrink_to_fit();
}

void TLabels::Clear() {
  last_ = {};
  blocks_.clear();
  used_ = kBlockBytes;
  at_.clear();
  table_.clear();
}

// ---- The stream reader -------------------------------------------------------------------

struct TPairsStreamReader::TState {
  TState(std::string fileName, const TPairsLimits& readLimits) : file(std::move(fileName)), limits(readLimits) {}

  std::string file;
  TPairsLimits limits;

  // Bytes of the line being read (up to kMaxLineBytes + 1) and its length so far.
  std::string line;
  std::uint64_t lineLength = 0;
  long long lineNumber = 1;
  bool started = false;  // the first bytes have been looked at
  std::string head;      // the first bytes, for the byte order marks

  // The separators that split every line so far into three fields, and the one in use.
  bool candidate[3] = {true, true, true};
  int active = -1;
  bool anyLine = false;
  // While more than one separator is left: the lines so far (number and text), to read
  // again under the next, and the first fault found under the one in use.
  std::vector<std::pair<int, std::string>> kept;
  std::size_t keptBytes = 0;
  bool committed = false;  // kept too much: the separator in use stays
  std::optional<EMatrixReadError> pendingFault;

  // What the lines read under `active` have given.
  TReadPairs result;
  TChunked<int> rowOf;
  TChunked<int> columnOf;
  TChunked<std::int32_t> entryOf;
  // Line numbers of the pairs: pair k is on line first + (k - index) of the last record
  // (index, first) with index <= k.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> lineRecords;
  long long contentLines = 0;
  std::string fields[3];

  // The look-ahead within the piece being consumed: a table of a million labels lies far
  // outside the cache, and each lookup waits on the label's slot; so the slots of the
  // labels of the lines up to kAhead on are asked for before those lines are read, and a
  // line's lookups find them already fetched. Hints only: nothing here decides what is read.
  static constexpr std::size_t kAhead = 16;

  [[noreturn]] void Fail(int number, std::string_view text, const std::string& detail, bool above = false) const {
    EMatrixReadError error(file, number, Shorten(text), Cat("\"", QuoteForMessage(text), "\": ", detail));
    error.OrderAboveRange = above;
    throw error;
  }

  int LineOfPair(std::size_t k) const {
    auto it = std::upper_bound(lineRecords.begin(), lineRecords.end(), std::make_pair(static_cast<std::uint32_t>(k), UINT32_MAX));
    --it;
    return static_cast<int>(it->second + (k - it->first));
  }

  void ResetContent() {
    result = TReadPairs{};
    rowOf.clear();
    columnOf.clear();
    entryOf.clear();
    lineRecords.clear();
    contentLines = 0;
    pendingFault.reset();
  }

  // Reads the line's fields (split under `active`) into the table.
  // `split`: fields already holds them.
  void Content(int number, std::string_view text, bool split = false) {
    if (!split) SplitThree(text, kSeparators[active], fields);
    for (int f = 0; f < 3; ++f)
      if (fields[f].size() > MaxCellBytes)
        Fail(number, text, Cat("в ", std::to_string(f + 1), "-м поле больше ", std::to_string(MaxCellBytes),
                               " байт, а столько не нужно ни числу, ни названию"));
    // The labels' slots are fetched while the number is read.
    const std::uint64_t rowHash = TLabels::Hash(fields[0]);
    const std::uint64_t columnHash = TLabels::Hash(fields[1]);
    result.RowLabels.Prefetch(rowHash);
    result.ColumnLabels.Prefetch(columnHash);
    std::int32_t value = 0;
    bool forbidden = false;
    const bool number3 = ConvertCell(fields[2], false, value, forbidden);
    if (contentLines++ == 0 && !number3) {
      result.Header.assign(std::begin(fields), std::end(fields));
      return;
    }
    if (!number3)
      Fail(number, text, Cat("в третьем поле (стоимость) '", QuoteForMessage(fields[2]), "' is not a valid integer value"));
    for (int f = 0; f < 2; ++f)
      if (fields[f].empty())
        Fail(number, text, f == 0 ? "первое поле (название строки) пусто" : "второе поле (название столбца) пусто");
    if (rowOf.size() >= limits.MaxPairs)
      Fail(number, text, Cat("пар больше ", std::to_string(limits.MaxPairs)), true);
    bool added = false;
    const int row = result.RowLabels.Add(fields[0], rowHash, added);
    if (added && row >= limits.MaxRows)
      Fail(number, text, Cat("строк (разных названий в первом поле) больше ", std::to_string(limits.MaxRows)), true);
    const int column = result.ColumnLabels.Add(fields[1], columnHash, added);
    if (added && column >= limits.MaxColumns)
      Fail(number, text, Cat("столбцов (разных названий во втором поле) больше ", std::to_string(limits.MaxColumns)),
           true);
    const std::size_t k = rowOf.size();
    if (lineRecords.empty() || static_cast<long long>(LineOfPairAtEnd(k)) != number)
      lineRecords.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(number));
    rowOf.push_back(row);
    columnOf.push_back(column);
    entryOf.push_back(value);
  }

  // The line pair k would have if it followed the last pair directly.
  long long LineOfPairAtEnd(std::size_t k) const {
    const auto& last = lineRecords.back();
    return static_cast<long long>(last.second) + static_cast<long long>(k - last.first);
  }

  void ContentOrPending(int number, std::string_view text) {
    if (pendingFault) return;
    if (committed || CandidateCount() == 1) {
      Content(number, text);
      return;
    }
    try {
      Content(number, text);
    } catch (const EMatrixReadError& e) {
      pendingFault = e;
    }
  }

  int CandidateCount() const { return (candidate[0] ? 1 : 0) + (candidate[1] ? 1 : 0) + (candidate[2] ? 1 : 0); }

  void Line(int number, std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
      Fail(number, text, "в строке нулевой байт: это не текст (или текст не в UTF-8: сохраните файл в кодировке UTF-8)");
    // Once one separator is left, the others need a look only when it fails.
    if (active >= 0 && (committed || CandidateCount() == 1) && SplitThree(text, kSeparators[active], fields)) {
      Content(number, text, true);
      return;
    }
    bool splits[3];
    for (int s = 0; s < 3; ++s) splits[s] = SplitThree(text, kSeparators[s], fields);
    bool left[3];
    for (int s = 0; s < 3; ++s) left[s] = candidate[s] && splits[s] && (!committed || s == active);
    if (!left[0] && !left[1] && !left[2]) {
      if (!splits[0] && !splits[1] && !splits[2])
        Fail(number, text, "в строке не три поля (строка, столбец, стоимость) ни через табуляцию, ни через \";\", ни через \",\"");
      std::string alone, before;
      for (int s = 0; s < 3; ++s) {
        if (splits[s]) alone += Cat(alone.empty() ? "" : " или ", SeparatorName(kSeparators[s]));
        if (candidate[s] && (!committed || s == active))
          before += Cat(before.empty() ? "" : " или ", SeparatorName(kSeparators[s]));
      }
      Fail(number, text, Cat("строка делится на три поля только через ", alone, ", а строки до неё — через ", before));
    }
    const int previous = active;
    std::copy(std::begin(left), std::end(left), std::begin(candidate));
    active = candidate[0] ? 0 : candidate[1] ? 1 : 2;
    anyLine = true;
    if (previous >= 0 && previous != active) {
      // The separator in use no longer splits every line: read the lines so far again.
      ResetContent();
      for (const auto& [keptNumber, keptText] : kept) ContentOrPending(keptNumber, keptText);
    }
    if (CandidateCount() > 1 && !committed) {
      if (keptBytes + text.size() > AmbiguousTextBytes) {
        committed = true;
        kept.clear();
        kept.shrink_to_fit();
      } else {
        kept.emplace_back(number, std::string(text));
        keptBytes += text.size() + sizeof(kept.back());
      }
    } else if (!kept.empty()) {
      kept.clear();
      kept.shrink_to_fit();
    }
    ContentOrPending(number, text);
    if (pendingFault && (committed || CandidateCount() == 1)) throw *pendingFault;
  }

  void EndLine() {
    std::string_view text(line.data(), std::min<std::size_t>(line.size(), static_cast<std::size_t>(lineLength)));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (lineNumber > INT_MAX) Fail(0, "", "слишком много строк");
    if (TrimSpaces(text).empty()) {
      ++lineNumber;
      line.clear();
      lineLength = 0;
      return;
    }
    Line(static_cast<int>(lineNumber), text);
    ++lineNumber;
    line.clear();
    lineLength = 0;
  }

  void CheckHead() {
    started = true;
    std::string_view bytes = head;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
      throw EMatrixReadError(file, 0, "",
                             "текст в кодировке UTF-16 (видно по метке порядка байтов в начале), а читается только "
                             "UTF-8: сохраните файл в кодировке UTF-8");
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string rest(bytes);
    head.clear();
    Consume(rest);
  }

  // The labels' hashes of a line as Content would find them, when the separator is
  // settled and neither label is quoted (the rest are left to Content).
  bool AheadLabels(std::string_view text, std::uint64_t (&hashes)[2]) const {
    if (active < 0 || !(committed || CandidateCount() == 1)) return false;
    const char separator = kSeparators[active];
    const std::size_t first = text.find(separator);
    if (first == std::string_view::npos) return false;
    const std::size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos) return false;
    const std::string_view row = TrimSpaces(text.substr(0, first));
    const std::string_view column = TrimSpaces(text.substr(first + 1, second - first - 1));
    if (row.starts_with('"') || column.starts_with('"')) return false;
    hashes[0] = TLabels::Hash(row);
    hashes[1] = TLabels::Hash(column);
    return true;
  }

  // Before the line `taken` lines into `bytes`: looks ahead up to kAhead lines (`peeked`
  // of them so far, up to `peekPos`).
  void LookAhead(std::string_view bytes, std::size_t& peekPos, std::size_t& peeked, std::size_t taken) {
    for (; peeked < taken + kAhead && peekPos < bytes.size(); ++peeked) {
      const std::size_t end = bytes.find('\n', peekPos);
      if (end == std::string_view::npos) {
        peekPos = bytes.size();
        return;
      }
      std::uint64_t hashes[2];
      if (AheadLabels(bytes.substr(peekPos, end - peekPos), hashes)) {
        result.RowLabels.Prefetch(hashes[0]);
        result.ColumnLabels.Prefetch(hashes[1]);
      }
      peekPos = end + 1;
    }
  }

  void Consume(std::string_view bytes) {
    std::size_t pos = 0;
    std::size_t peekPos = 0, peeked = 0, taken = 0;
    while (pos < bytes.size()) {
      // Empty lines are counted, not read.
      if (lineLength == 0) {
        const std::size_t start = pos;
        while (pos < bytes.size() && bytes[pos] == '\n') ++pos;
        lineNumber += static_cast<long long>(pos - start);
        taken += pos - start;
        if (pos == bytes.size()) break;
        LookAhead(bytes, peekPos, peeked, taken);
      }
      const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
      const std::size_t take = end - pos;
      if (line.size() < kMaxLineBytes + 1)
        line.append(bytes.substr(pos, std::min(take, kMaxLineBytes + 1 - line.size())));
      lineLength += take;
      // A "\r" at the end does not count; anything longer than the longest line is refused.
      if (lineLength > kMaxLineBytes + 1) {
        if (lineNumber > INT_MAX) Fail(0, "", "слишком много строк");
        Fail(static_cast<int>(lineNumber), line,
             Cat("в строке больше ", std::to_string(kMaxLineBytes), " байт, а в ней должны быть только "
                 "три поля, каждое не длиннее ", std::to_string(MaxCellBytes), " байт"));
      }
      pos = end;
      if (pos < bytes.size()) {
        EndLine();
        ++pos;
        ++taken;
      }
    }
  }

  void Feed(std::string_view piece) {
    if (!started) {
      const std::size_t take = std::min(piece.size(), std::size_t{3} - std::min<std::size_t>(3, head.size()));
      head.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (head.size() < 3) return;
      CheckHead();
    }
    Consume(piece);
  }

  TReadPairs Finish() {
    if (!started) CheckHead();
    if (lineLength > 0) EndLine();
    if (pendingFault) throw *pendingFault;
    if (anyLine) result.Separator = kSeparators[active];
    result.RowLabels.Seal();
    result.ColumnLabels.Seal();
    return Assemble();
  }

  // The pairs into compressed rows: counted per row, then each placed; the chunks read are
  // freed as the placing passes them, so the pairs are held about twice over only in part.
  TReadPairs Assemble() {
    TPairsProblem& p = result.Problem;
    p.Rows = result.RowLabels.Count();
    p.Columns = result.ColumnLabels.Count();
    const std::size_t pairs = rowOf.size();
    if (p.Rows == 0) return std::move(result);
    p.Start.assign(static_cast<std::size_t>(p.Rows) + 1, 0);
    for (std::size_t k = 0; k < pairs; ++k) ++p.Start[static_cast<std::size_t>(rowOf[k]) + 1];
    for (std::size_t r = 0; r < static_cast<std::size_t>(p.Rows); ++r) p.Start[r + 1] += p.Start[r];
    p.Column.resize(pairs);
    p.Entry.resize(pairs);
    {
      std::vector<std::uint32_t> next(p.Start.begin(), p.Start.end() - 1);
      for (std::size_t k = 0; k < pairs; ++k) {
        const std::uint32_t at = next[static_cast<std::size_t>(rowOf[k])]++;
        p.Column[at] = columnOf[k];
        p.Entry[at] = entryOf[k];
        rowOf[k] = static_cast<int>(at);  // where pair k went, for the messages below
        if (((k + 1) & ((std::size_t{1} << TChunked<int>::kShift) - 1)) == 0) {
          columnOf.ReleaseChunk(k);
          entryOf.ReleaseChunk(k);
        }
      }
    }
    columnOf.clear();
    entryOf.clear();
    CheckRepeats();
    rowOf.clear();
    lineRecords.clear();
    lineRecords.shrink_to_fit();
    return std::move(result);
  }

  // The same pair twice: the earliest line that repeats a pair is named, with the line
  // of the pair it repeats. Within a row the pairs stand in the order of the input.
  void CheckRepeats() {
    const TPairsProblem& p = result.Problem;
    std::vector<int> seenIn(static_cast<std::size_t>(p.Columns), -1);
    std::vector<std::uint32_t> firstAt(static_cast<std::size_t>(p.Columns), 0);
    bool any = false;
    for (int r = 0; r < p.Rows && !any; ++r)
      for (std::size_t k = p.Begin(r); k < p.End(r); ++k) {
        const std::size_t c = static_cast<std::size_t>(p.Column[k]);
        if (seenIn[c] == r) {
          any = true;
          break;
        }
        seenIn[c] = r;
      }
    if (!any) return;
    // Rare: find the first repeat in the order of the input.
    std::vector<bool> repeat(p.PairCount(), false);
    std::vector<std::uint32_t> earlier(p.PairCount(), 0);
    std::fill(seenIn.begin(), seenIn.end(), -1);
    for (int r = 0; r < p.Rows; ++r)
      for (std::size_t k = p.Begin(r); k < p.End(r); ++k) {
        const std::size_t c = static_cast<std::size_t>(p.Column[k]);
        if (seenIn[c] == r) {
          repeat[k] = true;
          earlier[k] = firstAt[c];
        } else {
          seenIn[c] = r;
          firstAt[c] = static_cast<std::uint32_t>(k);
        }
      }
    for (std::size_t k = 0; k < rowOf.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(rowOf[k]);
      if (!repeat[at]) continue;
      std::size_t first = 0;
      while (static_cast<std::size_t>(rowOf[first]) != earlier[at]) ++first;
      const int row = static_cast<int>(std::upper_bound(p.Start.begin(), p.Start.end(), static_cast<std::uint32_t>(at)) -
                                       p.Start.begin()) - 1;
      const std::string label = Cat("\"", QuoteForMessage(result.RowLabels[row]), "\" — \"",
                                    QuoteForMessage(result.ColumnLabels[p.Column[at]]), "\"");
      EMatrixReadError error(file, LineOfPair(k), "",
                             Cat("пара ", label, " повторяется: она уже есть в строке ", std::to_string(LineOfPair(first))));
      throw error;
    }
  }
};

TPairsStreamReader::TPairsStreamReader(std::string file, const TPairsLimits& limits)
    : state_(std::make_unique<TState>(std::move(file), limits)) {}
TPairsStreamReader::~TPairsStreamReader() = default;
void TPairsStreamReader::Feed(std::string_view piece) { state_->Feed(piece); }
TReadPairs TPairsStreamReader::Finish() { return state_->Finish(); }

// ---- Entry points ------------------------------------------------------------------------

TReadPairs ReadPairs(std::string_view text, const std::string& file, const TPairsLimits& limits) {
  TPairsStreamReader reader(file, limits);
  reader.Feed(text);
  return reader.Finish();
}

TReadPairs ReadPairs(std::istream& in, const std::string& file, const TPairsLimits& limits) {
  TPairsStreamReader reader(file, limits);
  FeedPieces(reader, in, file);
  return reader.Finish();
}

TReadPairs ReadPairsFile(const std::string& path, const std::string& file, const TPairsLimits& limits) {
  TPairsStreamReader reader(file, limits);
  FeedFilePieces(reader, path, file, [](std::uint64_t) {});
  return reader.Finish();
}

bool LooksLikePairs(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string fields[3];
  bool candidate[3] = {true, true, true};
  bool labelled[3] = {false, false, false};
  int lines = 0;
  std::size_t pos = 0;
  while (pos < text.size() && lines < 20) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (TrimSpaces(line).empty()) continue;
    if (end == text.size() && lines > 0) break;  // perhaps cut short
    bool any = false;
    for (int s = 0; s < 3; ++s) {
      candidate[s] = candidate[s] && SplitThree(line, kSeparators[s], fields);
      if (!candidate[s]) continue;
      std::int32_t value = 0;
      bool forbidden = false;
      if (!ConvertCell(fields[2], false, value, forbidden)) {
        if (lines > 0) candidate[s] = false;
        else any = true;  // perhaps a header
        continue;
      }
      any = true;
      // A label that is no number: not a matrix of three columns.
      if (!ConvertCell(fields[0], false, value, forbidden) || !ConvertCell(fields[1], false, value, forbidden))
        labelled[s] = true;
    }
    if (!any) return false;
    ++lines;
  }
  for (int s = 0; s < 3; ++s)
    if (candidate[s]) return labelled[s];
  return false;
}

TReadMatrix MatrixOfPairs(const TReadPairs& pairs, bool keepTexts) {
  const TPairsProblem& p = pairs.Problem;
  TReadMatrix matrix;
  matrix.Form = TMatrixForm::Rows;
  matrix.RowCount = p.Rows;
  matrix.ColumnCount = p.Columns;
  matrix.Order = std::max(p.Rows, p.Columns);
  const std::size_t cells = static_cast<std::size_t>(p.Rows) * static_cast<std::size_t>(p.Columns);
  matrix.Cells.assign(cells, 0);
  matrix.Forbidden.assign(cells, true);
  if (keepTexts) matrix.Texts.assign(cells, std::string());
  for (int r = 0; r < p.Rows; ++r)
    for (std::size_t k = p.Begin(r); k < p.End(r); ++k) {
      const std::size_t at = matrix.Index(r, p.Column[k]);
      matrix.Cells[at] = p.Entry[k];
      matrix.Forbidden[at] = false;
      if (keepTexts) matrix.Texts[at] = IntToStr(p.Entry[k]);
    }
  matrix.RowNames = pairs.RowLabels.Strings();
  matrix.ColumnNames = pairs.ColumnLabels.Strings();
  return matrix;
}
