#include "MatrixFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>

#include "MatrixReader.h"

TOpenedMatrix OpenMatrixFile(const std::string& path, const std::string& name) {
  TOpenedMatrix result;
  if (!std::ifstream(path, std::ios::binary)) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = "Не удаётся прочитать файл «" + name + "»";
    return result;
  }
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
