// One whole calculation: preparation, the calculation loop, the total.
#include <string>

#include "internal.h"
#include "method.h"

std::int64_t Calculate(TProblemType type, TCalculationObserver* observer) {
  if (MatrixBound < 1 || MatrixBound > MatrixSize) return 0;
  const solver_detail::TLoopResult result = solver_detail::RunCalculation(type, observer);
  if (observer != nullptr) observer->Completed(result.Iterations);
  // The entered numbers at the stars, one per column.
  std::int64_t total = 0;
  for (int c = 1; c < MatrixBound; ++c) total += CostMatrix[c][result.Stars->StarRowOfColumn[c]];
  return total;
}

std::string ResultText(int column, int row) {
  const TCell& cell = WorkMatrix[column][row];
  return cell.Mark == StarMark ? std::string(1, StarMark) : std::to_string(cell.Value);
}
