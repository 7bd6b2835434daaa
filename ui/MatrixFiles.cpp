#include "MatrixFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>

#include "MatrixReader.h"
#include "PairsReader.h"

namespace {

bool EndsWithNoCase(std::string_view path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  std::string tail(path.substr(path.size() - ending.size()));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return tail == ending;
}

// A table of pairs: named ".pairs", or of that form by its first lines (LooksLikePairs).
bool IsPairsFile(const std::string& path) {
  if (EndsWithNoCase(path, ".pairs")) return true;
  std::ifstream in(path, std::ios::binary);
  std::string head(1 << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return LooksLikePairs(head);
}

// The matrix a table of pairs stands for, within the window's order: the listed cells
// hold their numbers, every other cell stays empty.
TOpenedMatrix OpenPairsFile(const std::string& path, const std::string& name) {
  TOpenedMatrix result;
  try {
    const TPairsLimits limits{.MaxRows = MaxOrder, .MaxColumns = MaxOrder,
                              .MaxPairs = static_cast<std::size_t>(MaxOrder) * MaxOrder};
    const TReadMatrix matrix = MatrixOfPairs(ReadPairsFile(path, name, limits), true);
    result.Order = matrix.Order;
    result.Texts.assign(static_cast<std::size_t>(matrix.Order) * static_cast<std::size_t>(matrix.Order), std::string());
    for (int r = 0; r < matrix.RowCount; ++r)
      for (int c = 0; c < matrix.ColumnCount; ++c)
        result.Texts[static_cast<std::size_t>(r * matrix.Order + c)] = matrix.Texts[matrix.Index(r, c)];
  } catch (const EMatrixReadError& e) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = e.OrderAboveRange
                         ? "В файле «" + name + "» таблица пар больше чем на " + std::to_string(MaxOrder) +
                               " строк или столбцов: такие таблицы решает hungarian-solve --pairs"
                         : std::string(e.what());
  }
  return result;
}

}  // namespace

TOpenedMatrix OpenMatrixFile(const std::string& path, const std::string& name) {
  TOpenedMatrix result;
  if (!std::ifstream(path, std::ios::binary)) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = "Не удаётся прочитать файл «" + name + "»";
    return result;
  }
  if (IsPairsFile(path)) return OpenPairsFile(path, name);
  // The reader streams the file and stops at its first fault, or as soon as it is certain
  // to exceed order 200, so no file, however large, can exhaust memory.
  try {
    TReadMatrix matrix = ReadMatrixFile(path, name, TReadOptions{.KeepTexts = true});
    result.Order = matrix.Order;
    result.Texts = std::move(matrix.Texts);
  } catch (const EMatrixReadError& e) {
    result.Fault = e.OrderAboveRange ? TOpenedMatrix::OrderOutOfRange : TOpenedMatrix::Refused;
    result.Message = e.what();
  }
  return result;
}

bool IsCsvName(std::string_view path) {
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return tail == ".csv";
}

std::string SaveMatrixFile(const std::string& path, const std::string& name,
                           const TCellBlock& rows) {
  const char separator = IsCsvName(path) ? ';' : '\t';
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += separator;
      text += row[c];
    }
    text += '\n';
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (file) file.close();
  if (!file) return "Не удаётся записать файл «" + name + "»";
  return {};
}
