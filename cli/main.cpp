// hungarian-solve: the assignment method of the window, from a file or standard input.
// Reads a matrix (rows of cells or the OR-Library stream), solves it with the same
// routines as "Расчёт" and prints the total and the chosen cells.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "CalculationRecord.h"
#include "ClassicCommand.h"
#include "ExerciseCommand.h"
#include "CliText.h"
#include "HtmlReport.h"
#include "MatrixReader.h"
#include "SysUtils.h"
#include "StabilitySection.h"
#include "TracePrinter.h"
#include "best_assignments.h"
#include "certificate.h"
#include "classic_method.h"
#include "matrices.h"
#include "method.h"
#include "problem.h"
#include "shortest_paths.h"
#include "window_method.h"

namespace {

constexpr const char* kUsage =
    R"(Использование: hungarian-solve [--min | --max] [--grid] [--trace] [--json] [--time K]
                       [--report ОТЧЁТ] [--names] [ФАЙЛ]
                       [--method classic | --method window] [--steps]
                       [--best K] [--ranges]
       hungarian-solve --generate N --adjustments K [--seed S] [--max] [--strict]
                       [--rows R] [--columns C] [--forbidden F] [--range A..B]
                       [--names] [--report ОТЧЁТ]
                       [--variants V] [--sheet ЛИСТ] [--key КЛЮЧ]

Решает задачу о назначениях для матрицы целых чисел: выбирает по одной ячейке в
каждой строке и каждом столбце так, чтобы сумма выбранных чисел была наименьшей
(--min, по умолчанию) или наибольшей (--max). Читает ФАЙЛ, а если он не указан
или указан как "-", — стандартный ввод.

Входные данные (вид определяется по самому тексту):
  строки ячеек   каждая непустая строка текста — строка матрицы; ячейки разделены
                 табуляцией, если она есть в тексте, иначе ";", иначе ",", иначе
                 пробелами (так же, как при вставке в таблицу окна); во всех
                 строках поровну ячеек.
  столбец        строки из одной ячейки каждая — матрица из одного столбца.
  OR-Library     в первой строке только размерность n, затем n × n чисел по
                 строкам матрицы, разбитые на строки текста как угодно.
  Текст из строк по одной ячейке читается как OR-Library, только если это
  весь текст OR-Library (число k, затем ровно k × k чисел), а иначе как
  столбец: "5", "-6", "3", "2" по одному в строке — столбец 4 × 1, а "5" без
  других строк — матрица (5). Строка из нескольких ячеек после первой строки
  из одной делает текст текстом OR-Library. Каждое число — 32-битное целое,
  как его принимает окно (пробелы в начале, "+" или "-", десятичная запись или
  шестнадцатеричная после "$", "x" или "0x"); в ячейке не больше 4096 байт.
  Строк и столбцов от 0 до 20000; пустой ввод — матрица размерности 0.
  У неквадратной матрицы (строк больше или меньше, чем столбцов) часть строк
  (или столбцов) остаётся без пары. Квадратная матрица размерности до 200
  решается тем же методом, что и в окне (те же выбранные ячейки и та же
  итоговая таблица); остальные — кратчайшими увеличивающими путями, как они
  есть, без дополнения до квадратной. --trace и --report показывают метод окна
  и принимают размерность до 200 (неквадратную матрицу — дополненную нулевыми
  строками или столбцами). Ячейка "-" или "—" запрещена: назначение
  выбирается только среди разрешённых ячеек, точно.
  Ввод читается по частям, в памяти остаются только числа, и он отвергается,
  как только ошибка в нём уже не может исправиться дальше; текст в UTF-16 не
  принимается (сохраните его в UTF-8).

Вывод:
  Результат: СУММА      точная сумма, как её показывает окно
  СТРОКА<TAB>СТОЛБЕЦ<TAB>ЧИСЛО
                        по одной строке на каждую назначенную строку матрицы:
                        выбранный столбец и число в нём; строки и столбцы
                        нумеруются с 1 (с --names ещё названия строки и столбца
                        через табуляцию)
  строка N: не назначена, столбец N: не назначен
                        строки или столбцы неквадратной матрицы, оставшиеся без
                        пары, по одному в строке

Параметры:
  --min        наименьшая сумма (по умолчанию)
  --max        наибольшая сумма
  --grid       добавить N строк, которые "Заценить" пишет в таблицу: "*" в
               выбранных ячейках, итоговые приведённые числа в остальных, через
               табуляцию; у неквадратной матрицы — дополненную до квадратной,
               запрещённые ячейки как "-"
  --names      первая строка — названия столбцов, первая ячейка каждой
               следующей строки — название строки (ячейку в левом верхнем углу
               можно оставить пустой или не писать вовсе)
  --json       вывести вместо этого один объект JSON: размерность (order), задачу
               (problem; с --method classic за ней "method": "classic"), сумму
               (total), выбранный столбец каждой строки (columns),
               потенциалы строк и столбцов (rowPotentials, columnPotentials),
               единственно ли оптимальное назначение (unique: true или false), а
               если нет, ещё одно назначение с той же суммой (alternative, как
               columns), с --grid и тексты таблицы (grid). Потенциалы доказывают,
               что сумма оптимальна: число матрицы минус потенциалы его строки и
               столбца при --min не меньше 0, при --max не больше 0, в выбранных
               ячейках равно 0, а все потенциалы вместе дают сумму (total); в
               запрещённых ячейках это не проверяется. У неквадратной матрицы
               ещё число строк (rowCount) и столбцов (columnCount), в columns
               null у строки без пары и столбцы без пары (unassignedColumns, с
               1); order тогда — большее из чисел строк и столбцов; потенциалы
               у строк и столбцов самой матрицы, у строк или столбцов без пары
               они равны 0, а у всех строк (столбцов) той стороны, которой
               больше, при --min не больше 0, при --max не меньше 0;
               единственность оптимума судится по самой матрице: перестановка
               дополнительных строк другим назначением не считается. С --names
               ещё названия (rowNames, columnNames)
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
  --method classic | --method window
               каким методом решать и показывать ход решения (--trace, --report,
               --steps): window (по умолчанию) — вариант метода, которым решает
               окно; classic — венгерский метод, как его излагают учебники:
               приведение строк и столбцов, в каждой итерации наибольшее число
               независимых нулей, все нули покрыты наименьшим числом линий, и пока
               линий меньше N, наименьшее непокрытое число вычитается из
               непокрытых клеток и прибавляется на пересечениях линий. Сумма у
               обоих одна; при нескольких оптимальных назначениях выбранное может
               различаться. classic решает и запрещённые ячейки (они не бывают
               нулём и не выбираются), и неквадратные матрицы (дополненные
               строками или столбцами из нулей); размерность у classic — не
               больше 200
  --steps      с --json добавить "steps": по объекту на каждую итерацию, первая —
               после приведения: матрица в её начале (matrix, строки как во вводе),
               проведённые линии (lineRows, lineColumns, с 1), число независимых
               нулей (independentZeros) и вычтенное число (subtracted, null в
               последней итерации); у classic ещё клетка наименьшего непокрытого
               числа (leastCell) и шаг словами (text), у window — повторы цикла
               (repeated) и, если метод застрял, "finish": застой и пути
  --generate N --adjustments K [--seed S]
               составить упражнение вместо решения: вывести матрицу N × N (N от 2
               до 10) из чисел от 0 до 99, решение которой классическим методом
               (с --max — на максимум) делает ровно K исправлений матрицы (вычитаний
               наименьшего непокрытого числа) и даёт одно оптимальное назначение.
               K точно, когда линии проводятся по правилу отметок (от строк без
               выбранного нуля, как в ходе решения); при размерности N оно не
               больше (N − 1)·(N − 2)/2 (это доказано), а чем оно ближе к этому,
               тем реже такие матрицы: поиск сдаётся, проверив 200 000 матриц.
               Предпочитаются упражнения, где K исправлений при любом выборе
               наименьшего числа линий, покрывающих нули; если такого не нашлось,
               в стандартный поток ошибок выводится, сколько их бывает при другом
               выборе. Одно и то же зерно S даёт одно и то же упражнение; без
               --seed зерно берётся случайное и выводится в стандартный поток
               ошибок. С --report ещё записать ход решения.
  --strict     только упражнения, где исправлений K при любом наименьшем
               покрытии нулей линиями; иначе сообщить, что такое не нашлось
  --rows R, --columns C
               упражнение R × C (от 2 до 10) вместо N × N
  --forbidden F
               F клеток упражнения запрещены ("-"); одно назначение без них
               всегда остаётся
  --range A..B числа упражнения от A до B (по умолчанию 0..99, от -9999 до 9999)
  --names      с --generate: строки и столбцы получают названия (работники и
               работы) из встроенного списка
  --variants V
               V разных упражнений для класса ("Вариант 1" … "Вариант V", от 1 до
               60); каждое с теми же условиями
  --sheet ЛИСТ записать лист с заданиями для печати на A4 (HTML): по каждому
               варианту матрица, место для решения и для фамилии, без ответа;
               вариант не разрывается между страницами
  --key КЛЮЧ   записать ключ для учителя (HTML, A4): правило, при котором
               исправлений ровно K, и по каждому варианту, с новой страницы,
               ответ и ход решения классическим методом
  --best K     ещё K лучших назначений (K от 1 до 10000) по порядку суммы, каждое
               блоком "Назначение k из K: сумма S, разница D" и строками, как выше (D —
               сумма минус сумма лучшего); первое — то, что выше. Назначения различаются
               выбранной ячейкой хотя бы в одной строке; у неквадратной матрицы
               перестановка строк или столбцов без пары другим назначением не считается.
               Назначения с равной суммой идут в том порядке, в каком их находит
               разбиение Мурти (один и тот же для одной и той же задачи). Если
               назначений меньше K, выводятся все. С --json — "best": массив объектов
               {total, columns}
  --ranges     устойчивость решения: для каждой выбранной ячейки — на сколько может
               вырасти её число (при --max — уменьшиться), а назначение останется
               оптимальным ("без предела", если другого назначения без неё нет); для
               каждой невыбранной — на сколько должно уменьшиться её число (при --max —
               вырасти), чтобы её взяло оптимальное назначение. Изменения выводятся со
               знаком. С --json — "tolerance" (по строкам: на сколько может ухудшиться
               выбранное число; null, если другого назначения нет или у строки нет
               пары) и "threshold" (матрица той же формы: на сколько должно улучшиться
               число; null у выбранных и запрещённых ячеек и у тех, которых не берёт ни
               одно назначение); числа там не меньше 0. Матрица — не больше
               25 000 000 ячеек
  --time K     выполнить расчёт K раз и вывести в стандартный поток ошибок
               медиану времени одного расчёта в микросекундах (без чтения
               входных данных)
  --help       показать эту справку

Код возврата: 0 при успехе, 2 при ошибке во входных данных или в командной строке
(тогда в стандартный поток ошибок выводится сообщение, где названы файл, строка и
ошибочный текст), 3, если назначения без запрещённых ячеек нет: тогда в стандартный
поток ошибок выводятся строки, которым вместе разрешено меньше столбцов, чем их
самих, и эти столбцы (если строк больше, чем столбцов, — такие столбцы и их строки),
а в стандартный вывод ничего, с --json — {"infeasible": {"rows": [...], "columns":
[...]}}.
)";

struct TOptions {
  TProblemType type = TProblemType::Minimum;
  bool grid = false;
  bool trace = false;
  bool json = false;
  std::string report;  // the file of the report, or empty for none
  bool names = false;
  bool classic = false;  // --method classic
  bool steps = false;
  int timeRuns = 0;
  int best = 0;         // --best K: how many of the best assignments to list, or 0
  bool ranges = false;  // --ranges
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
      } else if (arg == "--names") {
        options.names = true;
      } else if (arg == "--method" || arg.starts_with("--method=")) {
        std::string method;
        if (arg == "--method") {
          if (i + 1 == argc) throw EUsage("после --method нужно classic или window");
          method = argv[++i];
        } else {
          method = arg.substr(9);
        }
        if (method != "classic" && method != "window")
          throw EUsage(Cat("после --method нужно classic или window, а не '", method, "'"));
        options.classic = method == "classic";
      } else if (arg == "--steps") {
        options.steps = true;
      } else if (IsExerciseOption(arg)) {
        throw EUsage(Cat(arg, " задаёт упражнение: нужен и --generate N"));
      } else if (arg == "--best" || arg.starts_with("--best=")) {
        std::string value;
        if (arg == "--best") {
          if (i + 1 == argc) throw EUsage("после --best нужно число назначений");
          value = argv[++i];
        } else {
          value = arg.substr(7);
        }
        char* end = nullptr;
        errno = 0;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || errno != 0 || parsed < 1 || parsed > MaxBestCount)
          throw EUsage(Cat("после --best нужно число назначений от 1 до ", std::to_string(MaxBestCount), ", а не '", value, "'"));
        options.best = static_cast<int>(parsed);
      } else if (arg == "--ranges") {
        options.ranges = true;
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
  if (options.steps && !options.json) throw EUsage("--steps выводит шаги только вместе с --json");
  return options;
}

// The problem as read: entries and forbidden cells move over from the reader.
TProblem MakeProblem(TReadMatrix& matrix, TProblemType type) {
  TProblem problem;
  problem.Type = type;
  problem.Rows = matrix.RowCount;
  problem.Columns = matrix.ColumnCount;
  problem.Entries = std::move(matrix.Cells);
  if (std::find(matrix.Forbidden.begin(), matrix.Forbidden.end(), true) != matrix.Forbidden.end())
    problem.Forbidden = std::move(matrix.Forbidden);
  matrix.Forbidden.clear();
  return problem;
}

// How a calculation is made: by the window's method (orders up to MaxWindowOrder: the
// steps, the final tableau and its stars are exactly those of "Расчёт", a rectangular
// problem padded with filler lines of zeros), by the classic method of the textbooks
// (padded the same way), or by shortest augmenting paths on the problem as given (every
// order; the final tableau is then the entries less the potentials).
enum class TMethodKind { Window, Classic, Paths };

// One calculation of the problem.
class TCalculation {
 public:
  TCalculation(const TProblem& problem, TMethodKind kind) : problem_(problem), kind_(kind) {
    if (kind == TMethodKind::Window) window_ = std::make_unique<TWindowCalculation>(problem);
  }

  const TSolution& Run(TCalculationObserver* observer = nullptr) {
    if (window_) return window_->Run(observer);
    if (kind_ == TMethodKind::Classic) {
      classic_ = SolveClassic(problem_);
      solution_ = ClassicAnswer(*classic_);
      return solution_;
    }
    solution_ = TShortestPathSolver(problem_).Solve();
    if (solution_.Feasible && problem_.Rows != problem_.Columns) PairFillers();
    return solution_;
  }

  // The classic method's whole solution, after Run; null for the other methods.
  const TClassicSolution* Classic() const { return classic_ ? &*classic_ : nullptr; }

  // What "Заценить" writes into the cell at row r, column c of the padded square (from 1):
  // "*" on a chosen cell, "-" on a forbidden one, else the final reduced number.
  std::string GridText(int r, int c) const {
    if (window_) {
      const TCell& cell = window_->Tableau().At(c, r);
      if (cell.Mark == StarMark) return std::string(1, StarMark);
      if (window_->IsForbidden(c, r)) return "-";
      return IntToStr(cell.Value);
    }
    if (classic_) {
      if (classic_->ColumnOfRow[static_cast<std::size_t>(r - 1)] == c - 1) return std::string(1, StarMark);
      if (classic_->Final.IsForbidden(r - 1, c - 1)) return "-";
      return IntToStr(classic_->Final.At(r - 1, c - 1));
    }
    const bool filler = r > problem_.Rows || c > problem_.Columns;
    if (!filler) {
      if (solution_.ColumnOfRow[static_cast<std::size_t>(r - 1)] == c - 1) return std::string(1, StarMark);
      if (problem_.IsForbidden(r - 1, c - 1)) return "-";
    }
    if (filler && fillerPartner_[static_cast<std::size_t>(problem_.Rows < problem_.Columns ? r : c)] ==
                      (problem_.Rows < problem_.Columns ? c : r))
      return std::string(1, StarMark);
    // A filler line's entries are 0 and its potential 0.
    const TValue entry = filler ? 0 : problem_.At(r - 1, c - 1);
    const TValue u = r > problem_.Rows ? 0 : solution_.RowPotential[static_cast<std::size_t>(r - 1)];
    const TValue v = c > problem_.Columns ? 0 : solution_.ColumnPotential[static_cast<std::size_t>(c - 1)];
    const TValue reduced = entry - u - v;
    return IntToStr(problem_.Type == TProblemType::Minimum ? reduced : -reduced);
  }

 private:
  const TProblem& problem_;
  TMethodKind kind_;
  std::unique_ptr<TWindowCalculation> window_;
  std::optional<TClassicSolution> classic_;
  TSolution solution_;
  // Padding the shorter side: filler line i (from the shorter side's count + 1) takes the
  // i-th line of the longer side left without a partner.
  std::vector<int> fillerPartner_;

  void PairFillers() {
    const bool fillerRows = problem_.Rows < problem_.Columns;
    const int order = std::max(problem_.Rows, problem_.Columns);
    fillerPartner_.assign(static_cast<std::size_t>(order) + 1, 0);
    int filler = std::min(problem_.Rows, problem_.Columns);
    const std::vector<int>& partner = fillerRows ? solution_.RowOfColumn : solution_.ColumnOfRow;
    for (int line = 0; line < order; ++line)
      if (partner[static_cast<std::size_t>(line)] == Unassigned) fillerPartner_[static_cast<std::size_t>(++filler)] = line + 1;
  }
};

double MedianMicroseconds(const TProblem& problem, TMethodKind kind, int runs) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    TCalculation calculation(problem, kind);
    calculation.Run();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  const std::size_t mid = times.size() / 2;
  return times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

// A row or a column as the messages and the lines of the result name it: its number,
// and its name in quotes when the input gave names.
std::string LineName(const char* noun, int number, const std::vector<std::string>& names) {
  std::string text = Cat(noun, " ", std::to_string(number));
  if (!names.empty()) text = Cat(text, " \"", names[static_cast<std::size_t>(number - 1)], "\"");
  return text;
}

// The lines of one assignment: a line per assigned row (its column and number, and their
// names when the input gave them), then the rows and the columns left over.
void PrintAssignment(std::ostream& out, const TReadMatrix& matrix, const TProblem& problem,
                     const std::vector<int>& columnOfRow) {
  const bool names = !matrix.RowNames.empty();
  std::vector<char> assigned(static_cast<std::size_t>(problem.Columns), 0);
  for (int r = 0; r < problem.Rows; ++r) {
    const int c = columnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    assigned[static_cast<std::size_t>(c)] = 1;
    out << r + 1 << '\t' << c + 1 << '\t' << IntToStr(problem.At(r, c));
    if (names) {
      out << '\t' << matrix.RowNames[static_cast<std::size_t>(r)] << '\t'
          << matrix.ColumnNames[static_cast<std::size_t>(c)];
    }
    out << '\n';
  }
  // The rows or the columns left over are named, one per line.
  for (int r = 0; r < problem.Rows; ++r) {
    if (columnOfRow[static_cast<std::size_t>(r)] == Unassigned)
      out << LineName("строка", r + 1, matrix.RowNames) << ": не назначена\n";
  }
  for (int c = 0; c < problem.Columns; ++c) {
    if (!assigned[static_cast<std::size_t>(c)]) out << LineName("столбец", c + 1, matrix.ColumnNames) << ": не назначен\n";
  }
}

void PrintPlain(std::ostream& out, const TOptions& options, const TReadMatrix& matrix, const TProblem& problem,
                const TCalculation& calculation, const TSolution& solution) {
  out << "Результат: " << IntToStr(solution.Total) << '\n';
  PrintAssignment(out, matrix, problem, solution.ColumnOfRow);
  if (options.grid) {
    const int order = std::max(problem.Rows, problem.Columns);
    std::string line;
    for (int r = 1; r <= order; ++r) {
      line.clear();
      for (int c = 1; c <= order; ++c) {
        if (c > 1) line += '\t';
        line += calculation.GridText(r, c);
      }
      line += '\n';
      out << line;
    }
  }
}

// What the planner asked besides the optimum: the best assignments and the cost ranges,
// each present when asked for.
struct TAfterOptimum {
  std::optional<TBestAssignments> Best;
  std::optional<TCostRanges> Ranges;
};

// A signed change of an entry, as a reader writes it: "+5", "-3", "0".
std::string SignedAmount(std::int64_t amount) { return amount > 0 ? Cat("+", IntToStr(amount)) : IntToStr(amount); }

// One block per listed assignment: its place, its total and its difference to the best,
// then its lines.
void PrintBest(std::ostream& out, const TReadMatrix& matrix, const TProblem& problem, const TBestAssignments& best) {
  const std::size_t count = best.Assignments.size();
  const std::int64_t first = best.Assignments.front().Total;
  for (std::size_t k = 0; k < count; ++k) {
    const TRankedAssignment& a = best.Assignments[k];
    out << "Назначение " << k + 1 << " из " << count << ": сумма " << IntToStr(a.Total) << ", разница "
        << SignedAmount(a.Total - first) << '\n';
    PrintAssignment(out, matrix, problem, a.ColumnOfRow);
  }
}

// The ranges as a reader of the problem's own direction reads them: the chosen cells with
// how far each may change (up when minimising, down when maximising), then the matrix of
// how far each other cell must change (the other way) before an optimum takes it.
void PrintRanges(std::ostream& out, const TReadMatrix& matrix, const TProblem& problem, const TSolution& solution,
                 const TCostRanges& ranges) {
  const std::int64_t worse = problem.Type == TProblemType::Minimum ? 1 : -1;
  const bool names = !matrix.RowNames.empty();
  out << (problem.Type == TProblemType::Minimum
              ? "Устойчивость: на сколько может вырасти число выбранной ячейки, а назначение останется оптимальным\n"
              : "Устойчивость: на сколько может уменьшиться число выбранной ячейки, а назначение останется "
                "оптимальным\n");
  for (int r = 0; r < problem.Rows; ++r) {
    const int c = solution.ColumnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    const std::int64_t amount = ranges.Tolerance[static_cast<std::size_t>(r)];
    out << r + 1 << '\t' << c + 1 << '\t' << IntToStr(problem.At(r, c)) << '\t'
        << (amount == TCostRanges::None ? std::string("без предела") : SignedAmount(worse * amount));
    if (names) {
      out << '\t' << matrix.RowNames[static_cast<std::size_t>(r)] << '\t'
          << matrix.ColumnNames[static_cast<std::size_t>(c)];
    }
    out << '\n';
  }
  out << (problem.Type == TProblemType::Minimum
              ? "Порог: на сколько должно уменьшиться число невыбранной ячейки, чтобы её взяло оптимальное назначение"
              : "Порог: на сколько должно вырасти число невыбранной ячейки, чтобы её взяло оптимальное назначение")
      << " (* — выбранная, - — запрещённая, нет — её не берёт ни одно назначение)\n";
  std::string line;
  for (int r = 0; r < problem.Rows; ++r) {
    line.clear();
    for (int c = 0; c < problem.Columns; ++c) {
      if (c > 0) line += '\t';
      const std::int64_t amount = ranges.Threshold[problem.Index(r, c)];
      if (solution.ColumnOfRow[static_cast<std::size_t>(r)] == c) {
        line += '*';
      } else if (problem.IsForbidden(r, c)) {
        line += '-';
      } else if (amount == TCostRanges::None) {
        line += "нет";
      } else {
        line += SignedAmount(-worse * amount);
      }
    }
    line += '\n';
    out << line;
  }
}

// "best": the listed assignments; "tolerance" and "threshold": the ranges, as amounts of 0
// or more, null where there is none.
void AddAfterOptimum(nlohmann::ordered_json& result, const TProblem& problem, const TAfterOptimum& after) {
  const auto columnsOf = [](const std::vector<int>& columnOfRow) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (const int c : columnOfRow) {
      if (c == Unassigned)
        columns.push_back(nullptr);
      else
        columns.push_back(c + 1);
    }
    return columns;
  };
  const auto amountOf = [](std::int64_t amount) {
    return amount == TCostRanges::None ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(amount);
  };
  if (after.Best) {
    nlohmann::ordered_json best = nlohmann::ordered_json::array();
    for (const TRankedAssignment& a : after.Best->Assignments) {
      nlohmann::ordered_json item;
      item["total"] = a.Total;
      item["columns"] = columnsOf(a.ColumnOfRow);
      best.push_back(std::move(item));
    }
    result["best"] = std::move(best);
  }
  if (after.Ranges) {
    nlohmann::ordered_json tolerance = nlohmann::ordered_json::array();
    for (const std::int64_t amount : after.Ranges->Tolerance) tolerance.push_back(amountOf(amount));
    result["tolerance"] = std::move(tolerance);
    nlohmann::ordered_json threshold = nlohmann::ordered_json::array();
    for (int r = 0; r < problem.Rows; ++r) {
      nlohmann::ordered_json row = nlohmann::ordered_json::array();
      for (int c = 0; c < problem.Columns; ++c) row.push_back(amountOf(after.Ranges->Threshold[problem.Index(r, c)]));
      threshold.push_back(std::move(row));
    }
    result["threshold"] = std::move(threshold);
  }
}

// The proof that the total is optimal and whether it is the only way to reach it: the
// potentials of the rows and of the columns, in order, and, when another assignment
// reaches the same total, one such (the column of each row, from 1, like "columns").
void AddCertificate(nlohmann::ordered_json& result, const TProblem& problem, const TSolution& solution) {
  result["rowPotentials"] = solution.RowPotential;
  result["columnPotentials"] = solution.ColumnPotential;
  std::vector<int> alternative;
  const bool unique = !FindAlternativeAssignment(problem, solution, alternative);
  result["unique"] = unique;
  if (!unique) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (const int c : alternative) {
      if (c == Unassigned)
        columns.push_back(nullptr);
      else
        columns.push_back(c + 1);
    }
    result["alternative"] = columns;
  }
}

// What the window's method is watched on for the report and the steps: the square it works
// on, a rectangular matrix padded with filler lines of zeros.
TCalculationInput WindowInput(const TProblem& problem, TProblemType type) {
  TCalculationInput input;
  input.Type = type;
  input.Order = std::max(problem.Rows, problem.Columns);
  input.Rows = problem.Rows;
  input.Columns = problem.Columns;
  const std::size_t cells = static_cast<std::size_t>(input.Order) * static_cast<std::size_t>(input.Order);
  input.Entries.assign(cells, 0);
  if (problem.HasForbidden()) input.Forbidden.assign(cells, false);
  for (int r = 0; r < problem.Rows; ++r)
    for (int c = 0; c < problem.Columns; ++c) {
      const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(input.Order) + static_cast<std::size_t>(c);
      input.Entries[at] = problem.At(r, c);
      if (problem.IsForbidden(r, c)) input.Forbidden[at] = true;
    }
  return input;
}

void PrintJson(std::ostream& out, const TOptions& options, const TReadMatrix& matrix, const TProblem& problem,
               const TCalculation& calculation, const TSolution& solution, const TAfterOptimum& after) {
  // Fields in the order they are documented, on one line.
  const bool square = problem.Rows == problem.Columns;
  const int order = std::max(problem.Rows, problem.Columns);
  nlohmann::ordered_json result;
  result["order"] = order;
  if (!square) {
    result["rowCount"] = problem.Rows;
    result["columnCount"] = problem.Columns;
  }
  result["problem"] = options.type == TProblemType::Maximum ? "max" : "min";
  if (calculation.Classic() != nullptr) result["method"] = "classic";
  result["total"] = solution.Total;
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const int c : solution.ColumnOfRow) {
    if (c == Unassigned)
      columns.push_back(nullptr);
    else
      columns.push_back(c + 1);
  }
  result["columns"] = columns;
  if (!square) {
    std::vector<int> unassigned;
    for (int c = 0; c < problem.Columns; ++c)
      if (solution.RowOfColumn[static_cast<std::size_t>(c)] == Unassigned) unassigned.push_back(c + 1);
    result["unassignedColumns"] = unassigned;
  }
  if (!matrix.RowNames.empty() || options.names) {
    result["rowNames"] = matrix.RowNames;
    result["columnNames"] = matrix.ColumnNames;
  }
  AddCertificate(result, problem, solution);
  if (options.grid) {
    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (int r = 1; r <= order; ++r) {
      std::vector<std::string> row;
      row.reserve(static_cast<std::size_t>(order));
      for (int c = 1; c <= order; ++c) row.push_back(calculation.GridText(r, c));
      grid.push_back(std::move(row));
    }
    result["grid"] = std::move(grid);
  }
  if (options.steps && calculation.Classic() != nullptr) {
    result["steps"] = ClassicStepsJson(*calculation.Classic());
  } else if (options.steps) {
    // The steps from a watched rerun of the same numbers, which leaves the solver as it is.
    TCalculationInput input = WindowInput(problem, options.type);
    input.EveryMatrix = true;
    const TCalculationRecord record = RecordCalculation(input);
    result["steps"] = WindowStepsJson(record);
    if (record.Finish) result["finish"] = WindowFinishJson(record);
  }
  AddAfterOptimum(result, problem, after);
  // Text that is not valid UTF-8 is written with U+FFFD rather than failing the output.
  out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// For the report of a matrix that is not square: how it was made square, or empty.
std::string PaddingNote(const TReadMatrix& matrix) {
  if (matrix.RowCount < matrix.ColumnCount) {
    return Cat("В матрице ", std::to_string(matrix.RowCount), " × ", std::to_string(matrix.ColumnCount),
                     " строк меньше, чем столбцов: она дополнена до квадратной строками из нулей (с ",
                     std::to_string(matrix.RowCount + 1), "-й); столбец, назначенный в такой строке, на деле "
                     "остаётся без назначения.");
  } else if (matrix.ColumnCount < matrix.RowCount) {
    return Cat("В матрице ", std::to_string(matrix.RowCount), " × ", std::to_string(matrix.ColumnCount),
                     " столбцов меньше, чем строк: она дополнена до квадратной столбцами из нулей (с ",
                     std::to_string(matrix.ColumnCount + 1), "-го); строка, назначенная в таком столбце, на деле "
                     "остаётся без назначения.");
  }
  return {};
}

// Writes the report of the calculation to options.report: the window's method watched on
// a rerun of the same numbers, or the classic method's solution as it stands; false, with
// the reason on standard error, when the file cannot be written.
// `stability`: the section on the solution's stability to add at the end, or empty.
bool WriteReport(const TReadMatrix& matrix, const TProblem& problem, const TOptions& options,
                 const std::string& name, const TClassicSolution* classic, const std::string& stability) {
  std::string document;
  if (classic != nullptr) {
    const TReportLabels labels{.Source = name, .Note = PaddingNote(matrix), .RowNames = matrix.RowNames,
                               .ColumnNames = matrix.ColumnNames};
    document = RenderClassicReport(*classic, labels);
  } else {
    TCalculationInput input = WindowInput(problem, options.type);
    input.Source = name;
    input.Note = PaddingNote(matrix);
    input.RowNames = matrix.RowNames;
    input.ColumnNames = matrix.ColumnNames;
    document = RenderHtmlReport(RecordCalculation(input));
  }
  if (!stability.empty()) AddReportSection(document, stability);
  return WriteReportFile(options.report, document, std::cerr);
}

// No assignment avoids the forbidden cells: the lines that prove it, on standard error
// (and as JSON on standard output with --json).
int ReportInfeasible(const TOptions& options, const TReadMatrix& matrix, const THallSet& set,
                     const std::string& name) {
  // Numbered from 1, as the messages name lines.
  THallSet hall = set;
  for (int& line : hall.Lines) ++line;
  for (int& partner : hall.Partners) ++partner;
  if (options.json) {
    nlohmann::ordered_json lines;
    lines["rows"] = hall.OfRows ? hall.Lines : hall.Partners;
    lines["columns"] = hall.OfRows ? hall.Partners : hall.Lines;
    nlohmann::ordered_json result;
    result["infeasible"] = lines;
    std::cout << result.dump() << '\n';
  }
  const auto list = [](const std::vector<int>& numbers, const std::vector<std::string>& names) {
    std::string text;
    for (const int number : numbers) {
      text += text.empty() ? "" : ", ";
      text += std::to_string(number);
      if (!names.empty())
        text = Cat(text, " \"", QuoteForMessage(names[static_cast<std::size_t>(number - 1)]), "\"");
    }
    return text;
  };
  const std::vector<std::string>& lineNames = hall.OfRows ? matrix.RowNames : matrix.ColumnNames;
  const std::vector<std::string>& partnerNames = hall.OfRows ? matrix.ColumnNames : matrix.RowNames;
  const std::size_t lines = hall.Lines.size();
  const std::size_t partners = hall.Partners.size();
  // "строкам 1, 2 вместе разрешён только столбец 3: 1 столбец на 2 строки", or the same
  // of columns.
  const bool ofRows = hall.OfRows;
  const char* const lineNoun[2] = {ofRows ? "строке " : "столбцу ", ofRows ? "строкам " : "столбцам "};
  std::string detail = Cat(lineNoun[lines == 1 ? 0 : 1], list(hall.Lines, lineNames));
  if (partners == 0) {
    detail += ofRows ? " не разрешён ни один столбец" : " не разрешена ни одна строка";
  } else {
    detail = Cat(detail, lines == 1 ? "" : " вместе",
                 partners == 1 ? (ofRows ? " разрешён только столбец " : " разрешена только строка ")
                               : (ofRows ? " разрешены только столбцы " : " разрешены только строки "),
                 list(hall.Partners, partnerNames));
  }
  if (lines > 1) {
    detail = Cat(detail, ": ",
                 ofRows ? CountOf(partners, "столбец", "столбца", "столбцов")
                        : CountOf(partners, "строка", "строки", "строк"),
                 " на ",
                 ofRows ? CountOf(lines, "строку", "строки", "строк") : CountOf(lines, "столбец", "столбца", "столбцов"));
  }
  std::cerr << "hungarian-solve: " << name << ": назначения без запрещённых ячеек нет: " << detail << '\n';
  std::cout.flush();
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Exercises have a command line of their own.
  if (AsksForExercise(argc, argv)) return RunExerciseCommand(argc, argv, kUsage, std::cout, std::cerr);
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
  const TReadOptions readOptions{.Unbalanced = true, .Forbidden = true, .Names = options.names,
                                 .MaxRows = MaxProblemOrder, .MaxColumns = MaxProblemOrder};
  TReadMatrix matrix;
  try {
    matrix = options.file == "-" ? ReadMatrix(std::cin, name, readOptions)
                                 : ReadMatrixFile(options.file, name, readOptions);
  } catch (const EMatrixReadError& e) {
    std::cerr << "hungarian-solve: " << e.what() << '\n';
    if (e.MayBeNames) {
      std::cerr << "Если в первой строке названия столбцов, а в первой ячейке каждой строки — название "
                   "строки, запустите с --names.\n";
    }
    return 2;
  }
  const int order = std::max(matrix.RowCount, matrix.ColumnCount);
  const bool steps = options.trace || !options.report.empty() || options.steps;
  const auto shape = [&] { return Cat(", а в ", name, " строк ", std::to_string(matrix.RowCount), " и столбцов ", std::to_string(matrix.ColumnCount)); };
  if (options.classic && order > MaxWindowOrder) {
    // It keeps every step, and its iterations grow as the fourth power of the order.
    std::cerr << "hungarian-solve: --method classic решает матрицы размерности не больше " << MaxWindowOrder
              << shape() << "; без этого параметра матрица решается\n";
    return 2;
  }
  if (steps && order > MaxWindowOrder) {
    std::cerr << "hungarian-solve: " << (options.trace ? "--trace" : !options.report.empty() ? "--report" : "--steps")
              << " показывает ход решения матриц размерности не больше " << MaxWindowOrder << shape()
              << ": такой документ никому не помог бы; без этого параметра матрица решается\n";
    return 2;
  }
  if (options.ranges && static_cast<std::int64_t>(matrix.RowCount) * matrix.ColumnCount > MaxRangeCells) {
    std::cerr << "hungarian-solve: --ranges считает пороги для матриц не больше чем из " << MaxRangeCells
              << " ячеек" << shape() << "; без этого параметра матрица решается\n";
    return 2;
  }
  const TProblem problem = MakeProblem(matrix, options.type);
  // The window's method where the result must match "Расчёт" step by step and cell by
  // cell: square matrices it takes, and whatever the steps are shown of. The classic
  // method when asked. Otherwise the problem as given, by shortest augmenting paths.
  const TMethodKind kind = options.classic ? TMethodKind::Classic
                           : steps || (problem.Rows == problem.Columns && order <= MaxWindowOrder)
                               ? TMethodKind::Window
                               : TMethodKind::Paths;

  if (options.timeRuns > 0) {
    const double micros = MedianMicroseconds(problem, kind, options.timeRuns);
    std::cerr << "hungarian-solve: медиана из "
              << CountOf(static_cast<std::uint64_t>(options.timeRuns), "запуска", "запусков",
                         "запусков")
              << ": " << micros << " мкс на один расчёт\n";
  }

  TCalculation calculation(problem, kind);
  const TSolution* solution = nullptr;
  if (options.trace && kind != TMethodKind::Classic) {
    // With forbidden cells there may turn out to be no assignment, and then nothing goes
    // to standard output: the steps wait, and go to standard error in that case.
    const bool forbidden = problem.HasForbidden();
    std::ostringstream held;
    std::ostream& shown = options.json ? std::cerr : forbidden ? held : std::cout;
    const int rows = problem.Rows;
    const int columns = problem.Columns;
    TTracePrinter printer(shown, options.type, [&problem, rows, columns](int c, int r) {
      return r <= rows && c <= columns && problem.IsForbidden(r - 1, c - 1);
    });
    solution = &calculation.Run(&printer);
    if (forbidden) (solution->Feasible ? std::cout : std::cerr) << held.str();
  } else {
    solution = &calculation.Run();
  }
  // What the planner asked besides the optimum, from the solution just found.
  TAfterOptimum after;
  if (solution->Feasible) {
    if (options.best > 0) after.Best = FindBestAssignments(problem, *solution, options.best);
    if (options.ranges || !options.report.empty()) after.Ranges = ComputeCostRanges(problem, *solution);
  }
  // The window's report is made on a rerun of its own; the classic one is the
  // calculation's own solution.
  if (!options.report.empty()) {
    std::string stability;
    if (after.Ranges) {
      stability = RenderStabilitySection(TStabilityData{.Problem = &problem, .Solution = solution,
                                                        .Ranges = &*after.Ranges,
                                                        .Best = after.Best ? &*after.Best : nullptr,
                                                        .RowNames = matrix.RowNames,
                                                        .ColumnNames = matrix.ColumnNames});
    }
    if (!WriteReport(matrix, problem, options, name, calculation.Classic(), stability)) return 1;
  }
  if (const TClassicSolution* classic = calculation.Classic()) {
    // The classic method stops before its first step when there is no assignment.
    if (options.trace && classic->Feasible) PrintClassicTrace(options.json ? std::cerr : std::cout, *classic);
  }
  if (!solution->Feasible) return ReportInfeasible(options, matrix, solution->Hall, name);
  if (after.Best && after.Best->Truncated) {
    std::cerr << "hungarian-solve: " << name << ": найдено только "
              << CountOf(after.Best->Assignments.size(), "назначение", "назначения", "назначений")
              << " из " << options.best << ": для остальных не хватило бы памяти (предел "
              << DefaultBestMemory / (1024 * 1024) << " МиБ)\n";
  }
  if (!options.ranges) after.Ranges.reset();

  if (options.json) {
    PrintJson(std::cout, options, matrix, problem, calculation, *solution, after);
  } else {
    PrintPlain(std::cout, options, matrix, problem, calculation, *solution);
    if (after.Best) PrintBest(std::cout, matrix, problem, *after.Best);
    if (after.Ranges) PrintRanges(std::cout, matrix, problem, *solution, *after.Ranges);
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
