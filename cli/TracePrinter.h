// Prints each step of one calculation as a student would write it down: the matrix
// after every stage with its marks, the adjustment amounts, and where the method stalled.
#pragma once

#include <ostream>

#include "method.h"

class TTracePrinter : public TCalculationObserver {
 public:
  TTracePrinter(std::ostream& out, TProblemType type) : out_(out), type_(type) {}

  void Prepared() override;
  void ZerosAssigned(int iteration) override;
  void MatrixAdjusted(int iteration, TValue amount) override;
  void AdjustmentsRepeated(int iteration, std::int64_t count, TValue amount) override;
  void StallResolved(TStall kind, int iteration) override;
  void Completed(int iterations) override;

 private:
  std::ostream& out_;
  TProblemType type_;
};

// WorkMatrix's N x N area as a table: each number followed by its mark ("*" starred,
// "|" crossed; shown on zeros only), the header row holding the column numbers with the column marks ("+"),
// the first column the row numbers with the row marks. Each line ends with "\n".
void PrintWorkMatrix(std::ostream& out);
