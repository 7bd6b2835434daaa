// One whole calculation on the window's matrices: a loop object over WorkMatrix, the total.
#include <string>

#include "internal.h"
#include "method.h"

TTableauView WindowTableau() {
  return TTableauView{&WorkMatrix[0][0], MatrixSize, MatrixBound - 1};
}

std::int64_t Calculate(TProblemType type, TCalculationObserver* observer) {
  if (MatrixBound < 1 || MatrixBound > MatrixSize) return 0;
  solver_detail::TWindowLoop loop(WindowTableau());
  const solver_detail::TStars& stars = loop.Run(type, observer);
  if (observer != nullptr) observer->Completed(loop.Iterations());
  // The entered numbers at the stars, one per column.
  std::int64_t total = 0;
  for (int c = 1; c < MatrixBound; ++c) total += CostMatrix[c][stars.StarRowOfColumn[c]];
  return total;
}

std::string ResultText(int column, int row) {
  const TCell& cell = WorkMatrix[column][row];
  return cell.Mark == StarMark ? std::string(1, StarMark) : std::to_string(cell.Value);
}
