// Runs build/hungarian-solve through the shell, as a user or a script would, and reads
// back its standard output, standard error and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScratchFolder.h"
#include "MatrixReader.h"
#include "SolveCommand.h"
#include "classic_method.h"
#include "exercise.h"
#include "matrices.h"
#include "method.h"
#include "window_method.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the shell did not exit normally; a real exit status is never negative,
// so no expectation can match it by chance.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Returns the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string and no error, so a missing file shows up in the comparison that follows.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so a command started next sees the
// whole text. An existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own folder and a way to run the tool in it. Each Run writes the same three
// files there, stdin.txt, out and err, and copies the outputs into strings, so the results of
// several runs can be compared although the files hold only the last one.
class SolveCli : public TScratchFolderTest {
 protected:
  // Returns the full path, ready to be put into a command line; a second call with the same name
  // replaces the file.
  fs::path Write(const std::string& name, const std::string& text) {
    WriteFile(dir_ / name, text);
    return dir_ / name;
  }

  // Runs the tool with `args` (already quoted for the shell) and `input` on standard input.
  RunResult Run(const std::string& args, const std::string& input = "") {
    // Written even when the input is empty, so that the tool meets an end of file at once and
    // never waits for a terminal.
    const fs::path in = Write("stdin.txt", input);
    // The paths are put in single quotes, so they may hold blanks but no single quote. The
    // arguments go in unquoted, which lets one string carry several options; a caller quotes the
    // file names in them.
    std::string command = "'";
    for (const std::string& part : {std::string(HUNGARIAN_SOLVE_PATH), std::string("' "), args,
                                    std::string(" <'"), in.string(), std::string("' >'"),
                                    (dir_ / "out").string(), std::string("' 2>'"),
                                    (dir_ / "err").string(), std::string("'")})
      command += part;
    RunResult result;
    // std::system gives a wait status and not the exit code, so it has to be taken apart: an exit
    // code of 3 would otherwise be compared in its encoded form.
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(dir_ / "out");
    result.err = ReadFile(dir_ / "err");
    return result;
  }
};

// --- Solved inputs ----------------------------------------------------------------------

struct SolveCase {
  // The name is used as the test name; the last field is the whole of standard output, so one
  // stray character fails the case.
  const char* name;
  std::string args;
  std::string input;
  std::string out;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

// A result line holds row, column and number, counted from 1 and parted by tabs. In the first case
// 1 + 0 + 4 = 5. In HexCells the numbers are 16, 1, 2 and 255, and 1 + 2 = 3 beats 16 + 255.
// Totals leave the 32-bit range on purpose: 2 · 2147483647 = 4294967294 and 3 · (-2147483648) =
// -6442450944. With --grid the reduced matrix follows, "*" on the chosen cells; there a number can
// reach 2147483647 + 2147483648 = 4294967295.
const SolveCase kSolveCases[] = {
    {"SpacesMinimum", "", "2 5 1\n0 2 7\n3 4 6\n", "Результат: 5\n1\t3\t1\n2\t1\t0\n3\t2\t4\n"},
    {"TabsMaximum", "--max", "4\t1\t3\n2\t0\t5\n3\t2\t2\n", "Результат: 11\n1\t1\t4\n2\t3\t5\n3\t2\t2\n"},
    {"SemicolonsCrLfWithAdjustment", "--min", "1;2;3\r\n2;4;6\r\n3;6;9\r\n",
     "Результат: 10\n1\t3\t3\n2\t2\t4\n3\t1\t3\n"},
    {"CommasNegative", "", "-1,3\n2,-5\n", "Результат: -6\n1\t1\t-1\n2\t2\t-5\n"},
    {"CommasNegativeMaximum", "--max", "-1,3\n2,-5\n", "Результат: 5\n1\t2\t3\n2\t1\t2\n"},
    {"LastOfMinAndMaxWins", "--max --min", "-1,3\n2,-5\n", "Результат: -6\n1\t1\t-1\n2\t2\t-5\n"},
    {"HexCells", "", "$10 x1\n0X2 $FF\n", "Результат: 3\n1\t2\t1\n2\t1\t2\n"},
    {"OrLibraryForm", "--max", "3\n4 1 3 2\n0 5 3\n2 2\n", "Результат: 11\n1\t1\t4\n2\t3\t5\n3\t2\t2\n"},
    {"EmptyInputIsOrderZero", "", "", "Результат: 0\n"},
    {"BlankInputIsOrderZero", "--max --grid", "\n  \n", "Результат: 0\n"},
    {"OrderOne", "--grid", "5\n", "Результат: 5\n1\t1\t5\n*\n"},
    {"OrderOneMaximum", "--max", "-7", "Результат: -7\n1\t1\t-7\n"},
    {"TotalAbove32Bits", "--max", "2147483647 2147483647\n2147483647 2147483647\n",
     "Результат: 4294967294\n1\t1\t2147483647\n2\t2\t2147483647\n"},
    {"TotalBelow32Bits", "",
     "$80000000 $80000000 $80000000\n$80000000 $80000000 $80000000\n$80000000 $80000000 $80000000\n",
     "Результат: -6442450944\n1\t1\t-2147483648\n2\t2\t-2147483648\n3\t3\t-2147483648\n"},
    {"Grid", "--grid", "1 2 3\n2 4 6\n3 6 9\n",
     "Результат: 10\n1\t3\t3\n2\t2\t4\n3\t1\t3\n1\t0\t*\n0\t*\t1\n*\t1\t3\n"},
    {"Json", "--max --json", "4 1 3\n2 0 5\n3 2 2\n",
     "{\"order\":3,\"problem\":\"max\",\"total\":11,\"columns\":[1,3,2],\"rowPotentials\":[4,5,3],"
     "\"columnPotentials\":[0,-1,0],\"unique\":true}\n"},
    {"JsonGrid", "--json --grid", "2 5 1\n0 2 7\n3 4 6\n",
     "{\"order\":3,\"problem\":\"min\",\"total\":5,\"columns\":[3,1,2],\"rowPotentials\":[1,0,3],"
     "\"columnPotentials\":[0,1,0],\"unique\":true,\"grid\":"
     "[[\"1\",\"3\",\"*\"],[\"*\",\"1\",\"7\"],[\"0\",\"*\",\"3\"]]}\n"},
    {"JsonAlternative", "--json", "1 1 5\n1 1 5\n5 5 1\n",
     "{\"order\":3,\"problem\":\"min\",\"total\":3,\"columns\":[1,2,3],\"rowPotentials\":[1,1,1],"
     "\"columnPotentials\":[0,0,0],\"unique\":false,\"alternative\":[2,1,3]}\n"},
    {"JsonOrderZero", "--json --grid", "",
     "{\"order\":0,\"problem\":\"min\",\"total\":0,\"columns\":[],\"rowPotentials\":[],"
     "\"columnPotentials\":[],\"unique\":true,\"grid\":[]}\n"},
    {"DashIsStandardInput", "-", "1 2\n2 1\n", "Результат: 2\n1\t1\t1\n2\t2\t1\n"},
    // Unbalanced: padded to a square, reported over the real cells.
    {"WideLeavesAColumn", "", "1 2 3\n4 5 6\n", "Результат: 6\n1\t1\t1\n2\t2\t5\nстолбец 3: не назначен\n"},
    // Solved as given (3 x 2) by shortest paths; the grid pads it with a filler column of
    // zeros, starred in the row left out.
    {"TallMaximumPaddedGrid", "--max --grid", "1 2\n3 4\n5 6\n",
     "Результат: 9\n2\t2\t4\n3\t1\t5\nстрока 1: не назначена\n2\t2\t*\n0\t*\t0\n*\t0\t2\n"},
    {"OneRowOfThree", "--max", "7,9,8", "Результат: 9\n1\t2\t9\nстолбец 1: не назначен\nстолбец 3: не назначен\n"},
    // Lines of one cell: a column, unless a whole OR-Library text.
    {"ColumnOfFour", "", "5\n-6\n3\n2\n",
     "Результат: -6\n2\t1\t-6\nстрока 1: не назначена\nстрока 3: не назначена\nстрока 4: не назначена\n"},
    {"ColumnStartingForbidden", "--max", "-\n1\n7\n",
     "Результат: 7\n3\t1\t7\nстрока 1: не назначена\nстрока 2: не назначена\n"},
    {"WholeOrLibraryOfLinesOfOne", "--max", "2\n1\n2\n3\n9\n", "Результат: 10\n1\t1\t1\n2\t2\t9\n"},
    // Forbidden cells: "-" and "—", shown as "-" in the grid.
    {"ForbiddenGrid", "--grid", "1 -\n- 2\n", "Результат: 3\n1\t1\t1\n2\t2\t2\n*\t-\n-\t*\n"},
    {"ForbiddenDashesMaximum", "--max", "5;—;1\n-;2;9\n4;-;3\n", "Результат: 10\n1\t1\t5\n2\t2\t2\n3\t3\t3\n"},
    {"ForbiddenExtremesMinimum", "",
     "2147483647 - -2147483648\n-2147483648 2147483647 -\n- -2147483648 2147483647\n",
     "Результат: -6442450944\n1\t3\t-2147483648\n2\t1\t-2147483648\n3\t2\t-2147483648\n"},
    {"ForbiddenExtremesMaximumGrid", "--max --grid",
     "2147483647 - -2147483648\n-2147483648 2147483647 -\n- -2147483648 2147483647\n",
     "Результат: 6442450941\n1\t1\t2147483647\n2\t2\t2147483647\n3\t3\t2147483647\n"
     "*\t-\t4294967295\n4294967295\t*\t-\n-\t4294967295\t*\n"},
    // Names: beside the numbers, and in the lines of what is left over.
    {"NamesTopLeftSquare", "--names", ";A;B\nx;1;2\ny;3;0\n", "Результат: 1\n1\t1\t1\tx\tA\n2\t2\t0\ty\tB\n"},
    {"NamesTallForbidden", "--names", "A B\nx 1 -\ny 2 -\nz 3 4\n",
     "Результат: 5\n1\t1\t1\tx\tA\n3\t2\t4\tz\tB\nстрока 2 \"y\": не назначена\n"},
    {"FileAfterDoubleDashMayLookLikeOption", "--grid --", "0\n", "Результат: 0\n1\t1\t0\n*\n"},
    // The classic method: the same total; the grid is its last matrix.
    {"ClassicGrid", "--method classic --grid", "82 83 69 92\n77 37 49 92\n11 69 5 86\n8 9 98 23\n",
     "Результат: 140\n1\t3\t69\n2\t2\t37\n3\t1\t11\n4\t4\t23\n7\t8\t*\t2\n40\t*\t18\t40\n*\t58\t0\t60\n"
     "0\t1\t96\t*\n"},
    {"ClassicMaximumJson", "--method=classic --max --json", "4 1 3\n2 0 5\n3 2 2\n",
     "{\"order\":3,\"problem\":\"max\",\"method\":\"classic\",\"total\":11,\"columns\":[1,3,2],"
     "\"rowPotentials\":[4,5,3],\"columnPotentials\":[0,-1,0],\"unique\":true}\n"},
    {"ClassicTallNamed", "--method classic --names", "A B\nx 1 5\ny 2 6\nz 3 0\n",
     "Результат: 1\n1\t1\t1\tx\tA\n3\t2\t0\tz\tB\nстрока 2 \"y\": не назначена\n"},
    {"ClassicOrderZero", "--method classic", "", "Результат: 0\n"},
    // Forbidden cells are never chosen; the grid shows them as the window's method does.
    {"ClassicForbiddenGrid", "--method classic --grid", "1 -\n- 2\n", "Результат: 3\n1\t1\t1\n2\t2\t2\n*\t-\n-\t*\n"},
    {"ClassicForbiddenTall", "--method classic --grid", "1 -\n2 -\n- 4\n",
     "Результат: 5\n1\t1\t1\n3\t2\t4\nстрока 2: не назначена\n*\t-\t0\n1\t-\t*\n-\t*\t0\n"},
    {"WindowNamedExplicitly", "--method window", "2 5 1\n0 2 7\n3 4 6\n", "Результат: 5\n1\t3\t1\n2\t1\t0\n3\t2\t4\n"},
};

// WithParamInterface adds the parameter to a fixture that already comes from testing::Test;
// TestWithParam would bring in that base a second time.
class SolveCliTable : public SolveCli, public ::testing::WithParamInterface<SolveCase> {};

// Standard error must be empty as well, so a warning printed beside a right answer also fails the
// case.
TEST_P(SolveCliTable, PrintsTotalAndChosenCells) {
  const SolveCase& c = GetParam();
  const RunResult r = Run(c.args, c.input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, "");
}

// gtest refuses a suite in which two parameters get the same name, so each case needs a name of
// its own.
INSTANTIATE_TEST_SUITE_P(SolveCli, SolveCliTable, ::testing::ValuesIn(kSolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolveCli, ReadsTheNamedFileAsStandardInputWouldBe) {
  // The same text as the second run gets on standard input, so the outputs can only agree if the
  // file was read in full.
  const fs::path file = Write("m.txt", "1;2;3\n2;4;6\n3;6;9\n");
  std::string args = "--grid '";
  args += file.string();
  args += "'";
  // Standard input is an empty file here. Had the tool read it instead of the named file, the
  // answer would be that of order 0.
  const RunResult fromFile = Run(args);
  const RunResult fromStdin = Run("--grid", "1;2;3\n2;4;6\n3;6;9\n");
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.out, fromStdin.out);
}

TEST_F(SolveCli, HelpPrintsUsageAndTheFormRule) {
  // The input is no matrix and would end in an error if it were read; exit status 0 shows that
  // help comes first.
  const RunResult r = Run("--help", "garbage that is not read");
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 matches only at the very start, so nothing may be printed before the
  // usage line.
  EXPECT_EQ(r.out.rfind("Использование: hungarian-solve [--min | --max] [--grid] [--trace] [--json] "
                        "[--time K]\n                       [--report ОТЧЁТ] [--names | --pairs] [ФАЙЛ]\n",
                        0),
            0u);
  // The rule for lines of one cell: four of them are a column of order 4 × 1, while a lone 5 is
  // the matrix of order 1. The solved cases ColumnOfFour and OrderOne hold the tool to it.
  EXPECT_NE(r.out.find("столбец 4 × 1, а \"5\" без\n  других строк — матрица (5)"), std::string::npos) << r.out;
  // The new forms and what becomes of them.
  for (const char* text : {"Ячейка \"-\" или \"—\" запрещена", "кратчайшими увеличивающими путями",
                           "  --names      первая строка — названия столбцов", "(unassignedColumns",
                           "{\"infeasible\": {\"rows\"", "строка N: не назначена", "UTF-16"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  EXPECT_EQ(r.err, "");
}

TEST_F(SolveCli, TimeReportsMedianOnStandardErrorAndLeavesTheResult) {
  // The count of 5 comes back in the message on standard error; the time itself differs from run
  // to run, so only the words around it are compared.
  const RunResult timed = Run("--time 5 --grid", "1 2 3\n2 4 6\n3 6 9\n");
  const RunResult plain = Run("--grid", "1 2 3\n2 4 6\n3 6 9\n");
  EXPECT_EQ(timed.status, 0);
  // Timing must leave standard output byte for byte as it is without --time, so a script reading
  // the result need not know of the option.
  EXPECT_EQ(timed.out, plain.out);
  EXPECT_EQ(timed.err.rfind("hungarian-solve: медиана из 5 запусков: ", 0), 0u) << timed.err;
  EXPECT_NE(timed.err.find(" мкс на один расчёт\n"), std::string::npos) << timed.err;
}

// --- The trace ----------------------------------------------------------------------------

TEST_F(SolveCli, TraceShowsEachIterationBeforeTheResult) {
  // The rows lose 1, 2 and 3, then columns 2 and 3 lose 1 and 2, which leaves 0 0 0, 0 1 2 and 0 2
  // 4. The least number in marked rows 2 and 3 outside marked column 1 is 1. Taking it off there
  // and adding it at row 1, column 1, where the lines cross, gives 1 0 0, 0 0 1 and 0 1 3.
  const RunResult r = Run("--trace", "1 2 3\n2 4 6\n3 6 9\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The lines with their count and the matrix before the adjustment by 1, then after it:
  // column 1 and rows 2 and 3 marked, and the stars and crossed zeros of the first
  // iteration still on their zeros.
  const std::string adjusted =
      "Итерация 1. Отмечены (+): первая строка без * — 3; столбцы её зачёркнутых нулей — 1; строки * в этих "
      "столбцах — 2. Линии — через неотмеченные строки 1 и отмеченные столбцы 1: 2 линии < 3.\n"
      "До сдвига:\n"
      "    1+ 2  3\n"
      "1   0| 0* 0|\n"
      "2+  0* 1  2\n"
      "3+  0| 2  4\n"
      "Сдвиг на 1: вычтено из отмеченных строк вне отмеченных столбцов, прибавлено на "
      "пересечениях неотмеченных строк с отмеченными столбцами.\n"
      "    1+ 2  3\n"
      "1   1  0* 0|\n"
      "2+  0* 0  1\n"
      "3+  0| 1  3\n";
  EXPECT_NE(r.out.find(adjusted), std::string::npos) << r.out;
  const std::string done =
      "Готово, итераций: 2. Назначено 3: по одному * в каждой строке и каждом столбце.\n"
      "    1  2  3\n"
      "1   1  0| 0*\n"
      "2   0| 0* 1\n"
      "3   0* 1  3\n\n"
      "Результат: 10\n1\t3\t3\n2\t2\t4\n3\t1\t3\n";
  // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
  // and substr would throw, hiding what was printed.
  ASSERT_GE(r.out.size(), done.size());
  // Compared with the end of the output, so the final table, one empty line and the result must be
  // the last things printed.
  EXPECT_EQ(r.out.substr(r.out.size() - done.size()), done);
  // The headings must come in order. If the first were missing, find would give npos, the largest
  // value, and the comparison would fail too.
  EXPECT_LT(r.out.find("Итерация 1:"), r.out.find("Итерация 2:"));
}

TEST_F(SolveCli, TraceNamesEachKindOfStall) {
  // Free zeros in a 2 x 2 block with no single one; and an adjustment amount of 0.
  const RunResult competing = Run("--trace --min", "1 1 5\n1 1 5\n5 5 1\n");
  EXPECT_EQ(competing.status, 0);
  // After the reduction rows 1 and 2 are both 0 0 4, so each of their zeros shares its row and its
  // column with another, and no star is forced.
  EXPECT_NE(competing.out.find("застой — свободные нули остались"), std::string::npos) << competing.out;
  EXPECT_NE(competing.out.find("Результат: 3\n"), std::string::npos);
  // The stall is broken by going through the columns from the left: column 1 gives its star to row
  // 1, and column 2 then has only row 2 left, hence (1, 1) and (2, 2).
  EXPECT_NE(competing.out.find("Нули, в строке и столбце которых ещё не было *, получили * (столбцы слева "
                               "направо): (1, 1), (2, 2).\n    1  2  3\n1   0* 0| 4\n"),
            std::string::npos)
      << competing.out;

  // Rows 3 and 4 lose 3 each and the columns nothing, which leaves 0 1 1 1, 0 0 1 5, 1 0 1 2 and 2
  // 1 0 0. Rows 1 to 3 have zeros only in columns 1 and 2, so no more than three zeros can be
  // independent. The marking does not reach column 1, the zero at (2, 1) stays uncovered, and the
  // least uncovered number is therefore 0.
  const RunResult zeroAmount = Run("--trace --min", "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n");
  EXPECT_EQ(zeroAmount.status, 0);
  EXPECT_NE(zeroAmount.out.find("застой — наименьшее непокрытое число равно 0"), std::string::npos)
      << zeroAmount.out;
  EXPECT_NE(zeroAmount.out.find("Застой разрешён"), std::string::npos);
  // The zero the lines leave uncovered, the matrix before the adjustment that would change
  // nothing, no shift by 0, and the path that resolved the stall with the shift it needed.
  const std::string uncovered =
      "Линии — через неотмеченные строки 1, 4 и отмеченные столбцы 2: 3 линии < 4. Ноль (2, 1) остался "
      "непокрытым: отметка шла только от первой строки без * и не дошла до его столбца.\n"
      "До сдвига:\n"
      "    1  2+ 3  4\n"
      "1   0* 1  1  1\n"
      "2+  0| 0* 1  5\n"
      "3+  1  0| 1  2\n"
      "4   2  1  0* 0|\n"
      "Наименьшее непокрытое число — 0: сдвиг ничего не изменил бы, и итерация повторилась бы.\n";
  EXPECT_NE(zeroAmount.out.find(uncovered), std::string::npos) << zeroAmount.out;
  // Checks that the step which would change nothing is not told as a shift; the paths below do the
  // work instead.
  EXPECT_EQ(zeroAmount.out.find("Сдвиг на 0"), std::string::npos);
  // The path in the report's words: its cells, its cost δ, and each line's change.
  EXPECT_NE(zeroAmount.out.find("Путь 1: столбец 4 без * присоединён по пути (4, 4) → (4, 3) → (3, 3): * "
                                "поставлены в (4, 4), (3, 3) и сняты с (4, 3). Путь — цепочка клеток"),
            std::string::npos)
      << zeroAmount.out;
  EXPECT_NE(zeroAmount.out.find("здесь δ = 1: столько не хватало, чтобы путь лёг на нули. Это 1 вычитание "
                                "классического метода от столбца 4: линии — через достигнутые строки и "
                                "недостигнутые столбцы, их 3, и они покрывают все нули. 1) Достигнуты столбцы 3, 4 "
                                "и строки 4; наименьшее непокрытое число — 1, в клетке (3, 3)"),
            std::string::npos)
      << zeroAmount.out;
  // The effect on the total can be followed: the reduction took off 3 + 3 = 6, two columns lowered
  // by 1 and one row raised by 1 add 2 - 1 = 1, and 7 is the total of the starred cells 0, 0, 4
  // and 3.
  EXPECT_NE(zeroAmount.out.find("новый ноль — (3, 3). Числа уменьшены: столбец 3 на 1, столбец 4 на 1. Числа "
                                "увеличены: строка 4 на 1."),
            std::string::npos)
      << zeroAmount.out;

  // Slow progress without a short cycle: the work budget ends the loop.
  const std::string slow =
      "-303575856 -656154478 -2074745171 405352093 -2094854953 -350091586 -1018578400 811149154 -207449890 392629370\n"
      "-522388500 -748108233 511447952 -1071659016 480060169 -1031575604 -381833309 -1962452652 2042829593 -99909532\n"
      "-1552177031 1290742576 -1139587817 -1329839405 944013877 412017309 -741090598 -1637026781 -1917929570 -1664598220\n"
      "-1215161032 -713579660 -630528663 387704070 -531346182 526357386 -461274352 -1365145229 -1742967116 -1607571360\n"
      "-2017640558 -1921693907 -702383644 1173439842 1810855082 -1813932512 524158687 921077119 349449102 -1336321508\n"
      "660738560 1458517879 1683967970 2127168142 1439044073 -1010740897 1027869150 2050739535 -2108963083 -1144085751\n"
      "-961312904 1820267729 1740365711 874339499 779504785 -258625592 -1045261844 -1115972872 -1011324272 -1928845069\n"
      "497445330 -442190923 -1521427350 1545683379 1728773822 -1633855373 -37907176 -2069167560 1084225744 -1617062235\n"
      "489589884 638388981 2032372749 1206145152 1715373811 66557640 1637047726 1729277006 -1159125082 -1319184960\n"
      "-685011702 1690125387 2026895468 -1652513841 117069404 -1364459914 76706129 -1722673183 201994500 -595041413\n";
  // Only the words of the message are checked and not its counts.
  const RunResult budget = Run("--trace --min", slow);
  EXPECT_EQ(budget.status, 0);
  EXPECT_NE(budget.out.find(" назначение всё ещё неполное"), std::string::npos) << budget.out;
  // An ended loop must still lead to an answer. The total lies far below the 32-bit range although
  // each entry fits in it, so the sum has to be kept in a wider type.
  EXPECT_NE(budget.out.find("Результат: -16093529462\n"), std::string::npos);
}

// Capped adjustments that would repeat on the same lines are told once, with their count.
TEST_F(SolveCli, TraceTellsRepeatedAdjustmentsOnce) {
  // After the reduction rows 2 and 3 have their only zero in column 3, and the least uncovered
  // number is 20000000, at row 2, column 2. With shifts of 1000000 that takes 20 of them: one is
  // told in full and the other 19 as its repetition.
  const RunResult r = Run("--trace", "60000000 40000000 160000000\n180000000 40000000 20000000\n"
                                     "160000000 80000000 0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Итерация 20: те же строки и столбцы отмечались бы снова, сдвиг на 1000000 "
                       "повторён сразу ещё 19 раз.\n"),
            std::string::npos)
      << r.out;
  // The answer is 60000000 + 40000000 + 0 on the diagonal, so folding the repeated steps into one
  // line must not change the sum.
  EXPECT_NE(r.out.find("Результат: 100000000\n"), std::string::npos);
}

// The trace watches the calculation through the observer; what it ends with must be what
// the unwatched calculation (the window's) gives, on each road the method can take.
TEST_F(SolveCli, TraceEndsWithTheUnwatchedResult) {
  // When minimising, these take in turn: plain adjustments, competing zeros, an adjustment amount
  // of 0, large numbers whose capped shift repeats, and equal numbers that the reduction turns
  // into zeros throughout.
  const std::vector<std::string> inputs = {
      "1 2 3\n2 4 6\n3 6 9\n",
      "1 1 5\n1 1 5\n5 5 1\n",
      "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n",
      "0 2000000000 7\n2000000000 0 1\n5 -2000000000 0\n",
      "3 3 3 3\n3 3 3 3\n3 3 3 3\n3 3 3 3\n",
  };
  for (const std::string& input : inputs) {
    // Both directions are tried because maximising starts from a differently reduced matrix, and
    // one input may then take another road.
    for (const std::string type : {"--min", "--max"}) {
      const RunResult plain = Run(type + " --grid", input);
      const RunResult traced = Run(type + " --grid --trace", input);
      ASSERT_EQ(traced.status, 0) << traced.err;
      // Shows that a trace was printed at all, and keeps the subtraction in the next line from
      // wrapping round.
      ASSERT_GT(traced.out.size(), plain.out.size());
      // The plain output, grid included, must be the exact tail of the traced one; a watcher that
      // disturbed the calculation would show in a number or a star.
      EXPECT_EQ(traced.out.substr(traced.out.size() - plain.out.size()), plain.out) << type << '\n' << input;
    }
  }
}

TEST_F(SolveCli, TraceWithJsonGoesToStandardError) {
  // With --json standard output has to stay one JSON document that a program can parse, so the
  // words of the trace go to the other stream.
  const RunResult r = Run("--trace --json", "2 5 1\n0 2 7\n3 4 6\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"order\":3,\"problem\":\"min\",\"total\":5,\"columns\":[3,1,2],\"rowPotentials\":[1,0,3],"
                   "\"columnPotentials\":[0,1,0],\"unique\":true}\n");
  EXPECT_NE(r.err.find("Итерация 1:"), std::string::npos);
}

// --- The certificate in --json ------------------------------------------------------

// Checked from the input alone: the potentials prove the total optimal (entry - u - v of
// one sign everywhere, 0 on the chosen cells, adding up to the total), and "unique" is
// true exactly when one permutation reaches the total, else "alternative" is another one.
TEST_F(SolveCli, JsonCertificateProvesTheTotalAndTellsUniqueness) {
  const std::vector<std::string> inputs = {
      "1 2 3\n2 4 6\n3 6 9\n",                                     // an adjustment
      "7 1 9 4\n3 8 2 6\n5 5 1 8\n2 9 4 3\n",                         // not symmetric
      "1 1 5\n1 1 5\n5 5 1\n",                                     // competing zeros
      "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n",                         // adjustment amount 0
      "2147483647 -2147483648 5\n-2147483648 2147483647 0\n3 3 3\n",  // 32-bit extremes
      "3 3 3 3\n3 3 3 3\n3 3 3 3\n3 3 3 3\n",                         // every assignment optimal
  };
  for (const std::string& input : inputs) {
    for (const std::string type : {"--min", "--max", "--min --method classic", "--max --method classic"}) {
      SCOPED_TRACE(type + "\n" + input);
      const RunResult r = Run(type + " --json", input);
      ASSERT_EQ(r.status, 0) << r.err;
      const nlohmann::json out = nlohmann::json::parse(r.out);
      // The matrix is read here from the input again, so the checks below rest on the entered
      // numbers and not on anything the tool says about them.
      const TReadMatrix m = ReadMatrix(input, "m");
      const int n = m.Order;
      // Totals and potentials are taken as 64-bit numbers; the row of 32-bit extremes gives
      // differences that 32 bits cannot hold.
      const auto total = out["total"].get<std::int64_t>();
      const auto columns = out["columns"].get<std::vector<int>>();
      const auto u = out["rowPotentials"].get<std::vector<std::int64_t>>();
      const auto v = out["columnPotentials"].get<std::vector<std::int64_t>>();
      ASSERT_EQ(u.size(), static_cast<std::size_t>(n));
      ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
      // Turns a maximum into a minimum for the checks. Testing only the start of the string lets
      // the two entries that also name the classic method choose their direction.
      const std::int64_t sign = type.starts_with("--min") ? 1 : -1;
      std::int64_t potentials = 0;
      // With this sum equal to the total and no negative slack below, no other permutation can do
      // better: its sum is the sum of the potentials plus slacks that are at least 0 (with the
      // sign turned for a maximum).
      for (int i = 0; i < n; ++i) potentials += u[i] + v[i];
      EXPECT_EQ(potentials, total);
      for (int row = 0; row < n; ++row)
        for (int c = 0; c < n; ++c) {
          // The slack is what the cell costs beyond its two potentials. The potentials are indexed
          // from 0 here, as the JSON arrays are.
          const std::int64_t slack = sign * (m.At(row, c) - u[row] - v[c]);
          EXPECT_GE(slack, 0) << "row " << row + 1 << ", column " << c + 1;
          // The columns in the JSON count from 1 and c from 0. On a chosen cell the slack must be
          // exactly 0, or the potentials would not add up to the total.
          if (columns[row] == c + 1) {
            EXPECT_EQ(slack, 0) << "row " << row + 1;
          }
        }

      std::vector<int> permutation(n);
      // next_permutation walks through every order only when it starts from the sorted one. The
      // largest matrix here has order 4, so there are at most 24 sums to form.
      std::iota(permutation.begin(), permutation.end(), 0);
      int optima = 0;
      do {
        std::int64_t sum = 0;
        for (int row = 0; row < n; ++row) sum += m.At(row, permutation[row]);
        // Counts the permutations that reach the total, without relying on the tool's own
        // judgement of uniqueness.
        optima += sum == total ? 1 : 0;
      } while (std::next_permutation(permutation.begin(), permutation.end()));
      EXPECT_EQ(out["unique"].get<bool>(), optima == 1);
      // An ASSERT because the block below reads the key; it must also be absent when there is only
      // one optimum.
      ASSERT_EQ(out.contains("alternative"), optima > 1);
      if (optima > 1) {
        const auto alternative = out["alternative"].get<std::vector<int>>();
        ASSERT_EQ(alternative.size(), static_cast<std::size_t>(n));
        EXPECT_NE(alternative, columns);
        // n different values, each in 1..n as the loop below demands, make a permutation, so no
        // column is taken twice.
        EXPECT_EQ(std::set<int>(alternative.begin(), alternative.end()).size(), static_cast<std::size_t>(n));
        std::int64_t sum = 0;
        for (int row = 0; row < n; ++row) {
          ASSERT_TRUE(alternative[row] >= 1 && alternative[row] <= n);
          sum += m.At(row, alternative[row] - 1);
        }
        // The alternative has to reach the same total; a merely different assignment is no second
        // optimum.
        EXPECT_EQ(sum, total);
      }
    }
  }
}

// --- Orders beyond the window's --------------------------------------------------------

// A problem read as written, with its certificate checked from the input alone:
// entry - u - v of one sign on the allowed cells, 0 on the chosen ones, the longer side's
// potentials of the other sign and 0 where a line is left out, all adding up to the total.
void ExpectCertified(const nlohmann::json& out, const std::vector<std::vector<std::int64_t>>& entries,
                     const std::vector<std::vector<bool>>& forbidden, bool minimum) {
  // The entries must have at least one row, since the width is read from the first. The ASSERT
  // checks in here leave only this helper, and the calling test goes on.
  const std::size_t rows = entries.size();
  const std::size_t columns = entries[0].size();
  const auto total = out["total"].get<std::int64_t>();
  const auto u = out["rowPotentials"].get<std::vector<std::int64_t>>();
  const auto v = out["columnPotentials"].get<std::vector<std::int64_t>>();
  ASSERT_EQ(u.size(), rows);
  ASSERT_EQ(v.size(), columns);
  // With the sign turned for a maximum, the inequalities below read the same in both directions.
  const std::int64_t sign = minimum ? 1 : -1;
  std::int64_t sum = 0;
  std::int64_t chosenSum = 0;
  // The columns met so far, counted from 0; it serves to catch a column taken twice and later to
  // find those left out.
  std::set<int> taken;
  for (std::size_t r = 0; r < rows; ++r) {
    sum += u[r];
    const nlohmann::json& chosen = out["columns"][r];
    // null marks a row that got no column. Its potential must be 0, since a line left out adds
    // nothing to the total and the potentials have to add up to it.
    if (chosen.is_null()) {
      EXPECT_EQ(u[r], 0);
      continue;
    }
    const int c = chosen.get<int>() - 1;
    // insert reports false for a column already there, so two rows sharing a column end the check.
    ASSERT_TRUE(taken.insert(c).second);
    // Looked up before the number is used: the entries also hold a number for a forbidden cell,
    // one the tool never saw.
    ASSERT_FALSE(forbidden[r][static_cast<std::size_t>(c)]);
    chosenSum += entries[r][static_cast<std::size_t>(c)];
    EXPECT_EQ(entries[r][static_cast<std::size_t>(c)] - u[r] - v[static_cast<std::size_t>(c)], 0);
    // With more rows than columns some rows stay out, and a row potential of this sign makes that
    // harmless to the proof: for a minimum, a choice of rows costs at least its own potentials
    // plus those of the columns, and adding the remaining ones, which are at most 0, only lowers
    // the bound.
    if (rows > columns) {
      EXPECT_LE(sign * u[r], 0);
    }
  }
  for (std::size_t c = 0; c < columns; ++c) {
    sum += v[c];
    // The same rule for the other side; in a square problem neither condition is asked and the
    // potentials may have either sign.
    if (columns > rows) {
      EXPECT_LE(sign * v[c], 0);
    }
    // A column that no row took must not add to the sum of the potentials.
    if (!taken.count(static_cast<int>(c))) {
      EXPECT_EQ(v[c], 0);
    }
  }
  // The shorter side must be assigned in full: 3 rows and 450 columns give exactly 3 pairs.
  EXPECT_EQ(taken.size(), std::min(rows, columns));
  // The total is held to two sums: that of the chosen numbers here and that of the potentials
  // next. Their being equal is what proves it optimal.
  EXPECT_EQ(chosenSum, total);
  EXPECT_EQ(sum, total);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c)
      if (!forbidden[r][c]) {
        // An ASSERT, so the first bad cell ends the check; with 320 × 320 cells a wrong
        // certificate could otherwise print a hundred thousand failures.
        ASSERT_GE(sign * (entries[r][c] - u[r] - v[c]), 0) << r << ' ' << c;
      }
}

// Above order 200, square or not, with forbidden cells and 32-bit extremes: solved and
// proven; --grid writes every cell.
TEST_F(SolveCli, OrdersAboveTheWindowsAreSolvedAndProven) {
  // The generator's sequence is fixed by the C++ standard, so the same matrices come up on each
  // run and a failure can be repeated.
  std::mt19937 random(15);
  // Each shape has a side above 200: two squares, one tall and one wide. Two of them use numbers
  // at the ends of the 32-bit range.
  const struct {
    int rows, columns;
    bool extremes;
  } shapes[] = {{320, 320, false}, {230, 40, true}, {3, 450, false}, {260, 260, true}};
  for (const auto& shape : shapes) {
    std::vector<std::vector<std::int64_t>> entries(static_cast<std::size_t>(shape.rows));
    std::vector<std::vector<bool>> forbidden(static_cast<std::size_t>(shape.rows));
    std::string text;
    for (int r = 0; r < shape.rows; ++r) {
      for (int c = 0; c < shape.columns; ++c) {
        // About one cell in nine is forbidden. The draws are taken from one sequence, so adding,
        // dropping or moving one changes everything generated after it, and with it whether an
        // assignment exists.
        const bool banned = random() % 9 == 0;
        // The extreme numbers lie within 4 of either end of the range, so two entries can differ
        // by almost 2^32 and nothing on the way to the answer fits in 32 bits. They are widened
        // before the addition.
        const std::int64_t value = shape.extremes ? (random() % 2 == 0 ? INT32_MIN + static_cast<std::int64_t>(random() % 5)
                                                                       : INT32_MAX - static_cast<std::int64_t>(random() % 5))
                                                  : static_cast<std::int64_t>(random() % 1000);
        // The number is kept even where the text gets "-"; the flags beside it tell the checker to
        // pass over it.
        entries[static_cast<std::size_t>(r)].push_back(value);
        forbidden[static_cast<std::size_t>(r)].push_back(banned);
        if (c > 0) text += '\t';
        text += banned ? std::string("-") : std::to_string(value);
      }
      text += "\n";
    }
    // One file serves both directions, so the minimum and the maximum are proven on the same
    // numbers.
    const fs::path file = Write("big.txt", text);
    for (const bool minimum : {true, false}) {
      SCOPED_TRACE(testing::Message() << shape.rows << " x " << shape.columns << (minimum ? " min" : " max"));
      std::string args = minimum ? "--min --json --grid '" : "--max --json --grid '";
      args += file.string();
      args += '\'';
      const RunResult r = Run(args);
      ASSERT_EQ(r.status, 0) << r.err;
      const nlohmann::json out = nlohmann::json::parse(r.out);
      // The order is the longer side: the 3 × 450 problem reports 450 although only 3 rows are
      // real.
      EXPECT_EQ(out["order"], std::max(shape.rows, shape.columns));
      ExpectCertified(out, entries, forbidden, minimum);
      // The grid is written for the padded square, so it has as many rows as the longer side.
      EXPECT_EQ(out["grid"].size(), static_cast<std::size_t>(std::max(shape.rows, shape.columns)));
    }
  }
}

// The steps of a calculation are shown up to the window's order: above it --trace and
// --report say so and write nothing.
TEST_F(SolveCli, StepsAboveTheWindowsOrderAreRefusedWithTheLimit) {
  // A single row of 201 numbers, one column beyond the limit, so the refusal is checked right at
  // its edge and on a matrix that is not square.
  std::string row;
  for (int c = 0; c < 201; ++c) {
    if (c > 0) row += ' ';
    row += std::to_string(c);
  }
  row += '\n';
  const fs::path file = Write("wide.txt", row);
  // The file name is quoted once here, since Run passes its arguments to the shell as they are.
  std::string quoted = "'";
  quoted += file.string();
  quoted += '\'';
  std::string report = "--report '";
  report += (dir_ / "r.html").string();
  report += "' ";
  // Both options end in the same refusal with exit status 2, and the message must name the limit
  // as well as the size that was given.
  for (const std::string& option : {std::string("--trace "), report}) {
    const RunResult r = Run(option + quoted);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("не больше 200"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("столбцов 201"), std::string::npos) << r.err;
  }
  // The refusal has to come before the report is opened: not even an empty file may be left
  // behind.
  EXPECT_FALSE(fs::exists(dir_ / "r.html"));
  // The same matrix is solved without those options, so the limit belongs to showing steps and not
  // to solving.
  EXPECT_EQ(Run(quoted).status, 0);
}

// --report takes forbidden cells: the document is written and the result is the one
// printed without it.
TEST_F(SolveCli, ReportOfAMatrixWithForbiddenCells) {
  // Only two assignments avoid the forbidden cells: 3 + 2 + 7 = 12 and 1 + 6 + 8 = 15.
  const std::string input = "1 - 3\n- 2 6\n7 8 -\n";
  const fs::path report = dir_ / "r.html";
  const RunResult r = Run("--report '" + report.string() + "'", input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Run("", input).out);
  EXPECT_NE(ReadFile(report).find("Результат: 12"), std::string::npos);  // 3 + 2 + 7
  // The classic method's report: the same answer on the entered numbers, the forbidden
  // cells drawn as "—", the names of the lines.
  const std::string named = ";A;B;C\nx;1;-;3\ny;-;2;6\nz;7;8;-\n";
  // The report goes to the same path again, so the file read next is the classic method's and the
  // first one is gone.
  const RunResult classic = Run("--method classic --names --report '" + report.string() + "'", named);
  EXPECT_EQ(classic.status, 0) << classic.err;
  // The classic run is compared with a run of the default method. That is possible because there
  // is just one optimum; with a tie the two methods might choose different cells.
  EXPECT_EQ(classic.out, Run("--names", named).out);
  const std::string html = ReadFile(report);
  for (const char* seen : {"Результат: 3 + 2 + 7 = 12", "<td class=\"g\">—", "<span class=\"n\">x</span>",
                           "<td>3 z<td>1 A<td>7"})
    EXPECT_NE(html.find(seen), std::string::npos) << seen;
}

// --- The steps as data -------------------------------------------------------------------

// The matrix as the method starts it: rows, then columns, less their least numbers
// (after the largest minus each number, for --max).
std::vector<std::vector<std::int64_t>> Reduced(const TReadMatrix& m, bool maximum) {
  // The order is the longer side, so a matrix that is not square is worked on as its padded
  // square.
  const int n = m.Order;
  std::vector<std::vector<std::int64_t>> rows(n, std::vector<std::int64_t>(n, 0));
  std::int64_t largest = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // Cells outside the real rows and columns count as 0, the padding that the tool uses, and
      // they take part in the largest number and in the reductions like the others.
      rows[r][c] = r < m.RowCount && c < m.ColumnCount ? m.At(r, c) : 0;
      // The first cell sets the starting value, so a matrix of negative numbers gets its own
      // largest number and not the initial 0.
      largest = r + c == 0 ? rows[r][c] : std::max(largest, rows[r][c]);
    }
  // For a maximum, 1 2 3 and 4 5 6 with a filler row become 5 4 3, 2 1 0 and 6 6 6, the largest
  // being 6. The rows then lose 3, 0 and 6, which leaves 2 1 0, 2 1 0 and 0 0 0.
  if (maximum)
    for (auto& row : rows)
      for (auto& value : row) value = largest - value;
  // The rows must go before the columns: both orders leave a zero in each line, but the matrices
  // can differ, and the test compares number by number.
  for (auto& row : rows) {
    const std::int64_t least = *std::min_element(row.begin(), row.end());
    for (auto& value : row) value -= least;
  }
  // The least number of a column is taken from the rows as already reduced; a column that has a
  // zero by now loses nothing.
  for (int c = 0; c < n; ++c) {
    std::int64_t least = rows[0][c];
    for (int r = 1; r < n; ++r) least = std::min(least, rows[r][c]);
    for (int r = 0; r < n; ++r) rows[r][c] -= least;
  }
  return rows;
}

// --json --steps, read back as a checker would: the first step starts from the reduced
// matrix; each step's lines (and, for the classic method, exactly as many as its
// independent zeros) cover every zero; each subtraction is the least uncovered number
// and the next matrix is this one with it taken from the uncovered cells and added where
// two lines cross; the last step draws N lines and subtracts nothing.
TEST_F(SolveCli, StepsAsDataCheckOneAnotherForEitherMethod) {
  const std::vector<std::string> inputs = {
      "82 83 69 92\n77 37 49 92\n11 69 5 86\n8 9 98 23\n",
      "1 2 3\n2 4 6\n3 6 9\n",
      "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n",
      "1 1 5\n1 1 5\n5 5 1\n",
      "9 2 7 8 1\n6 4 3 7 5\n5 8 1 8 2\n7 6 9 4 3\n2 3 5 6 9\n",
      "1 2 3\n4 5 6\n",
  };
  for (const std::string& input : inputs)
    for (const std::string method : {"classic", "window"})
      for (const std::string type : {"--min", "--max"}) {
        // Six inputs by two methods by two directions: the trace line tells which of the 24 runs
        // failed.
        SCOPED_TRACE(method + " " + type + "\n" + input);
        const RunResult r = Run("--json --steps --method " + method + " " + type, input);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json out = nlohmann::json::parse(r.out);
        // Without this option the reader refuses the 2 × 3 input. It also makes the order the
        // longer side, 3, as Reduced expects.
        const TReadMatrix m = ReadMatrix(input, "m", {.Unbalanced = true});
        const int n = m.Order;
        const nlohmann::json& steps = out["steps"];
        ASSERT_FALSE(steps.empty());
        // The first step must show the matrix before any adjustment, and it is compared with a
        // reduction worked out here and not with the tool's own.
        EXPECT_EQ(steps[0]["matrix"].get<std::vector<std::vector<std::int64_t>>>(), Reduced(m, type == "--max"));
        for (std::size_t i = 0; i < steps.size(); ++i) {
          SCOPED_TRACE("step " + std::to_string(i + 1));
          const nlohmann::json& step = steps[i];
          const auto matrix = step["matrix"].get<std::vector<std::vector<std::int64_t>>>();
          // Line numbers count from 1, while the matrix is indexed from 0; hence the - 1 wherever
          // both are used below.
          const auto rows = step["lineRows"].get<std::set<int>>();
          const auto columns = step["lineColumns"].get<std::set<int>>();
          const bool last = i + 1 == steps.size();
          // The window's method may stall on its last step, with nothing or 0 to subtract.
          if (last && out.contains("finish")) {
            // When the finish took over, the loop stopped without a full assignment, so its last
            // step either names no amount or names 0.
            EXPECT_TRUE(step["subtracted"].is_null() || step["subtracted"] == 0);
          } else {
            // Otherwise null stands on the last step and nowhere else: a step that subtracts has a
            // successor.
            EXPECT_EQ(step["subtracted"].is_null(), last);
          }
          if (method == "classic") {
            // By König's theorem the fewest lines that cover the zeros are as many as the largest
            // number of independent zeros, so a larger count would mean a cover that is not
            // smallest.
            EXPECT_EQ(static_cast<int>(rows.size() + columns.size()), step["independentZeros"].get<int>());
            // N lines are reached on the last step and not before; fewer lines mean that another
            // adjustment has to follow.
            EXPECT_EQ(static_cast<int>(rows.size() + columns.size()) == n, last);
            for (int row = 1; row <= n; ++row)
              for (int c = 1; c <= n; ++c)
                if (matrix[row - 1][c - 1] == 0) {
                  // One line is enough and two are allowed. A zero left uncovered would make the
                  // least uncovered number 0, and the step would change nothing.
                  EXPECT_TRUE(rows.count(row) + columns.count(c) > 0) << "zero at " << row << ", " << c;
                }
            EXPECT_FALSE(step["text"].get<std::string>().empty());
          }
          // The last step has no successor to compare with, and a step marked as repeated is left
          // out of the arithmetic of a single subtraction.
          if (last || step.contains("repeated")) continue;
          const auto amount = step["subtracted"].get<std::int64_t>();
          // A negative value stands for "none seen yet"; it cannot be mistaken for a number of the
          // matrix, since reduced numbers are never below 0.
          std::int64_t least = -1;
          for (int row = 1; row <= n; ++row)
            for (int c = 1; c <= n; ++c)
              if (!rows.count(row) && !columns.count(c) && (least < 0 || matrix[row - 1][c - 1] < least))
                least = matrix[row - 1][c - 1];
          EXPECT_EQ(amount, least);
          const auto next = steps[i + 1]["matrix"].get<std::vector<std::vector<std::int64_t>>>();
          // An amount of 0 is allowed to the window's method only, so for the classic one the
          // comparison below is made even then.
          if (method == "window" && amount == 0) continue;  // a stall: the finish takes over
          for (int row = 1; row <= n; ++row)
            for (int c = 1; c <= n; ++c) {
              // The number of lines through the cell: 0 when uncovered, 1 on a single line, 2
              // where a row and a column line cross.
              const int cover = static_cast<int>(rows.count(row) + columns.count(c));
              // For 0 0 0, 0 1 2, 0 2 4 with lines through row 1 and column 1 and an amount of 1,
              // the four uncovered numbers become 0 1 and 1 3, the crossing at (1, 1) becomes 1,
              // and the cells on one line stay.
              EXPECT_EQ(next[row - 1][c - 1], matrix[row - 1][c - 1] + (cover == 0 ? -amount : cover == 2 ? amount : 0))
                  << row << ", " << c;
            }
        }
        // Competing zeros stall the window's method; the classic method never stalls.
        if (method == "classic") {
          // The classic method has to reach its N lines by adjustments alone, so the key of the
          // finish may not appear.
          EXPECT_FALSE(out.contains("finish"));
        }
        // The input is known to leave free zeros of which none is single in its row or column, so
        // the kind of stall can be named exactly, in both directions.
        if (input == "1 1 5\n1 1 5\n5 5 1\n" && method == "window") {
          EXPECT_EQ(out["finish"]["stall"], "competingZeros");
        }
      }
}

// The steps say how many of them carry their matrix, and --help states the bound past
// which "matrix" is null.
TEST_F(SolveCli, StepsSayHowManyMatricesAreKept) {
  const std::string help = Run("--help", "").out;
  for (const char* said : {"4 000 000", "\"matrix\": null", "\"keptMatrices\""})
    EXPECT_NE(help.find(said), std::string::npos) << said;
  for (const std::string method : {"window", "classic"}) {
    // At order 5 a step holds only 25 numbers, so the bound is far away and each step is expected
    // to carry its matrix.
    const RunResult r = Run("--json --steps --method " + method, "9 2 7 8 1\n6 4 3 7 5\n5 8 1 8 2\n7 6 9 4 3\n2 3 5 6 9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json out = nlohmann::json::parse(r.out);
    int kept = 0;
    for (const nlohmann::json& step : out["steps"]) kept += step["matrix"].is_null() ? 0 : 1;
    // The count is formed here from the steps and then compared twice: with the number of steps
    // and with what the tool states.
    EXPECT_EQ(kept, static_cast<int>(out["steps"].size())) << method;
    EXPECT_EQ(out["keptMatrices"], kept) << method;
  }
}

// A forbidden cell has no number in the steps: null, where the others are reduced.
TEST_F(SolveCli, StepsShowForbiddenCellsAsNull) {
  for (const std::string method : {"window", "classic"}) {
    // The rows lose 1, 4 and 7, which leaves 0 - 2, 0 1 - and 0 1 2; then columns 2 and 3 lose 1
    // and 2. A forbidden cell takes no part in either least number and stays null.
    const RunResult r = Run("--json --steps --method " + method, "1 - 3\n4 5 -\n7 8 9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json first = nlohmann::json::parse(r.out)["steps"][0]["matrix"];
    EXPECT_EQ(first, nlohmann::json::parse("[[0, null, 0], [0, 0, null], [0, 0, 0]]")) << method;
  }
}

// --trace --method classic: each iteration's lines against N, the least uncovered cell,
// and the answer on the entered matrix.
TEST_F(SolveCli, ClassicTraceTellsLinesLeastCellAndTheAnswer) {
  // After the rows have lost 69, 37, 5 and 8, column 4 still loses 15. Rows 1 and 3 then have
  // their only zero in column 3, which leaves three independent zeros. The least uncovered number
  // is 6, at (3, 1); subtracting it gives row 3 a zero in column 1, and four zeros become
  // independent.
  const RunResult r = Run("--trace --method classic", "82 83 69 92\n77 37 49 92\n11 69 5 86\n8 9 98 23\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* seen :
       {"Наименьшие числа строк: 69, 37, 5, 8;", "Итерация 1. Наибольшее число независимых нулей (*) — 3: (1, 3), (2, 2), (4, 1).",
        "Отмечены (+): строки без * — 3; столбцы с нулём в отмеченной строке — 3; строки с * в отмеченном столбце — 1.",
        "3 линии < 4.", "3+   6< 64   0  66", "Наименьшее непокрытое число — 6, в клетке (3, 1)", "4 линии = 4.",
        "Назначение на исходной матрице: 69 + 37 + 11 + 23 = 140.", "Оптимальное назначение единственное.",
        "Результат: 140\n1\t3\t69\n"})
    EXPECT_NE(r.out.find(seen), std::string::npos) << seen << "\n" << r.out;
  // With --json the steps go to standard error.
  const RunResult json = Run("--trace --json --method classic", "1 2\n3 4\n");
  // The two checks belong together: the steps must appear on standard error and must not appear in
  // the JSON on standard output.
  EXPECT_NE(json.err.find("Итерация 1."), std::string::npos);
  EXPECT_EQ(json.out.find("Итерация"), std::string::npos);
}

// --- Exercises ---------------------------------------------------------------------------

// --generate: for every order up to 8 and counts from none to half the bound, the matrix
// printed takes exactly that many adjustments by the classic method and has one optimal
// assignment (counted over all permutations); the same seed gives the same matrix; what
// standard error says, if anything, is how many adjustments other smallest covers take.
TEST_F(SolveCli, GeneratedExercisesTakeTheAdjustmentsAskedAndHaveOneOptimum) {
  // Order 2 is the smallest that --generate takes. The bound grows as (N - 1)(N - 2)/2, so at
  // order 2 it is 0 and both counts are the same, while at order 8 half of it is 10.
  for (int order = 2; order <= 8; ++order)
    for (const int adjustments : {0, ExerciseAdjustmentBound(order) / 2})
      for (const std::string type : {"", " --max"}) {
        // The seed is made from the order and the count, for example 5 · 31 + 3 = 158, so each
        // pair has a fixed matrix of its own and a failure can be repeated from the traced
        // arguments.
        const std::string args = "--generate " + std::to_string(order) + " --adjustments " +
                                 std::to_string(adjustments) + " --seed " + std::to_string(order * 31 + adjustments) + type;
        SCOPED_TRACE(args);
        const RunResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // A note on standard error is allowed but not required. If there is one, it has to point
        // to --strict, the option that asks for one count under any cover.
        if (!r.err.empty()) {
          EXPECT_NE(r.err.find("(--strict требует одного числа при любом покрытии)"), std::string::npos) << r.err;
        }
        if (order <= 5) {
          EXPECT_EQ(Run(args).out, r.out) << "the same seed, another matrix";
        }
        // The exercise is read by the ordinary reader with its default options, so what is printed
        // must be a plain square matrix without headings.
        const TReadMatrix m = ReadMatrix(r.out, "exercise");
        ASSERT_EQ(m.RowCount, order);
        ASSERT_EQ(m.ColumnCount, order);
        TSquareMatrix square(order);
        for (int row = 0; row < order; ++row)
          for (int c = 0; c < order; ++c) {
            // Without --range the numbers lie in 0..99.
            ASSERT_GE(m.At(row, c), 0);
            ASSERT_LE(m.At(row, c), 99);
            square.At(row, c) = m.At(row, c);
          }
        const bool maximum = !type.empty();
        // The solver is called in this process on the matrix read back, so the count of
        // adjustments is checked on the printed numbers and not taken from the generator.
        const TClassicSolution s = SolveClassic(maximum ? TProblemType::Maximum : TProblemType::Minimum, square);
        EXPECT_EQ(s.Adjustments(), adjustments);
        std::vector<int> permutation(static_cast<std::size_t>(order));
        // The start has to be sorted for next_permutation to reach each order. At order 8 that
        // makes 40320 sums.
        std::iota(permutation.begin(), permutation.end(), 0);
        int optima = 0;
        do {
          std::int64_t total = 0;
          for (int row = 0; row < order; ++row) total += m.At(row, permutation[static_cast<std::size_t>(row)]);
          // A total better than the solver's would not be counted here and would leave the count
          // at fault only if none were equal; the certificate test above is what proves totals
          // optimal.
          optima += total == s.Total ? 1 : 0;
        } while (std::next_permutation(permutation.begin(), permutation.end()));
        EXPECT_EQ(optima, 1);
      }
  // The matrices of a count once refused: 6 adjustments at order 5.
  EXPECT_EQ(Run("--generate 5 --adjustments 6 --seed 1").status, 0);
  // Without a seed one is chosen and told; with --report the worked solution is written.
  const fs::path report = dir_ / "упражнение.html";
  // No seed is given, so the matrix differs from run to run. The checks below may therefore rest
  // only on the order and on the count of adjustments.
  const RunResult told = Run("--generate 5 --adjustments 2 --report '" + report.string() + "'");
  ASSERT_EQ(told.status, 0) << told.err;
  // The chosen seed has to be told, or the exercise could not be made again.
  EXPECT_NE(told.err.find("hungarian-solve: зерно "), std::string::npos) << told.err;
  const std::string html = ReadFile(report);
  EXPECT_NE(html.find("Упражнение: матрица 5 × 5, решение классическим методом — 2 исправления матрицы"),
            std::string::npos);
  // Two adjustments make three iterations: the third finds a full set of independent zeros and has
  // nothing to subtract. A fourth heading would mean one adjustment too many.
  EXPECT_NE(html.find("<h2>Итерация 3</h2>"), std::string::npos);
  EXPECT_EQ(html.find("<h2>Итерация 4</h2>"), std::string::npos);
}

// What a teacher varies, as printed: the shape, forbidden cells ("-"), the range, names
// read back with --names, and the variants under their headings, each a different
// matrix; the printed exercise read back and solved takes the adjustments asked.
TEST_F(SolveCli, GeneratedExercisesPrintWhatWasAsked) {
  // The explicit --rows and --columns win over the order 4 given to --generate, and the matrix
  // comes out as 3 × 5.
  const RunResult r = Run("--generate 4 --rows 3 --columns 5 --forbidden 4 --range 1..20 --adjustments 2 --seed 7");
  ASSERT_EQ(r.status, 0) << r.err;
  // Both options are needed to read this exercise back: without them the reader takes neither a
  // matrix that is not square nor a "-" in a cell.
  TReadOptions options;
  options.Unbalanced = true;
  options.Forbidden = true;
  TReadMatrix m = ReadMatrix(r.out, "exercise", options);
  ASSERT_EQ(m.RowCount, 3);
  ASSERT_EQ(m.ColumnCount, 5);
  // Counts the flags of the reader, so a forbidden cell must have been printed in a form that the
  // reader knows.
  EXPECT_EQ(std::count(m.Forbidden.begin(), m.Forbidden.end(), true), 4);
  for (std::size_t i = 0; i < m.Cells.size(); ++i)
    if (!m.Forbidden[i]) {
      // Both ends of the range belong to it. Forbidden cells are passed over, since no number was
      // printed for them.
      EXPECT_TRUE(m.Cells[i] >= 1 && m.Cells[i] <= 20) << m.Cells[i];
    }
  const RunResult solved = Run("--method classic --json --steps", r.out);
  ASSERT_EQ(solved.status, 0) << solved.err;
  // Two adjustments and the closing step that subtracts nothing give three steps.
  EXPECT_EQ(nlohmann::json::parse(solved.out)["steps"].size(), 3U) << solved.out;

  const RunResult named = Run("--generate 3 --adjustments 1 --names --seed 3");
  ASSERT_EQ(named.status, 0) << named.err;
  // The printed text is given back as it came, names and all, so the exercise must be in the very
  // form that --names reads.
  const RunResult read = Run("--names --method classic", named.out);
  ASSERT_EQ(read.status, 0) << read.err << named.out;
  // All four searches failing at once must be false, which means that at least one of these
  // surnames has to stand in the output; three rows need not use all four.
  EXPECT_EQ(named.out.find("Иванов") == std::string::npos && named.out.find("Петрова") == std::string::npos &&
                named.out.find("Сидоров") == std::string::npos && named.out.find("Кузнецова") == std::string::npos,
            false)
      << named.out;

  // One seed has to yield four matrices that differ among themselves.
  const RunResult variants = Run("--generate 3 --adjustments 1 --variants 4 --seed 2");
  ASSERT_EQ(variants.status, 0) << variants.err;
  std::set<std::string> matrices;
  for (int v = 1; v <= 4; ++v) {
    const std::string heading = "Вариант " + std::to_string(v) + "\n";
    const std::size_t at = variants.out.find(heading);
    ASSERT_NE(at, std::string::npos) << variants.out;
    // An empty line parts one variant from the next; the last one has none after it and runs to
    // the end of the text.
    const std::size_t end = variants.out.find("\n\n", at);
    // The heading is cut off before the text goes into the set. With it the four entries would
    // differ by their numbers even if the matrices were equal.
    matrices.insert(variants.out.substr(at + heading.size(), end == std::string::npos ? std::string::npos : end - at - heading.size()));
  }
  EXPECT_EQ(matrices.size(), 4U) << variants.out;
  // The seed fixes the whole series with its order and headings, and not just the first matrix.
  EXPECT_EQ(Run("--generate 3 --adjustments 1 --variants 4 --seed 2").out, variants.out);
}

// The sheet and the key: every variant under its heading in both, the sheet with the
// numbers and no answer, the key with the answer, the rule that makes the count exact and
// each worked solution.
TEST_F(SolveCli, SheetAndKeyHoldEveryVariant) {
  const fs::path sheet = dir_ / "лист.html";
  const fs::path key = dir_ / "ключ.html";
  // Both documents come from one command, so the sheet and the key are about the same matrices,
  // and standard output holds them a third time for the comparison below.
  const RunResult r = Run("--generate 4 --adjustments 2 --variants 3 --seed 11 --names --forbidden 2 --sheet '" +
                          sheet.string() + "' --key '" + key.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string sheetText = ReadFile(sheet);
  const std::string keyText = ReadFile(key);
  for (int v = 1; v <= 3; ++v) {
    // The bracket that opens the next tag closes the heading, so "Вариант 1" cannot be found
    // inside a longer number.
    const std::string heading = "Вариант " + std::to_string(v) + "<";
    EXPECT_NE(sheetText.find(heading), std::string::npos) << v;
    EXPECT_NE(keyText.find(heading), std::string::npos) << v;
  }
  EXPECT_EQ(sheetText.find("Вариант 4"), std::string::npos);
  // The sheet goes to those who are to solve it: neither an answer nor an iteration may slip into
  // it.
  EXPECT_EQ(sheetText.find("Ответ"), std::string::npos);
  EXPECT_EQ(sheetText.find("Итерация"), std::string::npos);
  // A forbidden cell is drawn as a long dash here, while the printed matrix writes "-".
  EXPECT_NE(sheetText.find("<td>—</td>"), std::string::npos);
  EXPECT_NE(keyText.find("Ответ: наименьшая сумма "), std::string::npos);
  EXPECT_NE(keyText.find("по правилу отметок"), std::string::npos);
  // With two adjustments a worked solution ends at its third iteration. The variant's number in
  // the id keeps the anchors of the three solutions apart within one document.
  EXPECT_NE(keyText.find("id=\"v3-iteration-3\""), std::string::npos);
  EXPECT_EQ(keyText.find("id=\"v3-iteration-4\""), std::string::npos);
  // Every number of the printed matrices is in the sheet's cells.
  std::istringstream printed(r.out);
  std::string line;
  while (std::getline(printed, line)) {
    std::istringstream cells(line);
    std::string cell;
    // Headings, names and "-" do not start with a digit and are passed over. The cast is needed
    // because the bytes of Cyrillic letters can be negative as char, for which isdigit is
    // undefined.
    while (std::getline(cells, cell, '\t'))
      if (!cell.empty() && std::isdigit(static_cast<unsigned char>(cell[0]))) {
        // Shows that the number occurs in some cell of the sheet, not that it stands in the right
        // place.
        EXPECT_NE(sheetText.find("<td>" + cell + "</td>"), std::string::npos) << cell;
      }
  }
}

// --- The report ---------------------------------------------------------------------------

// --report writes the document and then prints what the tool prints without it; a file
// that cannot be written is said so, and nothing is printed as if all went well.
TEST_F(SolveCli, ReportWritesTheDocumentThenTheUsualOutput) {
  const std::string input = "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n";
  // The same command without the report gives the expected output, so no copy of it has to be kept
  // here.
  const RunResult plain = Run("--grid", input);
  const fs::path report = dir_ / "отчёт.html";
  const RunResult r = Run("--grid --report '" + report.string() + "'", input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, plain.out);
  const std::string html = ReadFile(report);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<p class=\"total\">Результат: 7</p>"), std::string::npos);
  EXPECT_NE(html.find("матрица со стандартного ввода"), std::string::npos);
  // The reader of the report is told in words where the matrix came from; the technical name of
  // the stream must not show through.
  EXPECT_EQ(html.find("stdin"), std::string::npos);

  // The folder in this path does not exist, so the file cannot be created.
  const RunResult unwritable = Run("--report '" + (dir_ / "нет" / "r.html").string() + "'", input);
  // Status 1 sets a failed write apart from status 2, which stands for bad input or options.
  EXPECT_EQ(unwritable.status, 1);
  // The report has to be written before the result is printed; in the other order the answer would
  // already be out when the failure is noticed.
  EXPECT_EQ(unwritable.out, "");
  EXPECT_NE(unwritable.err.find("не удаётся записать отчёт"), std::string::npos) << unwritable.err;

  // A matrix padded to a square says so.
  const RunResult padded = Run("--report '" + report.string() + "'", "1 2 3\n4 5 6\n");
  EXPECT_EQ(padded.status, 0) << padded.err;
  // Two real rows and three columns: the filler starts at row 3, and the report has to name that
  // row.
  EXPECT_NE(ReadFile(report).find("<p>В матрице 2 × 3 строк меньше, чем столбцов: она дополнена до квадратной "
                                  "строками из нулей (с 3-й)"),
            std::string::npos);

  // The classic method's report, and what follows it.
  const RunResult classic = Run("--method classic --report '" + report.string() + "'", input);
  EXPECT_EQ(classic.status, 0) << classic.err;
  EXPECT_EQ(classic.out.rfind("Результат: ", 0), 0u);
  EXPECT_NE(ReadFile(report).find("классический венгерский метод"), std::string::npos);

  // The option stands last and has no value, and the tool must not fall back on a file name of its
  // own.
  const RunResult missing = Run("--report", input);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("после --report нужно имя файла отчёта"), std::string::npos) << missing.err;
}

// --- --grid writes what "Заценить" writes ---------------------------------------------

TEST_F(SolveCli, GridLinesAreTheResultDisplayTexts) {
  // Each matrix takes a different road: adjustments, a capped repeated adjustment, a stall.
  const std::vector<std::string> inputs = {
      "1 2 3\n2 4 6\n3 6 9\n",
      "0 2000000000 7\n2000000000 0 1\n5 -2000000000 0\n",
      "1 1 5\n1 1 5\n5 5 1\n",
  };
  for (const std::string& input : inputs) {
    // The globals are filled anew for each direction, since the calculation leaves its reduced
    // matrix in WorkMatrix.
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const RunResult r = Run(type == TProblemType::Maximum ? "--max --grid" : "--grid", input);
      ASSERT_EQ(r.status, 0) << r.err;

      const TReadMatrix m = ReadMatrix(input, "m");
      // One more than the order: the cells of the global matrices are counted from 1, so their
      // indices run from 1 to MatrixBound - 1.
      MatrixBound = m.Order + 1;
      for (int c = 1; c <= m.Order; ++c) {
        for (int r2 = 1; r2 <= m.Order; ++r2) {
          // The global matrices take the column first and count from 1, At takes the row first and
          // counts from 0, so the indices are swapped and lowered by one. Loading them unswapped
          // would solve the transposed matrix.
          WorkMatrix[c][r2].Value = CostMatrix[c][r2] = m.At(r2 - 1, c - 1);
        }
      }
      // Runs the window's own calculation in this process; the tool ran in another one, so the two
      // share no state.
      Calculate(type);
      std::string display;
      for (int row = 1; row <= m.Order; ++row) {
        for (int c = 1; c <= m.Order; ++c) {
          if (c > 1) display += '\t';
          // The text for a cell is asked with the column first, as in the matrices, while the
          // lines are put together row by row.
          display += ResultText(c, row);
        }
        display += '\n';
      }
      ASSERT_GE(r.out.size(), display.size());
      // The grid stands at the end of the output, so the tail is compared and the total and chosen
      // cells before it are left out.
      EXPECT_EQ(r.out.substr(r.out.size() - display.size()), display) << input;
    }
  }
}

// --- The OR-Library instances ---------------------------------------------------------

struct OrLibCase {
  // The file name has to be "assign" and three digits, since the test's name is cut out of it at a
  // fixed place.
  const char* file;
  const char* args;
  std::int64_t total;
};

void PrintTo(const OrLibCase& c, std::ostream* os) { *os << c.file << ' ' << c.args; }

class OrLibrary : public SolveCli, public ::testing::WithParamInterface<OrLibCase> {};

// The published totals, and an assignment that really is one: each row once, each column
// once, the numbers those of the file, adding up to the total.
TEST_P(OrLibrary, KnownTotalAndAConsistentAssignment) {
  const fs::path path = fs::path(ORLIB_DIR) / GetParam().file;
  // Without the data files the test is reported as skipped and not as failed.
  if (!fs::exists(path)) GTEST_SKIP() << path << " is not there";
  std::string args = GetParam().args;
  args += " '";
  args += path.string();
  args += "'";
  const RunResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // The numbers are read from the file a second time here, so each printed number can be held to
  // its source.
  const TReadMatrix m = ReadMatrix(ReadFile(path), path.string());

  std::istringstream out(r.out);
  std::string line;
  // Takes the line with the total off the stream, so that the loop below meets only lines of
  // chosen cells.
  std::getline(out, line);
  std::string expected = "Результат: ";
  expected += std::to_string(GetParam().total);
  EXPECT_EQ(line, expected);
  std::int64_t sum = 0;
  std::set<int> columns;
  int expectedRow = 1;
  // A line that is no row, column and number would leave the column at 0 and fail the range check,
  // so nothing else may follow the total.
  while (std::getline(out, line)) {
    std::istringstream fields(line);
    int row = 0, column = 0;
    std::int64_t number = 0;
    fields >> row >> column >> number;
    // The rows must come in ascending order without a gap; together with the final count this
    // means that each row appears exactly once.
    EXPECT_EQ(row, expectedRow++);
    // An ASSERT, because the column is used as an index in the next check.
    ASSERT_TRUE(column >= 1 && column <= m.Order) << line;
    EXPECT_EQ(number, m.At(row - 1, column - 1)) << line;
    columns.insert(column);
    sum += number;
  }
  // The counter has moved one past the last row that was read.
  EXPECT_EQ(expectedRow - 1, m.Order);
  // As many different columns as rows means that no column was used twice.
  EXPECT_EQ(columns.size(), static_cast<std::size_t>(m.Order));
  EXPECT_EQ(sum, GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(SolveCli, OrLibrary,
                         ::testing::Values(OrLibCase{"assign100.txt", "--min", 305},
                                           OrLibCase{"assign100.txt", "--max", 9900},
                                           OrLibCase{"assign200.txt", "--min", 475},
                                           OrLibCase{"assign200.txt", "--max", 19939}),
                         [](const auto& info) {
                           // The three characters from position 6 of "assign100.txt" are "100",
                           // which gives names such as 100Min. The arguments are wrapped in a
                           // string because == on two character pointers would compare addresses.
                           return std::string(info.param.file).substr(6, 3) +
                                  (std::string(info.param.args) == "--max" ? "Max" : "Min");
                         });

// --- No assignment avoids the forbidden cells -----------------------------------------

struct InfeasibleCase {
  const char* name;
  std::string args;
  std::string input;
  std::string err;  // the whole of standard error
  std::string out;  // the whole of standard output
};

void PrintTo(const InfeasibleCase& c, std::ostream* os) { *os << c.name; }

// The opening that these messages share. It has to be defined above the table, which joins it to
// its own texts while it is being initialised.
const std::string kNone = "hungarian-solve: <stdin>: назначения без запрещённых ячеек нет: ";

// Each message names lines that together have too few partners: in the first case rows 1 and 2
// both allow column 1 only, so one column would have to serve two rows. In a tall matrix the
// columns are the side that must be assigned in full, so there the columns are named, and the JSON
// may hold an empty list of rows.
const InfeasibleCase kInfeasibleCases[] = {
    {"RowsShareOneColumn", "", "1 - -\n2 - -\n3 4 5\n",
     kNone + "строкам 1, 2 вместе разрешён только столбец 1: 1 столбец на 2 строки\n", ""},
    {"RowWithoutColumn", "--max", "- -\n1 2\n", kNone + "строке 1 не разрешён ни один столбец\n", ""},
    {"ColumnWithoutRowWhenTall", "", "1 -\n2 -\n3 -\n", kNone + "столбцу 2 не разрешена ни одна строка\n", ""},
    {"ColumnsShareRowsWhenTall", "", "1 - -\n2 - -\n3 4 -\n5 6 -\n",
     kNone + "столбцу 3 не разрешена ни одна строка\n", ""},
    {"WideRowsShareColumns", "", "1 2 - -\n3 4 - -\n5 6 - -\n",
     kNone + "строкам 1, 2, 3 вместе разрешены только столбцы 1, 2: 2 столбца на 3 строки\n", ""},
    {"Names", "--names", ";A;B;C\nx;1;-;-\ny;2;-;-\nz;3;4;5\n",
     kNone + "строкам 1 \"x\", 2 \"y\" вместе разрешён только столбец 1 \"A\": 1 столбец на 2 строки\n", ""},
    {"Json", "--json --grid", "1 - -\n2 - -\n3 4 5\n",
     kNone + "строкам 1, 2 вместе разрешён только столбец 1: 1 столбец на 2 строки\n",
     "{\"infeasible\":{\"rows\":[1,2],\"columns\":[1]}}\n"},
    {"JsonTall", "--json", "1 -\n2 -\n3 -\n", kNone + "столбцу 2 не разрешена ни одна строка\n",
     "{\"infeasible\":{\"rows\":[],\"columns\":[2]}}\n"},
    // The classic method stops before its first step, with the same lines.
    {"Classic", "--method classic --trace", "1 - -\n2 - -\n3 4 5\n",
     kNone + "строкам 1, 2 вместе разрешён только столбец 1: 1 столбец на 2 строки\n", ""},
    {"ClassicJsonTall", "--method classic --json", "1 -\n2 -\n3 -\n", kNone + "столбцу 2 не разрешена ни одна строка\n",
     "{\"infeasible\":{\"rows\":[],\"columns\":[2]}}\n"},
};

class SolveCliInfeasible : public SolveCli, public ::testing::WithParamInterface<InfeasibleCase> {};

TEST_P(SolveCliInfeasible, ExitThreeNamingLinesAllowedTooFewPartners) {
  const InfeasibleCase& c = GetParam();
  const RunResult r = Run(c.args, c.input);
  // Status 3 is kept for a well-formed problem without an answer, so a script can tell it from bad
  // input, which gives 2.
  EXPECT_EQ(r.status, 3);
  // The whole of standard error is compared. In the Classic case, which also asks for a trace,
  // this shows that no step was told.
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(SolveCli, SolveCliInfeasible, ::testing::ValuesIn(kInfeasibleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps of a calculation that ends without an assignment go to standard error: standard
// output stays empty.
TEST_F(SolveCli, TraceOfAnInfeasibleProblemGoesToStandardError) {
  const RunResult r = Run("--trace", "1 - -\n2 - -\n3 4 5\n");
  // Rows 1 and 2 both depend on column 1, so the loop runs and is traced before it turns out that
  // there is no assignment.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Итерация 1:"), std::string::npos) << r.err;
  const RunResult feasible = Run("--trace", "1 -\n- 2\n");
  EXPECT_EQ(feasible.status, 0);
  // With an answer the trace goes to standard output again, and a forbidden cell keeps its "-"
  // beside the starred zero.
  EXPECT_NE(feasible.out.find("1   0* -\n"), std::string::npos) << feasible.out;
}

// --json of unbalanced, forbidden and named input: the real counts, null for a row left
// out, the columns left out, the names; potentials of the real rows and columns that
// certify the total on the allowed cells (those of the longer side of one sign, 0 where a
// line is left out); uniqueness judged on the real problem.
TEST_F(SolveCli, JsonOfUnbalancedForbiddenNamedInput) {
  for (const std::string method : {"", " --method classic"}) {
    SCOPED_TRACE(method);
    // The header line starts with a tab, an empty corner cell, and both spellings of a forbidden
    // cell occur. The maximum is 2 from row y and 5 from row z.
    const RunResult r = Run("--json --names --max" + method, "\tA\tB\nx\t1\t-\ny\t—\t2\nz\t5\t-\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json out = nlohmann::json::parse(r.out);
    EXPECT_EQ(out["order"], 3);
    EXPECT_EQ(out["rowCount"], 3);
    EXPECT_EQ(out["columnCount"], 2);
    EXPECT_EQ(out["total"], 7);
    // Row x is left out and becomes null; the others carry their columns counted from 1.
    EXPECT_EQ(out["columns"], nlohmann::json::parse("[null, 2, 1]"));
    // The key is there even though both columns are taken, as an empty list.
    EXPECT_EQ(out["unassignedColumns"], nlohmann::json::array());
    EXPECT_EQ(out["rowNames"], nlohmann::json::parse(R"(["x", "y", "z"])"));
    EXPECT_EQ(out["columnNames"], nlohmann::json::parse(R"(["A", "B"])"));
    // The zeros at the forbidden places only fill the table up; the flags below keep them out of
    // the check.
    const std::vector<std::vector<std::int64_t>> entries = {{1, 0}, {0, 2}, {5, 0}};
    const std::vector<std::vector<bool>> forbidden = {{false, true}, {true, false}, {false, true}};
    const auto u = out["rowPotentials"].get<std::vector<std::int64_t>>();
    const auto v = out["columnPotentials"].get<std::vector<std::int64_t>>();
    ASSERT_EQ(u.size(), 3U);
    ASSERT_EQ(v.size(), 2U);
    // The potentials of the real lines alone must give 2 + 5 = 7, so nothing may be hidden in the
    // filler column.
    EXPECT_EQ(u[0] + u[1] + u[2] + v[0] + v[1], 7);
    EXPECT_EQ(u[0], 0);  // row x is left out
    // When maximising, the longer side's potentials are at least 0: a row that was left out could
    // otherwise not be shown to be superfluous.
    for (const std::int64_t potential : u) EXPECT_GE(potential, 0);
    for (std::size_t row = 0; row < 3; ++row)
      for (std::size_t column = 0; column < 2; ++column)
        if (!forbidden[row][column]) {
          // For a maximum the potentials of a cell must reach its number or exceed it, so this
          // difference is at most 0.
          EXPECT_LE(entries[row][column] - u[row] - v[column], 0);
        }
    // Row x could take column 1 only from row z, which is worth less: unique.
    EXPECT_EQ(out["unique"], true);

    // The opposite shape: two rows, three columns and the default direction, so a column is left
    // out and no row is null.
    const RunResult wide = Run("--json" + method, "1 2 3\n4 5 6\n");
    const nlohmann::json w = nlohmann::json::parse(wide.out);
    EXPECT_EQ(w["columns"], nlohmann::json::parse("[1, 2]"));
    EXPECT_EQ(w["unassignedColumns"], nlohmann::json::parse("[3]"));
    // 1 + 5 = 2 + 4 = 6: the rows may swap columns 1 and 2; column 3 is dearer for either.
    EXPECT_EQ(w["unique"], false);
    EXPECT_EQ(w["alternative"], nlohmann::json::parse("[2, 1]"));
    // A swap of filler lines is no other optimum: in 1 × 3 and 3 × 1 problems only a second
    // cheapest cell is.
    EXPECT_EQ(nlohmann::json::parse(Run("--json" + method, "1 1 2\n").out)["unique"], false);
    // Only the cell with 1 is cheapest. The two filler rows could swap columns 2 and 3 between
    // them, but the real choice would stay the same.
    EXPECT_EQ(nlohmann::json::parse(Run("--json" + method, "1 2 3\n").out)["unique"], true);
    // The least sum is 1 + 4 = 5, with columns 1 and 3; the next ones, such as 1 + 5 and 2 + 4,
    // are 6. Equal numbers in a row are therefore not enough for a second optimum.
    EXPECT_EQ(nlohmann::json::parse(Run("--json" + method, "1 2 2\n4 5 4\n").out)["unique"], true);
    // A square matrix needs no separate counts, so the keys for them are left out and not set
    // equal to the order.
    EXPECT_FALSE(nlohmann::json::parse(Run("--json" + method, "1 2\n3 4\n").out).contains("rowCount"));
  }
}

// --- Bad input ------------------------------------------------------------------------

struct BadCase {
  // The name becomes the test's name; only the error text is stored, since the status and the
  // empty standard output are the same for the whole table.
  const char* name;
  std::string args;  // "@" stands for the scratch folder
  std::string input;
  std::string err;   // the whole of standard error
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// A text that holds a NUL is built with an explicit length, because a string made from a bare
// literal would end at the first one. The byte order mark is a literal of its own, so that its hex
// escape does not take in the digit that follows. Faults in the data give a message alone, while
// faults in the options mostly add the line that points to --help.
const BadCase kBadCases[] = {
    {"CellNotANumber", "", "1 2\n3 abc\n", "hungarian-solve: <stdin>:2: столбец 2: 'abc' — не целое число\n"},
    {"CellInNamedFile", "@/m.txt", "", "hungarian-solve: @/m.txt:1: столбец 2: '2x' — не целое число\n"},
    {"Ragged", "", "1;2;3\n4;5\n", "hungarian-solve: <stdin>:2: \"4;5\": в этой строке 2 ячейки, а в первой — 3\n"},
    {"NamesWithoutTheOption", "", "Работа\tОтдых\n1\t2\n3\t4\n",
     "hungarian-solve: <stdin>:1: столбец 1: 'Работа' — не целое число\nЕсли в первой строке названия столбцов, а "
     "в первой ячейке каждой строки — название строки, запустите с --names.\n"},
    {"NulInCellNamedWhole", "", std::string("1 2\n3 4\0x\n", 11),
     "hungarian-solve: <stdin>:2: столбец 2: '4\\0x' — не целое число\n"},
    {"Utf16", "", std::string("\xFF\xFE" "1\0 \0" "2\0", 8),
     "hungarian-solve: <stdin>: текст в кодировке UTF-16 (видно по метке порядка байтов в начале), а читается "
     "только UTF-8: сохраните файл в кодировке UTF-8 (в Блокноте: \"Сохранить как\", \"Кодировка: UTF-8\"; в "
     "LibreOffice Calc: \"Сохранить как\", \"Текст CSV\", \"Кодировка: Юникод (UTF-8)\")\n"},
    {"RowsAboveTheLimit", "", [] {
       // One row more than the 20000 allowed, and the line that is too many is named by its own
       // number, 20001. The lambda is called on the spot, so the table holds the finished text.
       std::string rows;
       for (int i = 0; i < 20001; ++i) rows += "1 2\n";
       return rows;
     }(),
     "hungarian-solve: <stdin>:20001: \"1 2\": лишняя строка: строк должно быть не больше 20000\n"},
    {"OrderAboveTheLimit", "", "20001\n1 2\n",
     "hungarian-solve: <stdin>:1: недопустимая размерность '20001': она должна быть от 0 до 20000\n"},
    {"OrLibraryShort", "", "2\n1 2 3\n",
     "hungarian-solve: <stdin>:2: \"1 2 3\": данные кончаются после 3 чисел, а при размерности 2 нужно "
     "4 числа\n"},
    {"Unreadable", "@/missing.txt", "", "hungarian-solve: @/missing.txt: не удаётся прочитать: No such file or directory\n"},
    {"Folder", "@", "", "hungarian-solve: @: не удаётся прочитать: Is a directory\n"},
    {"UnknownOption", "--maximum", "1",
     "hungarian-solve: неизвестный параметр '--maximum'\nСправка: 'hungarian-solve --help'.\n"},
    {"TimeWithoutCount", "--time", "1",
     "hungarian-solve: после --time нужно число запусков\nСправка: 'hungarian-solve --help'.\n"},
    {"TimeZero", "--time 0", "1",
     "hungarian-solve: после --time нужно число запусков от 1 и больше, а не '0'\n"
     "Справка: 'hungarian-solve --help'.\n"},
    {"UnknownMethod", "--method textbook", "1",
     "hungarian-solve: после --method нужно classic или window, а не 'textbook'\n"
     "Справка: 'hungarian-solve --help'.\n"},
    {"MethodWithoutName", "--method", "1",
     "hungarian-solve: после --method нужно classic или window\nСправка: 'hungarian-solve --help'.\n"},
    {"StepsWithoutJson", "--steps", "1",
     "hungarian-solve: --steps выводит шаги только вместе с --json\nСправка: 'hungarian-solve --help'.\n"},
    {"ClassicAboveItsOrder", "--method classic", [] {
       // One row of 201 cells: too wide for the classic method, while the same shape is solved
       // without the option, as the message says.
       std::string row;
       for (int i = 0; i < 201; ++i) row += "1 ";
       return row + "\n";
     }(),
     "hungarian-solve: --method classic решает матрицы размерности не больше 200, а в <stdin> строк 1 и столбцов "
     "201; без этого параметра матрица решается\n"},
    {"GenerateOrderTooLarge", "--generate 11 --adjustments 1", "",
     "hungarian-solve: после --generate нужно число от 2 до 10 (размерность упражнения), а не '11'\n"
     "Справка: 'hungarian-solve --help'.\n"},
    {"GenerateTooManyAdjustments", "--generate 5 --adjustments 7 --seed 1", "",
     "hungarian-solve: матрицу 5 × 5 с 7 исправлениями составить нельзя: при размерности 5 классический метод "
     "никогда не делает больше 6 ((N − 1)·(N − 2)/2: пока независимых нулей v, исправлений не больше v − 1)\n"
     "Справка: 'hungarian-solve --help'.\n"},
    {"GenerateTooManyForbidden", "--generate 3 --columns 4 --forbidden 10 --adjustments 0", "",
     "hungarian-solve: в матрице 3 × 4 запрещённых клеток может быть не больше 9: иначе не останется ни одного "
     "назначения\nСправка: 'hungarian-solve --help'.\n"},
    {"GenerateBadRange", "--generate 3 --adjustments 0 --range 5..5", "",
     "hungarian-solve: после --range нужен диапазон чисел вида 1..20 (от -9999 до 9999, первое меньше второго), а "
     "не '5..5'\nСправка: 'hungarian-solve --help'.\n"},
    {"GenerateReportOfVariants", "--generate 3 --adjustments 0 --variants 2 --report r.html", "",
     "hungarian-solve: --report записывает ход решения одного упражнения; ход решения каждого варианта "
     "записывает --key\nСправка: 'hungarian-solve --help'.\n"},
    {"GenerateWithAFile", "--generate 3 --adjustments 0 matrix.txt", "",
     "hungarian-solve: --generate составляет матрицу сам: ФАЙЛ не нужен\nСправка: 'hungarian-solve --help'.\n"},
    {"GenerateWithAnOptionOfSolving", "--generate 3 --adjustments 0 --json", "",
     "hungarian-solve: с --generate параметр '--json' не используется\nСправка: 'hungarian-solve --help'.\n"},
    {"GenerateWithoutAdjustments", "--generate 4", "",
     "hungarian-solve: после --generate N нужно и --adjustments K\nСправка: 'hungarian-solve --help'.\n"},
    {"AdjustmentsWithoutGenerate", "--adjustments 2", "",
     "hungarian-solve: --adjustments задаёт упражнение: нужен и --generate N\n"
     "Справка: 'hungarian-solve --help'.\n"},
    {"TwoFiles", "a b", "1",
     "hungarian-solve: можно указать только один ФАЙЛ, а 'b' — уже второй\n"
     "Справка: 'hungarian-solve --help'.\n"},
};

class SolveCliBadInput : public SolveCli, public ::testing::WithParamInterface<BadCase> {};

// Puts the scratch folder in place of each "@". The search goes on behind the inserted path, so an
// "@" within that path is not replaced again, which would never end.
std::string Substitute(std::string text, const std::string& dir) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + dir.size()))
    text.replace(at, 1, dir);
  return text;
}

TEST_P(SolveCliBadInput, MessageOnStandardErrorExitTwoNothingOnStandardOutput) {
  const BadCase& c = GetParam();
  // Read only by the case that names this file; "2x" in its first line is the fault that case
  // expects.
  Write("m.txt", "1 2x\n3 4\n");
  const RunResult r = Run(Substitute(c.args, dir_.string()), c.input);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The expected message goes through the same replacement as the arguments, since the folder has
  // another name in each run.
  EXPECT_EQ(r.err, Substitute(c.err, dir_.string()));
}

INSTANTIATE_TEST_SUITE_P(SolveCli, SolveCliBadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --json --steps: each path of the finish carries the matrix it starts from and classic
// adjustments which, applied in order, give the next path's matrix, and after the last the
// final tableau --grid shows (a star on a zero).
TEST_F(SolveCli, PathAdjustmentsLeadToTheNextMatrix) {
  // The third matrix is 3 × 5, so the paths are also checked on a tableau with filler rows.
  const char* const matrices[] = {
      "3 2 4 7 1 0\n8 1 8 5 4 1\n3 2 7 3 2 5\n2 0 9 9 5 8\n2 1 3 7 1 0\n9 2 2 8 9 4\n",
      "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n",
      "1 2 3 4 5\n6 7 8 9 10\n3 1 4 1 5\n",
  };
  // Counts the adjustments over all three matrices, so the test cannot pass with loops that had
  // nothing to do.
  int adjustments = 0;
  for (const char* text : matrices) {
    const RunResult r = Run("--json --steps --grid", text);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    // These inputs are chosen to stall the loop; if one were solved without the finish, there
    // would be no paths to check.
    ASSERT_TRUE(json.contains("finish")) << r.out;
    const nlohmann::json& paths = json["finish"]["paths"];
    ASSERT_FALSE(paths.empty());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // A working copy: it starts as the matrix the path begins from and takes each adjustment in
      // turn.
      std::vector<std::vector<std::int64_t>> m = paths[i]["matrix"].get<std::vector<std::vector<std::int64_t>>>();
      const std::size_t n = m.size();
      for (const nlohmann::json& step : paths[i]["adjustments"]) {
        // One place more than the order, because the lines count from 1; index 0 is not used.
        std::vector<bool> row(n + 1, false), column(n + 1, false);
        for (const int line : step["lineRows"]) row[static_cast<std::size_t>(line)] = true;
        for (const int line : step["lineColumns"]) column[static_cast<std::size_t>(line)] = true;
        const std::int64_t amount = step["subtracted"];
        // An adjustment by 0 would change nothing, so a path that needs no shift must list none.
        ASSERT_GT(amount, 0);
        for (std::size_t a = 0; a < n; ++a)
          for (std::size_t b = 0; b < n; ++b) {
            // In the second matrix the first path draws lines through row 4 and columns 1 and 2
            // and subtracts 1. The uncovered 1 at (3, 3) becomes 0, the 2 and 1 at (4, 1) and (4,
            // 2), where lines cross, become 3 and 2, and the zeros at (4, 3) and (4, 4) lie on one
            // line and stay.
            const int cover = (row[a + 1] ? 1 : 0) + (column[b + 1] ? 1 : 0);
            if (cover == 0) m[a][b] -= amount;
            if (cover == 2) m[a][b] += amount;
            // Holds after each single adjustment and not just at the end: an amount above the
            // least uncovered number would show up here as a negative cell.
            ASSERT_GE(m[a][b], 0);
          }
        ++adjustments;
      }
      if (i + 1 < paths.size()) {
        // The matrix worked out here must be the very one that the next path starts from, so no
        // change between two paths goes untold.
        EXPECT_EQ(m, (paths[i + 1]["matrix"].get<std::vector<std::vector<std::int64_t>>>())) << "path " << i + 1;
        continue;
      }
      const nlohmann::json& grid = json["grid"];
      for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
          const std::string cell = grid[a][b];
          // After the last path the grid takes the place of a next matrix. It writes "*" where an
          // assigned cell has its zero, so the star is read back as 0.
          EXPECT_EQ(cell == "*" ? std::string("0") : cell, std::to_string(m[a][b])) << a + 1 << ", " << b + 1;
        }
    }
  }
  EXPECT_GT(adjustments, 0);
}

// Every output asked of one command reads one solve: with the result, --grid, --json
// --steps, --trace and --report all asked, the window's loop (or the classic method) runs
// once, whatever the problem: square with a stall, not square, with forbidden cells, to
// maximise.
TEST_F(SolveCli, EveryOutputFromOneSolve) {
  struct TCase {
    const char* Name;
    const char* Text;
    bool Maximum;
  };
  const TCase cases[] = {
      {"stall", "0 1 1 1\n0 0 1 5\n4 3 4 5\n5 4 3 3\n", false},
      {"wide", "1 2 3 4 5\n6 7 8 9 10\n3 1 4 1 5\n", true},
      {"forbidden", "5 - 1\n- 2 9\n4 - 3\n", false},
  };
  for (const TCase& test : cases)
    for (const bool classic : {false, true}) {
      SCOPED_TRACE(std::string(test.Name) + (classic ? " classic" : " window"));
      // The command is called as a function and not through the shell, because the counters below
      // count within one process and would see nothing of a child's runs.
      TOptions options;
      options.type = test.Maximum ? TProblemType::Maximum : TProblemType::Minimum;
      options.classic = classic;
      // The outputs are asked for together; a solver run hidden in any one of them would raise a
      // counter.
      options.grid = options.trace = options.json = options.steps = true;
      options.report = (dir_ / "r.html").string();
      std::istringstream text(test.Text);
      // Lets the reader take the wide matrix and the one with "-" cells.
      const TReadOptions read{.Unbalanced = true, .Forbidden = true};
      TReadMatrix matrix = ReadMatrix(text, "m.txt", read);
      // The counters run on through the life of the process and other tests may have raised them,
      // so only the difference across the call is compared.
      const std::int64_t loops = WindowLoopRuns();
      const std::int64_t solves = ClassicSolveRuns();
      std::ostringstream out, err;
      ASSERT_EQ(SolveCommand(options, matrix, "m.txt", out, err), 0) << err.str();
      // The two counters are checked against each other's method: the one that was not asked for
      // must not run at all, not even to confirm the answer.
      EXPECT_EQ(WindowLoopRuns() - loops, classic ? 0 : 1);
      EXPECT_EQ(ClassicSolveRuns() - solves, classic ? 1 : 0);
      // Each output is there, and they tell the same solve.
      const nlohmann::json json = nlohmann::json::parse(out.str());
      EXPECT_FALSE(json["steps"].empty());
      const std::string report = ReadFile(dir_ / "r.html");
      EXPECT_NE(report.find(std::string("Результат: ")), std::string::npos);
      // With JSON on standard output the trace belongs on standard error.
      EXPECT_NE(err.str().find("Итерация 1"), std::string::npos);
      EXPECT_EQ(json["grid"].size(), json["order"].get<std::size_t>());
    }
}

}  // namespace

// --- The best assignments and the cost ranges ----------------------------------------------

TEST_F(SolveCli, BestListsAssignmentsInOrderOfTotalAfterTheResult) {
  // Totals of the six permutations: 5, 6, 6, 7, 9, 11.
  const RunResult r = Run("--best 4", "4 1 3\n2 0 5\n3 2 2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The first listed assignment is the result itself, with a difference of 0. The two with a total
  // of 6 are 4 + 0 + 2 and 3 + 0 + 3; both are listed, each with its own number.
  EXPECT_EQ(r.out,
            "Результат: 5\n1\t2\t1\n2\t1\t2\n3\t3\t2\n"
            "Назначение 1 из 4: сумма 5, разница 0\n1\t2\t1\n2\t1\t2\n3\t3\t2\n"
            "Назначение 2 из 4: сумма 6, разница +1\n1\t1\t4\n2\t2\t0\n3\t3\t2\n"
            "Назначение 3 из 4: сумма 6, разница +1\n1\t3\t3\n2\t2\t0\n3\t1\t3\n"
            "Назначение 4 из 4: сумма 7, разница +2\n1\t3\t3\n2\t1\t2\n3\t2\t2\n");
  // Asking for more gives all six, and no more.
  const RunResult all = Run("--best=10000", "4 1 3\n2 0 5\n3 2 2\n");
  // Three rows have 3! = 6 assignments, so the heading counts what was found and not what was
  // asked for. This also shows the spelling with "=" and that 10000 is still accepted.
  EXPECT_NE(all.out.find("Назначение 6 из 6: сумма 11, разница +6\n"), std::string::npos) << all.out;
}

TEST_F(SolveCli, BestAndRangesOfAnUnbalancedMatrixWithNamesAndAForbiddenCell) {
  // Five are asked for but only four exist, because column b is forbidden to row r2. Each of them
  // leaves one row out, and the list names it.
  const RunResult r = Run("--names --best 5 --ranges", "x a b\nr1 4 1\nr2 2 -\nr3 3 2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The ranges follow from those totals, 3, 4, 4 and 6. Either chosen number may grow by 4 - 3 = 1
  // before an assignment without it is as good. Row r1 takes column a only in the assignment of
  // total 6, so its 4 has to fall by 3; both cells of row r3 occur in one of total 4 and need a
  // fall of 1.
  EXPECT_EQ(r.out,
            "Результат: 3\n1\t2\t1\tr1\tb\n2\t1\t2\tr2\ta\nстрока 3 \"r3\": не назначена\n"
            "Назначение 1 из 4: сумма 3, разница 0\n1\t2\t1\tr1\tb\n2\t1\t2\tr2\ta\nстрока 3 \"r3\": не назначена\n"
            "Назначение 2 из 4: сумма 4, разница +1\n1\t2\t1\tr1\tb\n3\t1\t3\tr3\ta\nстрока 2 \"r2\": не назначена\n"
            "Назначение 3 из 4: сумма 4, разница +1\n2\t1\t2\tr2\ta\n3\t2\t2\tr3\tb\nстрока 1 \"r1\": не назначена\n"
            "Назначение 4 из 4: сумма 6, разница +3\n1\t1\t4\tr1\ta\n3\t2\t2\tr3\tb\nстрока 2 \"r2\": не назначена\n"
            "Устойчивость: на сколько может вырасти число выбранной ячейки, а назначение останется оптимальным\n"
            "1\t2\t1\t+1\tr1\tb\n2\t1\t2\t+1\tr2\ta\n"
            "Порог: на сколько должно уменьшиться число невыбранной ячейки, чтобы её взяло оптимальное назначение"
            " (* — выбранная, - — запрещённая, нет — её не берёт ни одно назначение)\n"
            "-3\t*\n*\t-\n-1\t-1\n");
}

TEST_F(SolveCli, JsonBestToleranceAndThresholdWhenMaximising) {
  // The six totals are 11, 9, 7, 6, 6 and 5, so the three best are listed from the largest down.
  const RunResult r = Run("--max --json --best 3 --ranges", "4 1 3\n2 0 5\n3 2 2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const nlohmann::json out = nlohmann::json::parse(r.out);
  EXPECT_EQ(out["best"], nlohmann::json::parse(R"([{"total":11,"columns":[1,3,2]},{"total":9,"columns":[2,3,1]},
                                                    {"total":7,"columns":[3,1,2]}])"));
  // Row 1's 4 may fall by 2 (then 9 ties); its 1 must rise by 2 before an optimum takes it.
  EXPECT_EQ(out["tolerance"], nlohmann::json::parse("[2,4,2]"));
  // A threshold is 11 less the best total that contains the cell. Row 2's 0 occurs only in the two
  // assignments of total 6, so it is 5. The chosen cells have no threshold and are null.
  EXPECT_EQ(out["threshold"], nlohmann::json::parse("[[null,2,4],[4,5,null],[2,null,5]]"));
  // A cell that every assignment takes may worsen without limit.
  const RunResult forced = Run("--json --ranges", "1 -\n- 2\n");
  const nlohmann::json only = nlohmann::json::parse(forced.out);
  // Both chosen cells are the only allowed ones in their rows, so there is no other assignment to
  // change to, and null stands for a tolerance without an end.
  EXPECT_EQ(only["tolerance"], nlohmann::json::parse("[null,null]"));
  // Here null has two reasons: the diagonal is chosen and the other cells are forbidden.
  EXPECT_EQ(only["threshold"], nlohmann::json::parse("[[null,null],[null,null]]"));
}

TEST_F(SolveCli, BestCountOutsideItsRangeIsRefused) {
  // The numbers 0 and 10001 lie just outside the accepted range. After "--best=" the value is
  // empty, and the next option must not be taken for it. The last entry shows that --best does not
  // go together with --generate.
  for (const char* args : {"--best 0", "--best 10001", "--best x", "--best", "--best= --ranges",
                           "--generate 3 --adjustments 1 --best 2"}) {
    // The matrix itself is good, so for the entries that solve one the refusal can only come from
    // the option.
    const RunResult r = Run(args, "1 2\n3 4\n");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_NE(r.err.find("hungarian-solve: "), std::string::npos) << args;
  }
}

TEST_F(SolveCli, ReportShowsTheSolutionsStability) {
  const fs::path report = dir_ / "report.html";
  const RunResult r = Run("--best 3 --report '" + report.string() + "'", "4 1 3\n2 0 5\n3 2 2\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string html = ReadFile(report);
  EXPECT_NE(html.find("<a href=\"#stability\">Устойчивость решения</a>"), std::string::npos);
  EXPECT_NE(html.find("<section id=\"stability\""), std::string::npos);
  // The totals here are 5, 6 and 6, so the third assignment is 1 above the best.
  EXPECT_NE(html.find("Назначение 3: сумма 6, разница +1"), std::string::npos);
  // The section must come before the closing tag of the body and not be added after the document's
  // end.
  EXPECT_LT(html.find("<section id=\"stability\""), html.find("</body>"));
}
