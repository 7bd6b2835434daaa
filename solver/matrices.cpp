#include "matrices.h"

// Zero-filled at program start: every Value 0, every Mark the character 0 (which counts
// as blank), MatrixBound 0 until the window sets the order.
TCell WorkMatrix[MatrixSize][MatrixSize];
std::int32_t CostMatrix[MatrixSize][MatrixSize];
int MatrixBound;
