// One whole calculation: preparation, the calculation loop, the total.
#include <limits>
#include <string>

#include "internal.h"
#include "method.h"

namespace {

using namespace solver_detail;

// The stars as WorkMatrix's marks hold them.
TStars Stars;

void ReadStars() {
  const int bound = MatrixBound;
  for (int i = 0; i < bound; ++i) {
    Stars.StarRowOfColumn[i] = 0;
    Stars.StarColumnOfRow[i] = 0;
  }
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) {
        Stars.StarRowOfColumn[c] = r;
        Stars.StarColumnOfRow[r] = c;
      }
}

// Whether the adjustment about to run turns a zero into a positive Value: a zero in an
// unmarked row of a marked column.
bool AdjustmentRemovesZero() {
  const int bound = MatrixBound;
  for (int c = 1; c < bound; ++c) {
    if (WorkMatrix[c][0].Mark != LineMark) continue;
    for (int r = 1; r < bound; ++r)
      if (WorkMatrix[0][r].Mark != LineMark && WorkMatrix[c][r].Value == 0) return true;
  }
  return false;
}

// The calculation loop, running the routines one call after the other on WorkMatrix, so
// that every hook sees the marks exactly as they stand. Returns the number of iterations.
int RunRoutineLoop(TCalculationObserver& observer) {
  const int limit = MaxAdjustments(MatrixBound - 1);
  int adjustments = 0;  // a run of repeats taken at once counts as one
  int iteration = 0;
  for (;;) {
    ++iteration;
    // A call that stars nothing changes no mark, so repeating it would change nothing.
    bool competing = false;
    while (HasFreeZero() == 1)
      if (AssignSingleZerosCounted() == 0) {
        competing = true;
        break;
      }
    observer.ZerosAssigned(iteration);
    if (competing) {
      ReadStars();
      FinishByShortestPaths(Stars, &observer);
      observer.StallResolved(TStall::CompetingZeros, iteration);
      return iteration;
    }
    if (IsAssignmentComplete() == 1) return iteration;
    if (adjustments >= limit) {
      // Every adjustment lowers the sum of the Values by N times its amount, so the loop
      // would end by itself, but with an amount of a few units against Values near 2^32
      // only after some 10^8 iterations. The limit bounds the loop to `limit` + 1
      // passes. The state here is what a stall leaves: no free zero, stars on zeros, one
      // per line at most, every Value 0 or more; so the shortest-path finish applies as
      // it stands and adds at most N searches of O(N^2) each, O(N^3) in all.
      ReadStars();
      FinishByShortestPaths(Stars, &observer);
      observer.StallResolved(TStall::AdjustmentLimit, iteration);
      return iteration;
    }

    MarkLines();
    const TValue amount = AdjustmentAmount();
    if (amount == 0) {
      // No Value would change: the next iteration would repeat this one exactly.
      observer.MatrixAdjusted(iteration, amount);
      ReadStars();
      FinishByShortestPaths(Stars, &observer);
      observer.StallResolved(TStall::ZeroAmount, iteration);
      return iteration;
    }
    const bool removesZero = AdjustmentRemovesZero();
    ShiftMarkedLines(amount);
    ++adjustments;
    observer.MatrixAdjusted(iteration, amount);
    if (amount == AdjustmentCap && !removesZero) {
      // A capped adjustment that created and removed no zero leaves the zeros where they
      // were, so the next iteration stars, crosses and marks exactly the same cells and
      // adjusts by the cap again, as long as the least shifted Value is at least the cap.
      // Those adjustments are applied at once.
      const std::int64_t repeats = LeastShiftedValue(std::numeric_limits<TValue>::max()) / AdjustmentCap;
      if (repeats > 0) {
        ShiftMarkedLines(AdjustmentCap * repeats);
        iteration += static_cast<int>(repeats);
        ++adjustments;
        observer.AdjustmentsRepeated(iteration, repeats, AdjustmentCap);
      }
    }
    ClearMarks();
  }
}

}  // namespace

std::int64_t Calculate(TProblemType type, TCalculationObserver* observer) {
  if (MatrixBound < 1 || MatrixBound > MatrixSize) return 0;
  if (type == TProblemType::Maximum) MaxToMin();
  ReduceMatrix();
  const TStars* stars = &Stars;
  if (observer == nullptr) {
    stars = &RunLoopOnZeroSets();
  } else {
    ClearMarks();
    observer->Prepared();
    const int iterations = RunRoutineLoop(*observer);
    ReadStars();
    observer->Completed(iterations);
  }
  // The entered numbers at the stars, one per column.
  std::int64_t total = 0;
  for (int c = 1; c < MatrixBound; ++c) total += CostMatrix[c][stars->StarRowOfColumn[c]];
  return total;
}

std::string ResultText(int column, int row) {
  const TCell& cell = WorkMatrix[column][row];
  return cell.Mark == StarMark ? std::string(1, StarMark) : std::to_string(cell.Value);
}
