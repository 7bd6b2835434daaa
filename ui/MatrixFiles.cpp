#include "MatrixFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

#include "MatrixReader.h"
#include "SysUtils.h"
#include "matrices.h"

namespace {

// A matrix of order 200 with the longest cells (eleven characters) takes under half a
// megabyte; a file far larger is no matrix the window can hold, and is not read.
constexpr std::streamoff kLargestFile = 4 * 1024 * 1024;

bool IsBlankRow(const std::vector<std::string>& cells) {
  return cells.empty() ||
         (cells.size() == 1 && cells[0].find_first_not_of(' ') == std::string::npos);
}

// Whether a text the reader refused declares an order above what the window holds: a
// first row of more than MaxOrder cells, or an OR-Library order above it (a first row of
// one cell with more rows after it). The window answers those with its range message.
bool DeclaresOrderAboveRange(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const TCellBlock block = SplitCellBlock(text);
  auto row = std::find_if_not(block.begin(), block.end(), IsBlankRow);
  if (row == block.end()) return false;
  if (row->size() > static_cast<std::size_t>(MaxOrder)) return true;
  if (row->size() != 1 || std::find_if_not(row + 1, block.end(), IsBlankRow) == block.end())
    return false;
  try {
    return StrToInt((*row)[0]) > MaxOrder;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

TOpenedMatrix OpenMatrixFile(const std::string& path, const std::string& name) {
  TOpenedMatrix result;
  std::ifstream file(path, std::ios::binary);
  if (file) file.seekg(0, std::ios::end);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (!file || size < 0) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = "Не удаётся прочитать файл «" + name + "»";
    return result;
  }
  if (size > kLargestFile) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = "Файл «" + name + "» слишком велик для матрицы порядка до 200";
    return result;
  }
  file.seekg(0);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!file.read(text.data(), size)) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = "Не удаётся прочитать файл «" + name + "»";
    return result;
  }
  try {
    TReadMatrix matrix = ReadMatrix(text, name);
    result.Order = matrix.Order;
    result.Texts = std::move(matrix.Texts);
  } catch (const EMatrixReadError& e) {
    result.Fault = DeclaresOrderAboveRange(text) ? TOpenedMatrix::OrderOutOfRange
                                                 : TOpenedMatrix::Refused;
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
