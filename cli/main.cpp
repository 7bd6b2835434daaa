// hungarian-solve: the assignment method of the window, from a file or standard input.
// Reads a matrix (rows of cells or the OR-Library stream), solves it with the same
// routines as "Расчёт" and prints the total and the chosen cells.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "CalculationRecord.h"
#include "CliText.h"
#include "HtmlReport.h"
#include "MatrixReader.h"
#include "SysUtils.h"
#include "TracePrinter.h"
#include "certificate.h"
#include "matrices.h"
#include "method.h"

namespace {

constexpr const char* kUsage =
    R"(Использование: hungarian-solve [--min | --max] [--grid] [--trace] [--json] [--time K]
                       [--report ОТЧЁТ] [ФАЙЛ]

Решает задачу о назначениях для квадратной матрицы целых чисел: выбирает по одной
ячейке в каждой строке и каждом столбце так, чтобы сумма выбранных чисел была
наименьшей (--min, по умолчанию) или наибольшей (--max). Читает ФАЙЛ, а если он
не указан или указан как "-", — стандартный ввод.

Входные данные (вид определяется по самому тексту):
  строки ячеек   каждая непустая строка текста — строка матрицы; ячейки разделены
                 табуляцией, если она есть в тексте, иначе ";", иначе ",", иначе
                 пробелами (так же, как при вставке в таблицу окна); матрица
                 должна быть квадратной.
  OR-Library     в первой строке только размерность n, затем n × n чисел по
                 строкам матрицы, разбитые на строки текста как угодно.
  Первая строка из одного числа считается размерностью OR-Library, если за ней
  есть ещё непустые строки, и матрицей 1 × 1, если она единственная: "5" без
  других строк — это матрица (5). Каждое число — 32-битное целое, как его
  принимает окно (пробелы в начале, "+" или "-", десятичная запись или
  шестнадцатеричная после "$", "x" или "0x"). Размерность от 0 до 200; пустой
  ввод — матрица размерности 0.

Вывод:
  Результат: СУММА      точная сумма, как её показывает окно
  СТРОКА<TAB>СТОЛБЕЦ<TAB>ЧИСЛО
                        по одной строке на каждую строку матрицы: выбранный
                        столбец и число в нём; строки и столбцы нумеруются с 1

Параметры:
  --min        наименьшая сумма (по умолчанию)
  --max        наибольшая сумма
  --grid       добавить N строк, которые "Заценить" пишет в таблицу: "*" в
               выбранных ячейках, итоговые приведённые числа в остальных, через
               табуляцию
  --json       вывести вместо этого один объект JSON: размерность (order), задачу
               (problem), сумму (total), выбранный столбец каждой строки (columns),
               потенциалы строк и столбцов (rowPotentials, columnPotentials),
               единственно ли оптимальное назначение (unique: true или false), а
               если нет, ещё одно назначение с той же суммой (alternative, как
               columns), с --grid и тексты таблицы (grid). Потенциалы доказывают,
               что сумма оптимальна: число матрицы минус потенциалы его строки и
               столбца при --min не меньше 0, при --max не больше 0, в выбранных
               ячейках равно 0, а все потенциалы вместе дают сумму (total)
  --trace      перед результатом показать каждый шаг метода: матрицу с пометками
               (* назначенный ноль, | зачёркнутый ноль, + отмеченная строка или
               столбец), каждый сдвиг, каждый застой и как он разрешён; с --json
               шаги выводятся в стандартный поток ошибок
  --report ОТЧЁТ
               записать в файл ОТЧЁТ ход решения для чтения в браузере и печати
               (HTML): исходную матрицу и приведение, каждую итерацию таблицами с
               назначенными и зачёркнутыми нулями, линиями и сдвигом, каждый застой
               и как он разрешён, итоговую таблицу с доказательством оптимальности
               и то, единственный ли оптимум; затем вывести то же, что и без него
  --time K     выполнить расчёт K раз и вывести в стандартный поток ошибок
               медиану времени одного расчёта в микросекундах (без чтения
               входных данных)
  --help       показать эту справку

Код возврата: 0 при успехе, 2 при ошибке во входных данных или в командной строке
(тогда в стандартный поток ошибок выводится сообщение, где названы файл, строка и
ошибочный текст).
)";

struct TOptions {
  TProblemType type = TProblemType::Minimum;
  bool grid = false;
  bool trace = false;
  bool json = false;
  std::string report;  // the file of the report, or empty for none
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
    runs = 0;
  }
  if (runs < 1) {
    throw EUsage(Cat("после --time нужно число запусков от 1 и больше, а не '", text, "'"));
  }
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
      } else if (arg == "--report") {
        if (i + 1 == argc) throw EUsage("после --report нужно имя файла отчёта");
        options.report = argv[++i];
      } else if (arg.starts_with("--report=")) {
        options.report = arg.substr(9);
        if (options.report.empty()) throw EUsage("после --report= нужно имя файла отчёта");
      } else if (arg == "--time") {
        if (i + 1 == argc) throw EUsage("после --time нужно число запусков");
        options.timeRuns = ParseRunCount(argv[++i]);
      } else if (arg.starts_with("--time=")) {
        options.timeRuns = ParseRunCount(arg.substr(7));
      } else {
        throw EUsage(Cat("неизвестный параметр '", arg, "'"));
      }
      continue;
    }
    if (fileSeen) throw EUsage(Cat("можно указать только один ФАЙЛ, а '", arg, "' — уже второй"));
    fileSeen = true;
    options.file = arg;
  }
  return options;
}

// Puts the matrix into the solver's matrices as "Расчёт" loads the grid: cell at row r,
// column c into element [c][r] of both.
void Load(const TReadMatrix& matrix) {
  LoadMatrix(matrix.Order, [&matrix](int c, int r) { return matrix.At(r - 1, c - 1); });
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

// The proof that the total is optimal and whether it is the only way to reach it, read
// off the finished calculation: the potentials of the rows and of the columns, in order,
// and, when another assignment reaches the same total, one such (the column of each row,
// from 1, like "columns").
void AddCertificate(nlohmann::ordered_json& result, TProblemType type) {
  const int order = std::max(MatrixBound - 1, 0);
  static TPotentials potentials;
  ComputePotentials(type, potentials);
  result["rowPotentials"] = std::vector<TValue>(potentials.Row + 1, potentials.Row + 1 + order);
  result["columnPotentials"] = std::vector<TValue>(potentials.Column + 1, potentials.Column + 1 + order);
  static int alternative[MatrixSize];
  const bool unique = !FindAlternativeAssignment(alternative);
  result["unique"] = unique;
  if (!unique) result["alternative"] = std::vector<int>(alternative + 1, alternative + 1 + order);
}

void PrintJson(std::ostream& out, const TOptions& options, std::int64_t total) {
  // Fields in the order they are documented, on one line.
  nlohmann::ordered_json result;
  result["order"] = MatrixBound - 1;
  result["problem"] = options.type == TProblemType::Maximum ? "max" : "min";
  result["total"] = total;
  result["columns"] = ChosenColumns();
  AddCertificate(result, options.type);
  if (options.grid) {
    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (int r = 1; r < MatrixBound; ++r) {
      std::vector<std::string> row;
      for (int c = 1; c < MatrixBound; ++c) row.push_back(ResultText(c, r));
      grid.push_back(row);
    }
    result["grid"] = grid;
  }
  // Text that is not valid UTF-8 is written with U+FFFD rather than failing the output.
  out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// Writes the report of the calculation to options.report; false, with the reason on
// standard error, when the file cannot be written.
bool WriteReport(const TReadMatrix& matrix, const TOptions& options, const std::string& name) {
  Load(matrix);
  TCalculationInput input = TCalculationInput::FromCostMatrix(options.type);
  input.Source = name;
  const std::string html = RenderHtmlReport(RecordCalculation(input));
  std::FILE* file = std::fopen(options.report.c_str(), "wb");
  bool written = file != nullptr;
  int error = errno;
  if (written) {
    written = std::fwrite(html.data(), 1, html.size(), file) == html.size();
    error = errno;
    written = std::fclose(file) == 0 && written;
    if (error == 0) error = errno;
  }
  if (!written) {
    std::cerr << "hungarian-solve: " << options.report << ": не удаётся записать отчёт: " << std::strerror(error)
              << '\n';
  }
  return written;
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
    std::cerr << "hungarian-solve: " << e.what() << "\nСправка: 'hungarian-solve --help'.\n";
    return 2;
  }

  const std::string name = options.file == "-" ? "<stdin>" : options.file;
  TReadMatrix matrix;
  try {
    matrix = options.file == "-" ? ReadMatrix(std::cin, name) : ReadMatrixFile(options.file, name);
  } catch (const EMatrixReadError& e) {
    std::cerr << "hungarian-solve: " << e.what() << '\n';
    return 2;
  }

  if (options.timeRuns > 0) {
    const double micros = MedianMicroseconds(matrix, options.type, options.timeRuns);
    std::cerr << "hungarian-solve: медиана из "
              << CountOf(static_cast<std::uint64_t>(options.timeRuns), "запуска", "запусков",
                         "запусков")
              << ": " << micros << " мкс на один расчёт\n";
  }

  if (!options.report.empty() && !WriteReport(matrix, options, name)) return 1;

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
