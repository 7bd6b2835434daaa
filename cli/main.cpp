// hungarian-solve: the assignment method of the window, from a file or standard input.
// Reads a matrix (rows of cells or the OR-Library stream), solves it with the same
// routines as "Расчёт" and prints the total and the chosen cells.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <memory>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClassicCommand.h"
#include "ExerciseCommand.h"
#include "SolveCommand.h"
#include "CliText.h"
#include "HtmlReport.h"
#include "MatrixReader.h"
#include "PairsReader.h"
#include "SysUtils.h"
#include "StabilitySection.h"
#include "TracePrinter.h"
#include "best_assignments.h"
#include "certificate.h"
#include "classic_method.h"
#include "matrices.h"
#include "method.h"
#include "pairs.h"
#include "problem.h"
#include "shortest_paths.h"
#include "window_method.h"

namespace {

// Parses the command line into one TOptions, picks a reader for the input and passes the numbers
// on to a solve command, whose return value becomes the exit code. Control runs one way through
// main: a command line that asks for an exercise leaves first, then options are parsed, then the
// input is read, then it is solved. Wrong usage and unreadable input both end with code 2, a
// message on the error stream and nothing on standard output. A table of pairs joins the matrix
// path when it fits the window's orders and otherwise leaves for its own command. The same help
// text serves --help and the exercise command.
constexpr const char* kUsage =
    R"(Использование: hungarian-solve [--min | --max] [--grid] [--trace] [--json] [--time K]
                       [--report ОТЧЁТ] [--names | --pairs] [ФАЙЛ]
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
  пары (--pairs) каждая непустая строка — разрешённая пара: название строки,
                 название столбца и 32-битное целое число (стоимость), через
                 табуляцию, ";" или "," — первый из них, который делит на три
                 поля каждую строку (вне кавычек: поле можно взять в кавычки,
                 "" внутри — кавычка). Первая строка — заголовок, если её
                 третье поле не число. Строки и столбцы — названия в порядке
                 их первого появления; пара, которой нет в таблице, не
                 разрешена; одна и та же пара дважды — ошибка. До 1000000
                 строк и столбцов и до 50000000 пар; таблица размерности до
                 200 решается как матрица, которую она задаёт (с "—" там, где
                 пары нет; --trace, --report, --grid, --steps и --method
                 classic — только для неё), большая — кратчайшими
                 увеличивающими путями по самим парам.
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
  --pairs      ввод — таблица разрешённых пар (см. выше); в выводе, как с
               --names, ещё названия строки и столбца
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
               (repeated) и, если метод застрял, "finish": застой и пути.
               Матрицы шагов хранятся, пока их числа вместе не превысят
               4 000 000 (при размерности 200 — около 100 матриц); дальше
               "matrix": null, а "keptMatrices" — сколько шагов с матрицей
  --generate N --adjustments K [--seed S]
               составить упражнение вместо решения: вывести матрицу N × N (N от 2
               до 10) из чисел от 0 до 99, решение которой классическим методом
               (с --max — на максимум) делает ровно K исправлений матрицы (вычитаний
               наименьшего непокрытого числа) и даёт одно оптимальное назначение.
               K точно, когда линии проводятся по правилу отметок (от строк без
               выбранного нуля, как в ходе решения); при размерности N оно не
               больше (N − 1)·(N − 2)/2 (это доказано), а чем оно ближе к этому,
               тем реже такие матрицы: поиск сдаётся, проверив 500 000 матриц
               (несколько секунд). За секунды обычно находятся: при N до 7 —
               любое K до этой границы, при N = 8 — до 19, при N = 9 — до 22,
               при N = 10 — до 28.
               Предпочитаются упражнения, где K исправлений при любом выборе
               наименьшего числа линий, покрывающих нули; если такого не нашлось,
               в стандартный поток ошибок выводится, сколько их бывает при другом
               выборе. Одно и то же зерно S даёт одно и то же упражнение; без
               --seed зерно берётся случайное и выводится в стандартный поток
               ошибок. С --report ещё записать ход решения.
  --strict     только упражнения, где исправлений K при любом наименьшем
               покрытии нулей линиями; иначе сообщить, что такое не нашлось.
               За секунды обычно находятся: при N до 5 — любое K до границы,
               при N от 6 до 10 — K до 6; дальше такие упражнения редки:
               наименьших покрытий нулей несколько, и все должны дать K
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

// Marks a mistake in the command line itself, so that main can add the hint about --help, which an
// input error does not get. Main catches it around ParseOptions only; thrown from a later stage it
// would leave main uncaught.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the count for both spellings of --time. Text that is no number and a number below 1 end in
// the same message, because a failed conversion is turned into 0 and then fails the range check.
int ParseRunCount(const std::string& text) {
  std::int32_t runs = 0;
  try {
    // StrToInt takes the number forms the help describes for cells, so "$10" asks for 16 runs, and
    // the result has to fit 32 bits.
    runs = StrToInt(text);
  } catch (const EConvertError&) {
    // 0 stands for "not a number" here; it can't be confused with a valid count, since counts
    // start at 1.
    runs = 0;
  }
  // "0", "-3" and "abc" all arrive here with runs below 1, and the message quotes the text as
  // typed rather than the parsed value.
  if (runs < 1) {
    throw EUsage(Cat("после --time нужно число запусков от 1 и больше, а не '", text, "'"));
  }
  return runs;
}

// Walks the arguments once from left to right and throws EUsage at the first one it can't accept.
// Options and the file name may come in any order, and a repeated option overwrites the earlier
// value, so "--min --max" maximises. Rules that tie two options together are checked after the
// loop, when both have been seen. `help` is only ever set to true, so the caller must pass it in
// as false.
TOptions ParseOptions(int argc, char** argv, bool& help) {
  TOptions options;
  // Kept apart from options.file, because that field's value alone would not tell a name given by
  // the user from the one it starts with.
  bool fileSeen = false;
  // Becomes true at "--" and stays so; from then on an argument beginning with a dash is taken as
  // the file name.
  bool optionsEnd = false;
  // Starts at 1 because argv[0] is the program. Branches that take a separate value advance i
  // themselves, so that the value is not parsed again as an option or a file.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The size test lets a lone "-" fall through to the file branch, where it means standard
    // input. An empty argument falls through as well, and the size test keeps arg[0] from being
    // looked at for it.
    if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        // Allows a file whose name begins with a dash: "-- --max" reads a file called "--max". A
        // second "--" is then a file name too.
        optionsEnd = true;
      } else if (arg == "--help" || arg == "-h") {
        // Parsing goes on after this, so --help wins only if the remaining arguments are accepted;
        // "--help --bogus" still ends with the usage error.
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
        // Checked before the increment below: with "--report" as the last argument, argv[i + 1] is
        // the null pointer that ends argv, and a std::string can't be made from it.
        if (i + 1 == argc) throw EUsage("после --report нужно имя файла отчёта");
        // The next argument is taken as it stands, even if it begins with a dash. The increment
        // moves the loop past it.
        options.report = argv[++i];
      } else if (arg.starts_with("--report=")) {
        // 9 is the length of "--report=". The same cut serves "--method=", which is equally long,
        // while "--best=" and "--time=" need 7.
        options.report = arg.substr(9);
        // The joined form can carry an empty value, "--report=", which the check for a following
        // argument does not cover.
        if (options.report.empty()) throw EUsage("после --report= нужно имя файла отчёта");
      } else if (arg == "--names") {
        options.names = true;
      } else if (arg == "--pairs") {
        // Changes which reader main calls. It excludes --names, which is tested after the loop so
        // that the order of the two does not matter.
        options.pairs = true;
      } else if (arg == "--method" || arg.starts_with("--method=")) {
        // Both spellings put their value in this one string, so that the check and the message
        // below exist once.
        std::string method;
        if (arg == "--method") {
          if (i + 1 == argc) throw EUsage("после --method нужно classic или window");
          method = argv[++i];
        } else {
          method = arg.substr(9);
        }
        // The match is exact and case-sensitive, so "Classic" and the empty value of "--method="
        // are refused. After this test the value is one of two words, and a single flag can hold
        // the choice.
        if (method != "classic" && method != "window")
          throw EUsage(Cat("после --method нужно classic или window, а не '", method, "'"));
        // Assigned rather than only set to true, so a later "--method window" undoes an earlier
        // "--method classic".
        options.classic = method == "classic";
      } else if (arg == "--steps") {
        // Accepted here without --json, because --json may still follow; the pair is checked once
        // all arguments are read.
        options.steps = true;
      } else if (IsExerciseOption(arg)) {
        // Command lines that AsksForExercise accepts never get here, so an exercise option met at
        // this point lacks the --generate it belongs to. This test stands before those for --best
        // and --ranges, so IsExerciseOption must not answer true for either; mind the near-match
        // between --range and --ranges.
        throw EUsage(Cat(arg, " задаёт упражнение: нужен и --generate N"));
      } else if (arg == "--best" || arg.starts_with("--best=")) {
        std::string value;
        if (arg == "--best") {
          if (i + 1 == argc) throw EUsage("после --best нужно число назначений");
          value = argv[++i];
        } else {
          value = arg.substr(7);
        }
        // strtoll sets this to the first character it did not use; for a fully numeric text that
        // is the closing null.
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it on success, so a value left by an
        // earlier call would make a good number look out of range.
        errno = 0;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        // Each test catches a different input: "" leaves *end at the closing null and needs its
        // own test, "12x" stops at 'x', a number too long for long long sets errno, and "0" or
        // "-5" fails the lower bound. The help text writes the upper bound out as a number, so a
        // change of MaxBestCount has to be made there as well.
        if (value.empty() || *end != '\0' || errno != 0 || parsed < 1 || parsed > MaxBestCount)
          throw EUsage(Cat("после --best нужно число назначений от 1 до ", std::to_string(MaxBestCount), ", а не '", value, "'"));
        // The cast loses nothing, because the check above has limited the value to
        // 1..MaxBestCount.
        options.best = static_cast<int>(parsed);
      } else if (arg == "--ranges") {
        // A flag without a value, unlike --range A..B, which belongs to exercises and is refused
        // above.
        options.ranges = true;
      } else if (arg == "--time") {
        if (i + 1 == argc) throw EUsage("после --time нужно число запусков");
        // ParseRunCount throws EUsage itself, so both spellings of --time report a bad count in
        // the same words.
        options.timeRuns = ParseRunCount(argv[++i]);
      } else if (arg.starts_with("--time=")) {
        // With nothing after "=", the empty text goes to ParseRunCount, which decides on it like
        // on any other text.
        options.timeRuns = ParseRunCount(arg.substr(7));
      } else {
        // Reached by anything with a leading dash that matched no branch, including a negative
        // number typed where a file name is expected and short options run together.
        throw EUsage(Cat("неизвестный параметр '", arg, "'"));
      }
      // Ends the option case; without it each option would also be taken as the file name below.
      continue;
    }
    // The second name is refused rather than replacing the first, since one run solves one input.
    // The message quotes the second one.
    if (fileSeen) throw EUsage(Cat("можно указать только один ФАЙЛ, а '", arg, "' — уже второй"));
    fileSeen = true;
    options.file = arg;
  }
  // Tested after the loop so that "--steps --json" and "--json --steps" are both accepted.
  if (options.steps && !options.json) throw EUsage("--steps выводит шаги только вместе с --json");
  // Both options say where names come from: --names from the first row and first column of a
  // matrix, --pairs from the fields of each pair.
  if (options.pairs && options.names)
    throw EUsage("--names не нужен с --pairs: названия строк и столбцов стоят в самих парах");
  return options;
}

}  // namespace

// Exit codes set here are 0 for the help and 2 for a bad command line or unreadable input;
// everything else, including the code for an infeasible problem, comes from the command that is
// called.
int main(int argc, char** argv) {
  // Has to run before the first input or output on the standard streams, as a later call has no
  // guaranteed effect. From here on output through C stdio and through std::cout is buffered
  // separately, so mixing the two could print out of order.
  std::ios::sync_with_stdio(false);
  // Exercises have a command line of their own.
  if (AsksForExercise(argc, argv)) return RunExerciseCommand(argc, argv, kUsage, std::cout, std::cerr);
  // Declared outside the try block because the reading and solving below still need it.
  TOptions options;
  try {
    bool help = false;
    options = ParseOptions(argc, argv, help);
    if (help) {
      // The text is a raw literal that begins right after its opening parenthesis and ends with a
      // line feed, so it is printed without adding one. A closing parenthesis followed directly by
      // a double quote inside the text would end the literal early.
      std::cout << kUsage;
      return 0;
    }
  } catch (const EUsage& e) {
    // Goes to the error stream, so a script that captures the result or the JSON never receives
    // this message as data.
    std::cerr << "hungarian-solve: " << e.what() << "\nСправка: 'hungarian-solve --help'.\n";
    return 2;
  }

  // The name shown in messages. It differs from options.file only for standard input, where "-"
  // would tell the reader little; the file itself is still opened by options.file.
  const std::string name = options.file == "-" ? std::string(StandardInputName) : options.file;
  // Lets the reader accept more than the window's methods can solve: non-square shapes, forbidden
  // cells and orders up to MaxProblemOrder. Choosing a method for the order, and refusing displays
  // that do not fit it, is left to SolveCommand. These options apply to matrices only; the pairs
  // readers do not receive them.
  const TReadOptions readOptions{.Unbalanced = true, .Forbidden = true, .Names = options.names,
                                 .MaxRows = MaxProblemOrder, .MaxColumns = MaxProblemOrder};
  // Filled by either branch below, so that everything after the try block handles one kind of
  // input.
  TReadMatrix matrix;
  try {
    if (options.pairs) {
      // Whether standard input or a file is read is decided by the literal "-", which means that a
      // file of that name has to be given with a path, such as "./-".
      TReadPairs read = options.file == "-" ? ReadPairs(std::cin, name) : ReadPairsFile(options.file, name);
      // A table the window's orders take is the matrix it stands for, with every display;
      // a larger one is solved over its pairs.
      if (std::max(read.Problem.Rows, read.Problem.Columns) > MaxWindowOrder) return SolvePairsCommand(options, read, name, std::cout, std::cerr);
      // Reached only when both sides are within MaxWindowOrder. The larger side decides, so a
      // table of 3 rows and 1000 columns has already gone to the pairs command above.
      matrix = MatrixOfPairs(read, false);
    } else {
      matrix = options.file == "-" ? ReadMatrix(std::cin, name, readOptions)
                                   : ReadMatrixFile(options.file, name, readOptions);
    }
  } catch (const EMatrixReadError& e) {
    // e.what() already carries the input's name and, where known, the line, so only the program
    // name is put in front.
    std::cerr << "hungarian-solve: " << e.what() << '\n';
    // Set by the reader when the text looks as if it had a heading row or column; the hint then
    // follows the error, and the exit code stays 2.
    if (e.MayBeNames) {
      std::cerr << "Если в первой строке названия столбцов, а в первой ячейке каждой строки — название "
                   "строки, запустите с --names.\n";
    }
    return 2;
  }
  // Called outside the try block, so an exception thrown while solving is not reported as a fault
  // of the input.
  return SolveCommand(options, matrix, name, std::cout, std::cerr);
}
