// The stream reader: bytes into lines, lines into cells, handed to the assembler as they
// complete. It keeps no text but the cell being read and the first bytes of the line.
//
// The separator is that of the text so far (tab, else ";", else ",", else runs of
// spaces), as the grid's paste chooses it for a whole text. A stronger one may still
// come; then every line before is one cell under it, and so is the line so far: the
// assembler reads them again from what it kept, or refuses the text where a line of
// several cells would have to be one.
#include <algorithm>
#include <climits>
#include <cstring>

#include "CliText.h"
#include "MatrixAssembler.h"
#include "MatrixReader.h"

namespace {

// The first bytes are looked at as a whole before any line is read: enough to tell a
// UTF-16 text by its pattern of NUL bytes.
constexpr std::size_t kHeadBytes = 512;

// What a byte does in a line under the separator so far.
enum : unsigned char { kPlain = 0, kSeparator, kLineEnd, kStronger };

}  // namespace

struct TMatrixStreamReader::TState {
  TState(std::string fileName, const TReadOptions& readOptions)
      : file(std::move(fileName)), options(readOptions), assembler(file, options, line) {
    SetSeparator(0);
  }

  std::string file;
  TReadOptions options;
  TLineState line;
  TMatrixAssembler assembler;

  std::string head;  // the first bytes, until kHeadBytes have come
  bool headDone = false;
  long long lineNumber = 1;   // of the line being read
  bool inLine = false;        // a non-blank line is being read
  std::uint64_t pendingBlanks = 0;  // the blanks that began the line being read
  bool pendingReturn = false;       // ... and a "\r" after them: a blank line if "\n" follows
  char lastByte = 0;          // of the line so far

  // The open cell: in the piece at cellStart, or carried over from earlier pieces in
  // `cell` (its first MaxCellBytes + 1 bytes).
  bool cellOpen = false;
  bool carried = false;
  std::size_t cellStart = 0;
  std::string cell;
  std::uint64_t cellLength = 0;

  unsigned char role[256] = {};
  // Bytes of the line kept: enough to read it again as one cell while a stronger
  // separator may come, a quote's worth once the tab has.
  std::size_t keep = MaxCellBytes + 1;

  [[noreturn]] void FailWhole(const std::string& detail) const { throw EMatrixReadError(file, 0, "", detail); }

  void SetSeparator(char separator) {
    line.Separator = separator;
    std::fill(std::begin(role), std::end(role), kPlain);
    role[static_cast<unsigned char>('\n')] = kLineEnd;
    const char order[] = {'\t', ';', ',', ' '};
    bool stronger = true;
    for (const char c : order) {
      const bool current = c == separator || (c == ' ' && separator == 0);
      if (current) stronger = false;
      if (current) role[static_cast<unsigned char>(c)] = kSeparator;
      else if (stronger && c != ' ') role[static_cast<unsigned char>(c)] = kStronger;
    }
    if (separator == '\t') keep = kQuoteLimit + 4;
  }

  // A byte order mark or NUL bytes in every other place: a text in UTF-16, which no
  // line of this reader could take.
  void CheckHead() {
    headDone = true;
    const std::string_view bytes = head;
    const char* how = nullptr;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
      how = "по метке порядка байтов в начале";
    } else {
      std::size_t nulAt[2] = {0, 0};
      const std::size_t pairs = bytes.size() / 2;
      for (std::size_t k = 0; k < 2 * pairs; ++k) nulAt[k % 2] += bytes[k] == '\0' ? 1 : 0;
      for (int p = 0; p < 2; ++p)
        if (pairs > 0 && nulAt[1 - p] == 0 && nulAt[p] * 2 >= pairs) how = "по нулевым байтам через один";
    }
    if (how != nullptr)
      FailWhole(Cat("текст в кодировке UTF-16 (видно ", how,
                    "), а читается только UTF-8: сохраните файл в кодировке UTF-8 (в Блокноте: "
                    "\"Сохранить как\", \"Кодировка: UTF-8\"; в LibreOffice Calc: \"Сохранить как\", "
                    "\"Текст CSV\", \"Кодировка: Юникод (UTF-8)\")"));
    // A UTF-8 byte order mark, as some spreadsheets write at the start of a CSV file,
    // is not part of the first cell.
    std::string_view rest = bytes;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    const std::string kept = std::string(rest);
    head.clear();
    head.shrink_to_fit();
    Consume(kept);
  }

  void KeepLine(std::string_view bytes) {
    line.Length += bytes.size();
    if (line.Kept.size() < keep) line.Kept.append(bytes.substr(0, keep - line.Kept.size()));
    lastByte = bytes.back();
  }

  void KeepLine(char byte, std::uint64_t count) {
    if (count == 0) return;
    line.Length += count;
    if (line.Kept.size() < keep) line.Kept.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, keep - line.Kept.size())), byte);
    lastByte = byte;
  }

  void OpenCell(std::size_t at) {
    cellOpen = true;
    carried = false;
    cellStart = at;
    cellLength = 0;
  }

  std::string_view CellText(std::string_view bytes, std::size_t end) const {
    if (carried) return cell;
    return bytes.substr(cellStart, std::min<std::size_t>(end - cellStart, MaxCellBytes + 1));
  }

  void CloseCell(std::string_view bytes, std::size_t end) {
    const std::string_view text = CellText(bytes, end);
    cellOpen = false;
    assembler.Cell(text, cellLength);
    if (carried) {
      carried = false;
      cell.clear();
    }
  }

  void BlankLine() {
    pendingBlanks = 0;
    ++lineNumber;
  }

  void StartLine() {
    if (lineNumber > INT_MAX) FailWhole("слишком много строк");
    line.Number = static_cast<int>(lineNumber);
    line.Kept.clear();
    line.Length = 0;
    line.Ended = false;
    inLine = true;
    cellOpen = false;
    carried = false;
    cell.clear();
    assembler.BeginLine();
    // The blanks that began the line are part of it, and of its first cell unless cells
    // are split at runs of spaces.
    const std::uint64_t blanks = pendingBlanks;
    pendingBlanks = 0;
    KeepLine(' ', blanks);
    if (line.Separator != 0) {
      OpenCell(0);
      carried = true;
      cell.assign(static_cast<std::size_t>(std::min<std::uint64_t>(blanks, MaxCellBytes + 1)), ' ');
      cellLength = blanks;
    }
  }

  // The line ends at bytes[end] ("\n"), or with the input (no "\r" is dropped then).
  void EndLine(std::string_view bytes, std::size_t end, bool lineEnd) {
    if (lineEnd && line.Length > 0 && lastByte == '\r') {
      --line.Length;
      if (line.Kept.size() > line.Length) line.Kept.resize(static_cast<std::size_t>(line.Length));
      if (cellOpen) {
        --cellLength;
        if (carried && cell.size() > cellLength) cell.pop_back();
        else if (!carried) --end;
      }
    }
    line.Ended = true;
    if (cellOpen && (cellLength > 0 || line.Separator != 0)) CloseCell(bytes, end);
    cellOpen = false;
    assembler.EndLine();
    inLine = false;
    ++lineNumber;
  }

  // A separator stronger than the one so far, at bytes[at].
  void Resplit(std::string_view bytes, std::size_t at) {
    const char separator = bytes[at];
    SetSeparator(separator);
    cellOpen = false;
    carried = false;
    cell.clear();
    assembler.Resplit(line.Kept, line.Length);
    KeepLine(bytes.substr(at, 1));
    OpenCell(at + 1);
  }

  // Reads the line from bytes[pos] on, up to its end or the end of the piece; returns
  // where it stopped.
  std::size_t ScanLine(std::string_view bytes, std::size_t pos) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    while (pos < size) {
      const std::size_t start = pos;
      while (pos < size && role[data[pos]] == kPlain) ++pos;
      if (pos > start) {
        const std::string_view run = bytes.substr(start, pos - start);
        KeepLine(run);
        if (!cellOpen) OpenCell(start);
        if (carried && cell.size() <= MaxCellBytes) cell.append(run.substr(0, MaxCellBytes + 1 - cell.size()));
        cellLength += run.size();
      }
      if (pos == size) break;
      switch (role[data[pos]]) {
        case kSeparator:
          if (line.Separator == 0) {
            if (cellOpen) CloseCell(bytes, pos);
            KeepLine(bytes.substr(pos, 1));
          } else {
            CloseCell(bytes, pos);
            KeepLine(bytes.substr(pos, 1));
            OpenCell(pos + 1);
          }
          ++pos;
          break;
        case kLineEnd:
          EndLine(bytes, pos, true);
          return pos + 1;
        case kStronger:
          Resplit(bytes, pos);
          ++pos;
          break;
        default:
          break;
      }
    }
    // The piece ends within the line: the open cell goes on in the next.
    if (cellOpen) {
      if (!carried) {
        cell.assign(bytes.substr(cellStart, static_cast<std::size_t>(std::min<std::uint64_t>(cellLength, MaxCellBytes + 1))));
        carried = true;
      }
      assembler.CheckOpenCell(cell, cellLength);
    }
    return pos;
  }

  void Consume(std::string_view bytes) {
    std::size_t pos = 0;
    const std::size_t size = bytes.size();
    while (pos < size) {
      if (!inLine) {
        if (pendingReturn) {
          pendingReturn = false;
          if (bytes[pos] == '\n') {
            ++pos;
            BlankLine();
            continue;
          }
          StartLine();
          ScanLine("\r", 0);
          continue;
        }
        // Blanks are counted, not kept, until the line shows it is not blank.
        const std::size_t nonBlank = std::min(bytes.find_first_not_of(' ', pos), size);
        pendingBlanks += nonBlank - pos;
        pos = nonBlank;
        if (pos == size) return;
        if (bytes[pos] == '\n') {
          ++pos;
          BlankLine();
          continue;
        }
        if (bytes[pos] == '\r') {
          if (pos + 1 == size) {
            pendingReturn = true;
            return;
          }
          if (bytes[pos + 1] == '\n') {
            pos += 2;
            BlankLine();
            continue;
          }
        }
        StartLine();
      }
      pos = ScanLine(bytes, pos);
    }
  }

  void Feed(std::string_view piece) {
    if (!headDone) {
      const std::size_t take = std::min(piece.size(), kHeadBytes - head.size());
      head.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (head.size() < kHeadBytes) return;
      CheckHead();
    }
    Consume(piece);
  }

  TReadMatrix Finish() {
    if (!headDone) CheckHead();
    if (pendingReturn) {
      // A "\r" with no line end after it is part of the last line.
      pendingReturn = false;
      StartLine();
      ScanLine("\r", 0);
    }
    if (inLine) EndLine(cell, cell.size(), false);
    return assembler.Finish();
  }
};

TMatrixStreamReader::TMatrixStreamReader(std::string file, const TReadOptions& options)
    : state_(std::make_unique<TState>(std::move(file), options)) {}

TMatrixStreamReader::~TMatrixStreamReader() = default;

void TMatrixStreamReader::ExpectBytes(std::uint64_t total) { state_->assembler.ExpectBytes(total); }

void TMatrixStreamReader::Feed(std::string_view piece) { state_->Feed(piece); }

TReadMatrix TMatrixStreamReader::Finish() { return state_->Finish(); }
