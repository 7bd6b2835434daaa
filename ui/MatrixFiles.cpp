#include "MatrixFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Why the file at `path` cannot be read, in words; empty when it can be opened.
std::string UnreadableReason(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "такого файла нет";
    if (errno == EACCES) return "нет прав на доступ к его папке";
    return std::strerror(errno);
  }
  if (S_ISDIR(status.st_mode)) return "это папка, а не файл";
  if (access(path.c_str(), R_OK) != 0) return "нет прав на чтение";
  return {};
}

// The reader's message as the window puts it: the file, then the line and the column.
std::string WindowMessage(const EMatrixReadError& e, const std::string& name) {
  const std::string file = "Файл «" + name + "»";
  if (e.Line <= 0) return file + ": " + e.Detail;
  const std::string line = file + ", строка " + std::to_string(e.Line);
  return line + (e.Column > 0 ? ", " : ": ") + e.Detail;
}

}  // namespace

TOpenedMatrix OpenMatrixFile(const std::string& path, const std::string& name) {
  TOpenedMatrix result;
  if (const std::string why = UnreadableReason(path); !why.empty()) {
    result.Fault = TOpenedMatrix::Refused;
    result.Message = "Не удаётся прочитать файл «" + name + "»: " + why;
    return result;
  }
  if (IsPairsFile(path)) return OpenPairsFile(path, name);
  // The reader streams the file and stops at its first fault, or as soon as it is certain
  // to exceed order 200, so no file, however large, can exhaust memory.
  try {
    TReadMatrix matrix = ReadMatrixFile(path, name, TReadOptions{.KeepTexts = true, .TextCells = true});
    result.Order = matrix.Order;
    result.Texts = std::move(matrix.Texts);
  } catch (const EMatrixReadError& e) {
    result.Fault = e.OrderAboveRange ? TOpenedMatrix::OrderOutOfRange : TOpenedMatrix::Refused;
    result.Message = WindowMessage(e, name);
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

// The reader splits the whole text at its strongest separator (the tab, else ";", else
// ",", else runs of spaces) and skips blank lines. Rows of two cells or more are joined
// by the tab (or ";"), so they read back as written unless a cell holds that separator or
// a line end. A single cell stands alone on its line: it reads back as itself only when
// it is one run of characters without blanks or separators.
std::string UnsavableReason(const TCellBlock& rows, bool csv) {
  const std::size_t n = rows.size();
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& cell = rows[r][c];
      const std::string place =
          "в строке " + std::to_string(r + 1) + ", столбце " + std::to_string(c + 1) + " ";
      if (cell.size() > MaxCellBytes)
        return place + "больше " + std::to_string(MaxCellBytes) + " байт, а файл принимает не больше";
      if (cell.find_first_of("\t\r\n") != std::string::npos)
        return place + "стоит табуляция или перевод строки, а они разделяют ячейки файла";
      if (csv && cell.find(';') != std::string::npos)
        return place + "стоит «;», а в файле .csv она разделяет ячейки: сохраните матрицу в файл .txt";
      if (n == 1 && (cell.empty() || cell.find_first_of(" ;,") != std::string::npos))
        return cell.empty() ? "единственная ячейка пуста: сохранять нечего"
                            : "единственная ячейка содержит пробел, «;» или «,», и файл прочитался бы как "
                              "несколько ячеек";
    }
  }
  return {};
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
  QSaveFile file(QFile::decodeName(path.c_str()));
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (written) return {};
  const QFileInfo target(QFile::decodeName(path.c_str()));
  const std::string why = !target.absoluteDir().exists() ? "его папки нет"
                          : target.isDir()                ? "это папка"
                                                          : "нет прав на запись или нет места на диске";
  return "Не удаётся записать файл «" + name + "»: " + why;
}
