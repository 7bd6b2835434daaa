/*
 * Turns a command line with --generate into assignment exercises, printed as matrices and, when
 * asked, written as a report, a sheet or a key. The arguments are first gathered into one options
 * object, and limits that depend on several options are checked once all have been read. One
 * seeded random state then yields the variants, which may be given names. Files are written before
 * the matrices are printed, so a failed write leaves the output stream empty. Matrices go to `out`
 * and messages to `err`. A wrong command line travels as an exception to the entry function and
 * ends in exit code 2.
 */
#include "ExerciseCommand.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClassicCommand.h"
#include "CliText.h"
#include "ExerciseSheet.h"
#include "HtmlReport.h"
#include "StepRecord.h"
#include "StepText.h"
#include "exercise.h"

namespace {

// The parser also takes --generate, --min, --max, --names and --report, which are left out here,
// so IsExerciseOption answers false for them. A new entry needs the array size raised and a branch
// of its own in ParseExerciseOptions.
constexpr std::array<std::string_view, 10> kExerciseOptions = {
    "--adjustments", "--seed", "--rows", "--columns", "--strict", "--variants", "--sheet", "--key", "--forbidden",
    "--range"};

// The most variants of one set: a class or two.
constexpr int kMostVariants = 60;

// Workers for the rows and jobs for the columns of --names: as many as the largest order.
constexpr std::array<std::string_view, ExerciseMaxOrder> kWorkers = {
    "Иванов", "Петрова", "Сидоров", "Кузнецова", "Смирнов", "Попова", "Васильев", "Новикова", "Фёдоров", "Морозова"};
// Both lists must really hold ExerciseMaxOrder names: a shorter initializer still compiles and
// leaves empty names at the end, which DrawNames could then hand out.
constexpr std::array<std::string_view, ExerciseMaxOrder> kJobs = {
    "Сварка", "Покраска", "Сборка", "Упаковка", "Наладка", "Разметка", "Шлифовка", "Монтаж", "Проверка", "Погрузка"};

// A fault in the command line. Its text is printed after the program's name, followed by the
// pointer to --help, so it starts in lower case and has no full stop.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the command line said, before and after checking. Zero or an empty string stands for "not
// given" where that is no valid value; where it is valid, a separate flag tells the two apart.
struct TExerciseOptions {
  TExerciseRequest Request;
  int Order = 0;  // --generate N
  int RowsAsked = 0;
  int ColumnsAsked = 0;
  // Needed because 0 adjustments is a request of its own, while leaving --adjustments out is an
  // error.
  bool AdjustmentsAsked = false;
  // Needed because 0 is a valid seed. It also decides whether the seed is drawn at random and then
  // reported to the user.
  bool Seeded = false;
  std::uint64_t Seed = 0;
  int Variants = 0;  // 0: not asked
  std::string Sheet;
  std::string Key;
  std::string Report;
  bool Names = false;
  bool Help = false;
};

// Takes the whole of `value` as a decimal number within low..high, or throws EUsage. The empty
// text is tested separately because strtoll would leave `end` at its terminator, as after a full
// parse. errno is cleared first so that a nonzero value afterwards means this call failed, as with
// a number beyond long long. Callers cast the result to int only after this range check, so
// 5000000000 for --variants is refused, not truncated.
long long Number(const std::string& arg, const std::string& value, long long low, long long high, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || errno != 0 || parsed < low || parsed > high)
    throw EUsage(Cat("после ", arg, " нужно ", what, ", а не '", value, "'"));
  return parsed;
}

// "--range A..B": both whole numbers within ±ExerciseLimit, A < B.
void ParseRange(const std::string& value, TExerciseRequest& request) {
  const std::size_t dots = value.find("..");
  const std::string what = Cat("диапазон чисел вида 1..20 (от -", std::to_string(ExerciseLimit), " до ",
                               std::to_string(ExerciseLimit), ", первое меньше второго)");
  if (dots == std::string::npos) throw EUsage(Cat("после --range нужен ", what, ", а не '", value, "'"));
  try {
    // For "-5..20" the dots are found at index 2, giving "-5" and "20". In "1...20" the second
    // part is ".20", which Number refuses.
    request.Lowest = Number("--range", value.substr(0, dots), -ExerciseLimit, ExerciseLimit, what.c_str());
    request.Highest = Number("--range", value.substr(dots + 2), -ExerciseLimit, ExerciseLimit, what.c_str());
  } catch (const EUsage&) {
    // Number would quote only the half it was given; this message quotes the whole value the user
    // typed.
    throw EUsage(Cat("после --range нужен ", what, ", а не '", value, "'"));
  }
  if (request.Lowest >= request.Highest) throw EUsage(Cat("после --range нужен ", what, ", а не '", value, "'"));
}

TExerciseOptions ParseExerciseOptions(int argc, char** argv) {
  TExerciseOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and moves `i` past it, even if it starts with
    // a dash, so negative bounds such as --range -5..5 work. Call it once per option. `arg` is a
    // copy, so messages still name the option after `i` has moved.
    const auto value = [&]() -> std::string {
      if (i + 1 == argc) throw EUsage(Cat("после ", arg, " нужно значение"));
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--min") {
      options.Request.Type = TProblemType::Minimum;
    } else if (arg == "--max") {
      options.Request.Type = TProblemType::Maximum;
    } else if (arg == "--strict") {
      options.Request.Strict = true;
    } else if (arg == "--names") {
      options.Names = true;
    } else if (arg == "--generate") {
      options.Order = static_cast<int>(Number(arg, value(), ExerciseMinOrder, ExerciseMaxOrder,
                                              "число от 2 до 10 (размерность упражнения)"));
    } else if (arg == "--rows" || arg == "--columns") {
      const int lines = static_cast<int>(Number(arg, value(), ExerciseMinOrder, ExerciseMaxOrder,
                                                arg == "--rows" ? "число строк от 2 до 10" : "число столбцов от 2 до 10"));
      (arg == "--rows" ? options.RowsAsked : options.ColumnsAsked) = lines;
    } else if (arg == "--adjustments") {
      // The 1000 is only a first cap: the real bound depends on the dimensions, which may come
      // later on the command line, and is checked after the loop.
      options.Request.Adjustments = static_cast<int>(Number(arg, value(), 0, 1000, "число исправлений от 0"));
      options.AdjustmentsAsked = true;
    } else if (arg == "--seed") {
      options.Seed = static_cast<std::uint64_t>(Number(arg, value(), 0, LLONG_MAX, "целое число от 0"));
      options.Seeded = true;
    } else if (arg == "--variants") {
      options.Variants = static_cast<int>(Number(arg, value(), 1, kMostVariants, "число вариантов от 1 до 60"));
    } else if (arg == "--forbidden") {
      options.Request.Forbidden = static_cast<int>(Number(arg, value(), 0, 100, "число запрещённых клеток от 0"));
    } else if (arg == "--range") {
      ParseRange(value(), options.Request);
    } else if (arg == "--sheet" || arg == "--key" || arg == "--report") {
      std::string file = value();
      // An empty name would be taken later for "not asked", and the file would silently not be
      // written.
      if (file.empty()) throw EUsage(Cat("после ", arg, " нужно имя файла"));
      (arg == "--sheet" ? options.Sheet : arg == "--key" ? options.Key : options.Report) = std::move(file);
    } else if (!arg.starts_with("-")) {
      throw EUsage("--generate составляет матрицу сам: ФАЙЛ не нужен");
    } else {
      throw EUsage(Cat("с --generate параметр '", arg, "' не используется"));
    }
  }
  // Help skips the checks on missing or conflicting options, but a malformed option anywhere on
  // the line has already thrown by now.
  if (options.Help) return options;
  TExerciseRequest& request = options.Request;
  // --rows and --columns win over --generate wherever they stand on the line: --rows 3 --generate
  // 5 gives 3 × 5.
  request.Rows = options.RowsAsked > 0 ? options.RowsAsked : options.Order;
  request.Columns = options.ColumnsAsked > 0 ? options.ColumnsAsked : options.Order;
  if (request.Rows == 0 || request.Columns == 0)
    throw EUsage("--generate N задаёт размерность; число строк или столбцов можно изменить --rows R и --columns C");
  if (!options.AdjustmentsAsked) throw EUsage("после --generate N нужно и --adjustments K");
  // The larger side counts for a rectangular matrix. By the formula in the message, 3 × 5 has
  // order 5 and allows at most 4·3/2 = 6 adjustments.
  const int order = std::max(request.Rows, request.Columns);
  const int bound = ExerciseAdjustmentBound(order);
  if (request.Adjustments > bound)
    throw EUsage(Cat("матрицу ", std::to_string(request.Rows), " × ", std::to_string(request.Columns), " с ",
                     CountOf(static_cast<std::uint64_t>(request.Adjustments), "исправлением", "исправлениями",
                             "исправлениями"),
                     " составить нельзя: при размерности ", std::to_string(order),
                     " классический метод никогда не делает больше ", std::to_string(bound),
                     " ((N − 1)·(N − 2)/2: пока независимых нулей v, исправлений не больше v − 1)"));
  // Unlike the adjustments, this limit takes both sides, not just the larger one.
  const int most = ExerciseMaxForbidden(request.Rows, request.Columns);
  if (request.Forbidden > most)
    throw EUsage(Cat("в матрице ", std::to_string(request.Rows), " × ", std::to_string(request.Columns),
                     " запрещённых клеток может быть не больше ", std::to_string(most),
                     ": иначе не останется ни одного назначения"));
  // From here on Variants is at least 1, so a successful Generate returns at least one exercise
  // and front() is valid.
  if (options.Variants == 0) options.Variants = 1;
  if (!options.Report.empty() && options.Variants > 1)
    throw EUsage("--report записывает ход решения одного упражнения; ход решения каждого варианта записывает --key");
  return options;
}

// V different exercises from one random state; nothing, with the reason on `err`, when
// one is not found within the budget.
std::optional<std::vector<TExercise>> Generate(const TExerciseOptions& options, std::ostream& err) {
  const TExerciseRequest& request = options.Request;
  // The order of draws is part of the result: one more or one fewer use of `random` before a
  // variant changes the matrices a known seed gives.
  std::mt19937_64 random(options.Seed);
  std::vector<TExercise> exercises;
  // Two exercises count as the same only if both the numbers and the forbidden cells agree.
  const auto sameAsBefore = [&exercises](const TExercise& exercise) {
    return std::any_of(exercises.begin(), exercises.end(), [&exercise](const TExercise& other) {
      return other.Problem.Entries == exercise.Problem.Entries && other.Problem.Forbidden == exercise.Problem.Forbidden;
    });
  };
  const std::string what =
      Cat("матрица ", std::to_string(request.Rows), " × ", std::to_string(request.Columns), " с ",
          CountOf(static_cast<std::uint64_t>(request.Adjustments), "исправлением", "исправлениями", "исправлениями"));
  for (int v = 1; v <= options.Variants; ++v) {
    // Up to three attempts are made, and both a failed search and a repeat lead to the next one.
    // Afterwards an empty value means the last search found nothing, and a filled one that still
    // matches means it found only a repeat; the message below tells these apart.
    std::optional<TExercise> exercise;
    // A repeat of an earlier variant is possible only with very few numbers to choose from.
    for (int tries = 0; tries < 3 && (!exercise || sameAsBefore(*exercise)); ++tries)
      exercise = GenerateExercise(request, random);
    const std::string variant = options.Variants > 1 ? Cat("вариант ", std::to_string(v), ": ") : "";
    if (!exercise || sameAsBefore(*exercise)) {
      err << "hungarian-solve: " << variant << "с зерном " << options.Seed << ' ' << what
          << (request.Strict ? ", где при любом наименьшем покрытии нулей линиями исправлений столько же," : "")
          << (exercise ? " нашлась только такая же, как в одном из прежних вариантов"
                       : Cat(" и одним оптимальным назначением не нашлась за ",
                             NumberText(ExerciseSearchBudget), " проверенных матриц"))
          << "; попробуйте другое зерно (--seed), меньше исправлений или шире диапазон чисел (--range)";
      const int order = std::max(request.Rows, request.Columns);
      // The hint about a typical reach is added only when nothing was found and more adjustments
      // were asked for than that reach; after a mere repeat it would not explain the failure.
      const int reach = ExerciseTypicalReach(order, request.Strict);
      if (!exercise && request.Adjustments > reach)
        err << ". При размерности " << order << (request.Strict ? " с --strict" : "")
            << " за секунды обычно находятся упражнения с числом исправлений до " << reach
            << (request.Strict && reach < ExerciseAdjustmentBound(order)
                    ? ", больше — редко: тогда наименьших покрытий нулей несколько, и все они должны дать одно число"
                    : "");
      err << '\n';
      return std::nullopt;
    }
    // A notice, not a refusal: the exercise is kept. It warns that a pupil who covers the zeros
    // with a different smallest set of lines may count a different number of adjustments.
    if (!exercise->Covers.Same()) {
      err << "hungarian-solve: " << variant << "ровно "
          << CountOf(static_cast<std::uint64_t>(request.Adjustments), "исправление", "исправления", "исправлений")
          << " — при линиях по правилу отметок, как в ходе решения; "
          << (exercise->Covers.Complete
                  ? Cat("при другом наименьшем покрытии нулей линиями их бывает от ", std::to_string(exercise->Covers.Least),
                        " до ", std::to_string(exercise->Covers.Most))
                  : std::string("другие наименьшие покрытия нулей линиями не перебраны до конца"))
          << " (--strict требует одного числа при любом покрытии)\n";
    }
    exercises.push_back(std::move(*exercise));
  }
  return exercises;
}

// The names of one variant: workers and jobs drawn from the built-in lists.
void DrawNames(TExerciseVariant& variant, std::mt19937_64& random) {
  const TProblem& p = variant.Exercise->Problem;
  // Shuffles a copy of the whole list and keeps the first `count`, so no name occurs twice in a
  // variant. `count` must not exceed the list's size, or resize would add empty names; the
  // parser's limit on rows and columns ensures this. std::shuffle's use of the generator is left
  // to the library, so the names for a seed may differ between standard libraries.
  const auto draw = [&random](const auto& list, int count) {
    std::vector<std::string> names(list.begin(), list.end());
    std::shuffle(names.begin(), names.end(), random);
    names.resize(static_cast<std::size_t>(count));
    return names;
  };
  variant.RowNames = draw(kWorkers, p.Rows);
  variant.ColumnNames = draw(kJobs, p.Columns);
}

// Rows of numbers as hungarian-solve reads them, "-" in a forbidden cell; with names, the
// first line holds the columns' names and each row begins with its own, tab-separated.
void PrintExercise(std::ostream& out, const TExerciseVariant& variant) {
  const TProblem& p = variant.Exercise->Problem;
  // Empty RowNames means that names were not asked for; DrawNames fills both lists together.
  const bool names = !variant.RowNames.empty();
  const char* gap = names ? "\t" : " ";
  if (names) {
    // The tab before each name leaves an empty corner cell, so the header has as many cells as the
    // rows: "\tСварка\tСборка" above "Иванов\t5\t7".
    for (const std::string& name : variant.ColumnNames) out << '\t' << name;
    out << '\n';
  }
  for (int r = 0; r < p.Rows; ++r) {
    if (names) out << variant.RowNames[static_cast<std::size_t>(r)] << gap;
    for (int c = 0; c < p.Columns; ++c) {
      out << (c > 0 ? gap : "");
      if (p.IsForbidden(r, c)) {
        out << '-';
      } else {
        out << p.At(r, c);
      }
    }
    out << '\n';
  }
}

}  // namespace

bool AsksForExercise(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--generate") return true;
  }
  return false;
}

bool IsExerciseOption(std::string_view arg) {
  return std::find(kExerciseOptions.begin(), kExerciseOptions.end(), arg) != kExerciseOptions.end();
}

int RunExerciseCommand(int argc, char** argv, std::string_view usage, std::ostream& out, std::ostream& err) {
  TExerciseOptions options;
  try {
    options = ParseExerciseOptions(argc, argv);
  } catch (const EUsage& e) {
    err << "hungarian-solve: " << e.what() << "\nСправка: 'hungarian-solve --help'.\n";
    return 2;
  }
  if (options.Help) {
    out << usage;
    return 0;
  }
  // random_device gives an unsigned int, which fits the range --seed accepts, so the seed reported
  // below can be typed back in.
  if (!options.Seeded) options.Seed = std::random_device{}();
  const std::optional<std::vector<TExercise>> exercises = Generate(options, err);
  if (!exercises) return 2;
  if (!options.Seeded)
    err << "hungarian-solve: зерно " << options.Seed << " (--seed " << options.Seed << " даст "
        << (options.Variants > 1 ? "те же варианты" : "ту же матрицу") << ")\n";
  TExerciseSet set{.Variants = {}, .Adjustments = options.Request.Adjustments, .Seed = options.Seed};
  // Names come from a random state of their own, so that asking for them leaves the
  // numbers as they are.
  std::mt19937_64 names(options.Seed ^ 0x9e3779b97f4a7c15ULL);
  for (const TExercise& exercise : *exercises) {
    TExerciseVariant& variant = set.Variants.emplace_back();
    // Points into `exercises`, which is not changed after this and lives until the function
    // returns, so the renderers and PrintExercise below can follow the pointer.
    variant.Exercise = &exercise;
    if (options.Names) DrawNames(variant, names);
  }
  if (!options.Report.empty()) {
    // The parser refuses --report with several variants, so the first exercise is the only one.
    const TExercise& exercise = exercises->front();
    TStepInput input;
    input.Problem = exercise.Problem;
    input.Note = Cat("Упражнение: матрица ", std::to_string(exercise.Problem.Rows), " × ",
                      std::to_string(exercise.Problem.Columns), ", решение классическим методом — ",
                      CountOf(static_cast<std::uint64_t>(options.Request.Adjustments), "исправление", "исправления",
                              "исправлений"),
                      " матрицы при линиях по правилу отметок, оптимальное назначение единственное (зерно ",
                      std::to_string(options.Seed), ").");
    // Both lists are empty without --names.
    input.RowNames = set.Variants.front().RowNames;
    input.ColumnNames = set.Variants.front().ColumnNames;
    if (!WriteReportFile(options.Report, RenderHtmlReport(RecordClassic(input)), err)) return 1;
  }
  // The first file that fails ends the run: later files and the matrices are not written, while
  // files already written stay.
  if (!options.Sheet.empty() && !WriteReportFile(options.Sheet, RenderExerciseSheet(set), err)) return 1;
  if (!options.Key.empty() && !WriteReportFile(options.Key, RenderExerciseKey(set), err)) return 1;
  for (std::size_t v = 0; v < set.Variants.size(); ++v) {
    // A single exercise gets no heading, so the output is the bare matrix; several are numbered
    // from 1 with a blank line between them.
    if (set.Variants.size() > 1) out << (v > 0 ? "\n" : "") << "Вариант " << v + 1 << '\n';
    PrintExercise(out, set.Variants[v]);
  }
  // Flushing first lets a write error still held back by buffering, such as a full disk, show in
  // the stream's state and so in the exit code.
  out.flush();
  return out ? 0 : 1;
}
