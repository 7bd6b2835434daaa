#include "TracePrinter.h"

#include <algorithm>
#include <string>

#include "CliText.h"
#include "SysUtils.h"

namespace {

char Shown(char mark) { return mark == 0 || mark == BlankMark ? ' ' : mark; }

void PadLeft(std::string& line, const std::string& text, std::size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

void EndLine(std::ostream& out, std::string& line) {
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
  line.clear();
}

int CountStars() {
  int stars = 0;
  for (int c = 1; c < MatrixBound; ++c) {
    for (int r = 1; r < MatrixBound; ++r) stars += WorkMatrix[c][r].Mark == StarMark ? 1 : 0;
  }
  return stars;
}

}  // namespace

void PrintWorkMatrix(std::ostream& out) {
  const int n = MatrixBound - 1;
  if (n < 1) return;
  std::size_t width = IntToStr(n).size();
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n; ++r) width = std::max(width, IntToStr(WorkMatrix[c][r].Value).size());
  }
  const std::size_t labelWidth = IntToStr(n).size();

  std::string line(labelWidth + 2, ' ');
  for (int c = 1; c <= n; ++c) {
    line += ' ';
    PadLeft(line, IntToStr(c), width);
    line += Shown(WorkMatrix[c][0].Mark);
  }
  EndLine(out, line);
  for (int r = 1; r <= n; ++r) {
    PadLeft(line, IntToStr(r), labelWidth);
    line += Shown(WorkMatrix[0][r].Mark);
    line += ' ';
    for (int c = 1; c <= n; ++c) {
      line += ' ';
      const TCell& cell = WorkMatrix[c][r];
      PadLeft(line, IntToStr(cell.Value), width);
      // Right after an adjustment a crossed zero may have grown to a positive number; its
      // old mark no longer means anything, so marks show on zeros only.
      line += cell.Value == 0 ? Shown(cell.Mark) : ' ';
    }
    EndLine(out, line);
  }
}

void TTracePrinter::Prepared() {
  out_ << "Обозначения: * — назначенный ноль, | — зачёркнутый ноль, "
          "+ у номера — отмеченная строка или столбец.\n\n";
  if (type_ == TProblemType::Maximum) {
    out_ << "Задача на максимум: каждое число заменено разностью наибольшего числа матрицы и его "
            "самого.\n";
  }
  out_ << "Приведение: из каждой строки вычтено её наименьшее число, затем из каждого столбца — "
          "его наименьшее.\n";
  PrintWorkMatrix(out_);
  out_ << '\n';
}

void TTracePrinter::ZerosAssigned(int iteration) {
  out_ << "Итерация " << iteration
       << ": одиночные нули строк и столбцов отмечены *, соперничающие с ними зачёркнуты |; "
          "назначено "
       << CountStars() << " из " << MatrixBound - 1 << ".\n";
  PrintWorkMatrix(out_);
  out_ << '\n';
}

void TTracePrinter::MatrixAdjusted(int iteration, TValue amount) {
  out_ << "Итерация " << iteration
       << ": отмечены + первая строка без *, столбцы её зачёркнутых нулей и строки * в этих "
          "столбцах.\n"
       << "Сдвиг на " << IntToStr(amount)
       << ": вычтено из отмеченных строк вне отмеченных столбцов, прибавлено на пересечениях "
          "неотмеченных строк с отмеченными столбцами.\n";
  PrintWorkMatrix(out_);
  out_ << '\n';
}

void TTracePrinter::AdjustmentsRepeated(int iteration, std::int64_t count, TValue amount) {
  out_ << "Итерация " << iteration << ": те же строки и столбцы отмечались бы снова, сдвиг на "
       << IntToStr(amount) << " повторён сразу ещё "
       << CountOf(static_cast<std::uint64_t>(count), "раз", "раза", "раз") << ".\n";
  PrintWorkMatrix(out_);
  out_ << '\n';
}

void TTracePrinter::StallResolved(TStall kind, int iteration) {
  out_ << "Итерация " << iteration << ": застой — ";
  switch (kind) {
    case TStall::CompetingZeros:
      out_ << "свободные нули остались, но ни в одной строке и ни в одном столбце нет "
              "единственного свободного нуля.\n";
      break;
    case TStall::ZeroAmount:
      out_ << "сдвиг оказался бы равен 0: отмеченная строка содержит зачёркнутый ноль в "
              "неотмеченном столбце, и матрица не изменилась бы.\n";
      break;
    case TStall::AdjustmentLimit:
      out_ << "после " << IntToStr(MaxAdjustments(MatrixBound - 1))
           << " сдвигов назначение всё ещё неполное: сдвиги продолжали бы менять матрицу, но "
              "слишком медленно.\n";
      break;
  }
  out_ << "Застой разрешён: к уже назначенным нулям по очереди добавлены недостающие "
          "назначения по кратчайшим увеличивающим путям (чередование * и нулей без *), а матрица "
          "сдвинута так, что все числа остались неотрицательными и каждая * стоит на нуле.\n\n";
}

void TTracePrinter::Completed(int iterations) {
  out_ << "Готово, итераций: " << iterations << ". Назначено " << CountStars()
       << ": по одному * в каждой строке и каждом столбце.\n";
  PrintWorkMatrix(out_);
  out_ << '\n';
}
