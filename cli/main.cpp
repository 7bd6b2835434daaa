// hungarian-solve: the assignment method of the window, from a file or standard input.
// Reads a matrix (rows of cells or the OR-Library stream), solves it with the same
// routines as "Расчёт" and prints the total and the chosen cells.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MatrixReader.h"
#include "SysUtils.h"
#include "TracePrinter.h"
#include "matrices.h"
#include "method.h"

namespace {

constexpr const char* kUsage =
    R"(Usage: hungarian-solve [--min | --max] [--grid] [--trace] [--json] [--time K] [FILE]

Solves the assignment problem for a square matrix of integers: chooses one cell in
every row and every column so that the sum of the chosen numbers is the least (--min,
the default) or the greatest (--max). Reads FILE, or standard input when FILE is absent
or "-".

Input, recognised from the text:
  rows of cells   each non-empty line is a row; cells are split by tabs when the text
                  holds a tab, else by ";", else by ",", else by runs of spaces
                  (as the window's paste splits them); the matrix must be square.
  OR-Library      a first line holding only the order n, then n x n numbers row by
                  row, over any number of lines.
  A first line holding a single number is read as the OR-Library order when more
  non-empty lines follow, and as a 1 x 1 matrix when it is the only one: "5" alone is
  the matrix (5). Every number is a 32-bit integer as the window takes it (leading
  blanks, "+" or "-", decimal, or hexadecimal after "$", "x" or "0x"). Orders 0 to 200;
  empty input is order 0.

Output:
  Результат: TOTAL       the exact total, as the window's message box says it
  ROW<TAB>COLUMN<TAB>NUMBER   one line per row: the chosen column and its number,
                         rows and columns counted from 1

Options:
  --min        least total (default)
  --max        greatest total
  --grid       add the N lines that "Заценить" writes into the grid: "*" at the
               chosen cells, the final reduced numbers elsewhere, tab-separated
  --json       print one JSON object instead: order, problem, total, the chosen
               column of each row, and with --grid the grid texts
  --trace      print every step of the method before the result: the matrix with its
               marks (* chosen zero, | crossed zero, + marked row or column), each
               adjustment and each stall and how it was resolved; with --json the
               steps go to standard error
  --time K     run the calculation K times and print on standard error the median
               microseconds of one (the reading of the input not included)
  --help       print this text

Exit status: 0 on success, 2 on bad input or a bad command line (with a message on
standard error naming the file, the line and the offending text).
)";

struct TOptions {
  TProblemType type = TProblemType::Minimum;
  bool grid = false;
  bool trace = false;
  bool json = false;
  int timeRuns = 0;
  std::string file = "-";
};

class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int ParseRunCount(const std::string& text) {
  std::int32_t runs = 0;
  try {
    runs = StrToInt(text);
  } catch (const EConvertError&) {
    throw EUsage("--time needs a number of runs from 1 up, not '" + text + "'");
  }
  if (runs < 1) throw EUsage("--time needs a number of runs from 1 up, not '" + text + "'");
  return runs;
}

TOptions ParseOptions(int argc, char** argv, bool& help) {
  TOptions options;
  bool fileSeen = false;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnd = true;
      } else if (arg == "--help" || arg == "-h") {
        help = true;
      } else if (arg == "--min") {
        options.type = TProblemType::Minimum;
      } else if (arg == "--max") {
        options.type = TProblemType::Maximum;
      } else if (arg == "--grid") {
        options.grid = true;
      } else if (arg == "--trace") {
        options.trace = true;
      } else if (arg == "--json") {
        options.json = true;
      } else if (arg == "--time") {
        if (i + 1 == argc) throw EUsage("--time needs a number of runs");
        options.timeRuns = ParseRunCount(argv[++i]);
      } else if (arg.starts_with("--time=")) {
        options.timeRuns = ParseRunCount(arg.substr(7));
      } else {
        throw EUsage("unknown option '" + arg + "'");
      }
      continue;
    }
    if (fileSeen) throw EUsage("only one FILE may be given, '" + arg + "' is a second one");
    fileSeen = true;
    options.file = arg;
  }
  return options;
}

// The whole input as bytes; the reason in `error` when it cannot be read.
std::optional<std::string> ReadInput(const std::string& file, std::string& error) {
  std::FILE* stream = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
  if (stream == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(stream) != 0;
  const int readErrno = errno;
  if (stream != stdin) std::fclose(stream);
  if (failed) {
    error = std::strerror(readErrno);
    return std::nullopt;
  }
  return text;
}

// Puts the matrix into the solver's matrices as "Расчёт" loads the grid: cell at row r,
// column c into element [c][r] of both.
void Load(const TReadMatrix& matrix) {
  MatrixBound = matrix.Order + 1;
  for (int c = 1; c <= matrix.Order; ++c) {
    for (int r = 1; r <= matrix.Order; ++r) {
      const std::int32_t value = matrix.At(r - 1, c - 1);
      WorkMatrix[c][r].Value = value;
      CostMatrix[c][r] = value;
    }
  }
}

// The starred column of each row, from 1; 0 where a row has no star (never after a
// completed calculation).
std::vector<int> ChosenColumns() {
  std::vector<int> columns(static_cast<std::size_t>(std::max(MatrixBound - 1, 0)), 0);
  for (int c = 1; c < MatrixBound; ++c) {
    for (int r = 1; r < MatrixBound; ++r) {
      if (WorkMatrix[c][r].Mark == StarMark) columns[static_cast<std::size_t>(r - 1)] = c;
    }
  }
  return columns;
}

double MedianMicroseconds(const TReadMatrix& matrix, TProblemType type, int runs) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Load(matrix);
    Calculate(type);
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  const std::size_t mid = times.size() / 2;
  return times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

void PrintPlain(std::ostream& out, const TOptions& options, std::int64_t total) {
  out << "Результат: " << IntToStr(total) << '\n';
  const std::vector<int> columns = ChosenColumns();
  for (int r = 1; r < MatrixBound; ++r) {
    const int c = columns[static_cast<std::size_t>(r - 1)];
    out << r << '\t' << c << '\t' << (c > 0 ? IntToStr(CostMatrix[c][r]) : "") << '\n';
  }
  if (options.grid) {
    for (int r = 1; r < MatrixBound; ++r) {
      for (int c = 1; c < MatrixBound; ++c) out << (c > 1 ? "\t" : "") << ResultText(c, r);
      out << '\n';
    }
  }
}

void PrintJson(std::ostream& out, const TOptions& options, std::int64_t total) {
  out << "{\"order\": " << MatrixBound - 1 << ", \"problem\": \""
      << (options.type == TProblemType::Maximum ? "max" : "min") << "\", \"total\": "
      << IntToStr(total) << ", \"columns\": [";
  const std::vector<int> columns = ChosenColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) out << (i > 0 ? ", " : "") << columns[i];
  out << ']';
  if (options.grid) {
    // The grid texts are numbers and "*": nothing in them needs escaping.
    out << ", \"grid\": [";
    for (int r = 1; r < MatrixBound; ++r) {
      out << (r > 1 ? ", [" : "[");
      for (int c = 1; c < MatrixBound; ++c) out << (c > 1 ? ", \"" : "\"") << ResultText(c, r) << '"';
      out << ']';
    }
    out << ']';
  }
  out << "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  TOptions options;
  try {
    bool help = false;
    options = ParseOptions(argc, argv, help);
    if (help) {
      std::cout << kUsage;
      return 0;
    }
  } catch (const EUsage& e) {
    std::cerr << "hungarian-solve: " << e.what() << "\nTry 'hungarian-solve --help'.\n";
    return 2;
  }

  const std::string name = options.file == "-" ? "<stdin>" : options.file;
  std::string error;
  const std::optional<std::string> text = ReadInput(options.file, error);
  if (!text) {
    std::cerr << "hungarian-solve: " << name << ": cannot read: " << error << '\n';
    return 2;
  }
  TReadMatrix matrix;
  try {
    matrix = ReadMatrix(*text, name);
  } catch (const EMatrixReadError& e) {
    std::cerr << "hungarian-solve: " << e.what() << '\n';
    return 2;
  }

  if (options.timeRuns > 0) {
    const double micros = MedianMicroseconds(matrix, options.type, options.timeRuns);
    std::cerr << "hungarian-solve: median of " << options.timeRuns << " runs: " << micros
              << " microseconds per calculation\n";
  }

  Load(matrix);
  std::int64_t total = 0;
  if (options.trace) {
    TTracePrinter printer(options.json ? std::cerr : std::cout, options.type);
    total = Calculate(options.type, &printer);
  } else {
    total = Calculate(options.type);
  }

  if (options.json) {
    PrintJson(std::cout, options, total);
  } else {
    PrintPlain(std::cout, options, total);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
