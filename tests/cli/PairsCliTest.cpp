// hungarian-solve --pairs run as a user would: small tables as the matrix they stand for
// (with every display), large ones over the pairs, both giving the same answer, the Hall
// set of an infeasible table with the labels, and the faults of the reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

class PairsCli : public TScratchFolderTest {
 protected:
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TRun Run(const std::string& args, const std::string& input) {
    std::ofstream(dir_ / "in.csv", std::ios::binary) << input;
    std::ostringstream command;
    command << "'" << HUNGARIAN_SOLVE_PATH << "' " << args << " '" << (dir_ / "in.csv").string() << "' >'"
            << (dir_ / "out").string() << "' 2>'" << (dir_ / "err").string() << "'";
    const int raw = std::system(command.str().c_str());
    return TRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(dir_ / "out"), Read(dir_ / "err")};
  }
};

const char* const kTable =
    "работник;работа;стоимость\n"
    "Иванов;Токарная;12\n"
    "Иванов;Фрезерная;15\n"
    "\"Кузнецов; \"\"мл.\"\"\";Токарная;9\n"
    "Петров;Сварка;7\n";

TEST_F(PairsCli, SmallTableWithLabels) {
  const TRun plain = Run("--pairs", kTable);
  EXPECT_EQ(plain.Status, 0) << plain.Err;
  EXPECT_EQ(plain.Out,
            "Результат: 31\n1\t2\t15\tИванов\tФрезерная\n2\t1\t9\tКузнецов; \"мл.\"\tТокарная\n3\t3\t7\tПетров\tСварка\n");
  const TRun json = Run("--pairs --json --max", kTable);
  ASSERT_EQ(json.Status, 0) << json.Err;
  const auto result = nlohmann::json::parse(json.Out);
  EXPECT_EQ(result["total"], 31);
  EXPECT_EQ(result["rowNames"], nlohmann::json({"Иванов", "Кузнецов; \"мл.\"", "Петров"}));
  EXPECT_EQ(result["columnNames"], nlohmann::json({"Токарная", "Фрезерная", "Сварка"}));
  // The trace shows the matrix the table stands for, "—" in the cells no pair lists (the
  // report draws them so too), its columns kept straight by characters, not bytes.
  for (const std::string method : {"", " --method classic"}) {
    const TRun trace = Run("--pairs --trace" + method, kTable);
    EXPECT_EQ(trace.Status, 0) << trace.Err;
    EXPECT_NE(trace.Out.find("Результат: 31"), std::string::npos);
    EXPECT_NE(trace.Out.find("\n    1  2  3\n1   0  0  —\n2   0  —  —\n3   —  —  0\n"), std::string::npos) << method << trace.Out;
    EXPECT_EQ(trace.Out.find(" -"), std::string::npos) << method << trace.Out;
  }
}

TEST_F(PairsCli, InfeasibleTableNamesTheRowsByLabel) {
  const TRun r = Run("--pairs --json", "a;x;1\nb;x;2\nc;y;3\nc;z;4\n");
  EXPECT_EQ(r.Status, 3);
  EXPECT_EQ(r.Out, "{\"infeasible\":{\"rows\":[1,2],\"columns\":[1]}}\n");
  EXPECT_NE(r.Err.find("строкам 1 \"a\", 2 \"b\" вместе разрешён только столбец 1 \"x\""), std::string::npos) << r.Err;
}

TEST_F(PairsCli, FaultsNameLineAndField) {
  const TRun repeated = Run("--pairs", "a;x;1\nb;y;2\na;x;3\n");
  EXPECT_EQ(repeated.Status, 2);
  EXPECT_NE(repeated.Err.find(":3: пара \"a\" — \"x\" повторяется: она уже есть в строке 1"), std::string::npos)
      << repeated.Err;
  const TRun names = Run("--pairs --names", "a;x;1\n");
  EXPECT_EQ(names.Status, 2);
}

// Beyond order 200 the pairs solver answers; its total is the matrix solver's on the same
// table (read as a matrix with "-" where no pair is listed).
TEST_F(PairsCli, LargeTableSolvedOverThePairs) {
  const int n = 260;
  std::ostringstream pairsText, matrixText;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const bool listed = (r * 7 + c * 13) % 5 == 0 || c == (r * 3) % n;
      const int entry = (r * 31 + c * 17) % 1000;
      if (listed) pairsText << "р" << r << ",с" << c << "," << entry << "\n";
      matrixText << (c ? " " : "");
      if (listed) matrixText << entry;
      else matrixText << "-";
    }
    matrixText << "\n";
  }
  const std::string pairs = pairsText.str(), matrix = matrixText.str();
  const TRun byPairs = Run("--pairs --json", pairs);
  ASSERT_EQ(byPairs.Status, 0) << byPairs.Err;
  const TRun byMatrix = Run("--json", matrix);
  ASSERT_EQ(byMatrix.Status, 0) << byMatrix.Err;
  EXPECT_EQ(nlohmann::json::parse(byPairs.Out)["total"], nlohmann::json::parse(byMatrix.Out)["total"]);
  const TRun trace = Run("--pairs --trace", pairs);
  EXPECT_EQ(trace.Status, 2);
  EXPECT_NE(trace.Err.find("--trace показывает таблицы пар размерности не больше 200"), std::string::npos) << trace.Err;
}

}  // namespace
