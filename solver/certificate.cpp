// The optimality certificate and the uniqueness test of a finished calculation.
#include "certificate.h"

#include "forbidden.h"

namespace {

// The number the calculation started from at column c, row r: what was loaded into
// WorkMatrix before the preparation. The potentials are defined against it, so a cell
// loaded with anything other than its CostMatrix entry is accounted for here alone.
TValue LoadedEntry(int c, int r) { return ForbiddenCell[c][r] ? ForbiddenEntry : CostMatrix[c][r]; }

// The sum Row[r] + Column[c] that the final tableau fixes for column c, row r.
TValue PotentialSum(TProblemType type, int c, int r) {
  const TValue entry = LoadedEntry(c, r);
  const TValue reduced = WorkMatrix[c][r].Value;
  return type == TProblemType::Minimum ? entry - reduced : entry + reduced;
}

// Fixed-size bookkeeping of the cycle search, kept for the program's life like the
// matrices themselves.
int StarColumnOfRow[MatrixSize];
int StarRowOfColumn[MatrixSize];
int NextColumn[MatrixSize];   // the next column whose zero the search tries from a row
int TakenColumn[MatrixSize];  // the zero a row on the path left by
int PathPosition[MatrixSize];
int Path[MatrixSize];
enum TVisit : char { Unseen, OnPath, NoCycle };
TVisit Visit[MatrixSize];

void ReadStars(int bound) {
  for (int i = 0; i < bound; ++i) StarColumnOfRow[i] = StarRowOfColumn[i] = 0;
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) {
        StarColumnOfRow[r] = c;
        StarRowOfColumn[c] = r;
      }
}

// The next zero of row r off its star, in a column that holds a star, from NextColumn[r]
// on; 0 when there is none. (After Calculate every column holds one; the test keeps the
// search within the stars whatever the marks.)
int NextZero(int r, int bound) {
  for (int& c = NextColumn[r]; c < bound; ++c)
    if (c != StarColumnOfRow[r] && StarRowOfColumn[c] != 0 && WorkMatrix[c][r].Value == 0) return c++;
  return 0;
}

}  // namespace

void ComputePotentials(TProblemType type, TPotentials& potentials) {
  const int bound = MatrixBound;
  if (bound < 2) return;
  // Every sum is Row[r] + Column[c]: take Row[1] = 0, read the columns off row 1 and the
  // rows off column 1, then move the constant that puts the least (Minimum) or greatest
  // (Maximum) column potential at 0.
  const TValue corner = PotentialSum(type, 1, 1);
  TValue shift = corner;
  for (int c = 1; c < bound; ++c) {
    potentials.Column[c] = PotentialSum(type, c, 1);
    const TValue v = potentials.Column[c];
    if (type == TProblemType::Minimum ? v < shift : v > shift) shift = v;
  }
  for (int c = 1; c < bound; ++c) potentials.Column[c] -= shift;
  for (int r = 1; r < bound; ++r) potentials.Row[r] = PotentialSum(type, 1, r) - corner + shift;
}

// The optimal assignments are the perfect assignments on the zeros. Another one besides
// the stars exists exactly when the directed graph on the rows, with an edge from row r
// to the star row of column c for every zero (c, r) off r's star, has a cycle: giving
// every row of the cycle the column of its edge exchanges the stars along it. A depth-first
// search finds a cycle when an edge reaches a row still on its path. Every row's
// NextColumn only moves forward and every row leaves the path once, so the search takes
// O(N^2) steps in all.
bool FindAlternativeAssignment(int (&columnOfRow)[MatrixSize]) {
  const int bound = MatrixBound;
  ReadStars(bound);
  for (int r = 1; r < bound; ++r) {
    Visit[r] = Unseen;
    NextColumn[r] = 1;
  }
  for (int start = 1; start < bound; ++start) {
    if (Visit[start] != Unseen) continue;
    int length = 0;
    Path[length] = start;
    PathPosition[start] = length++;
    Visit[start] = OnPath;
    while (length > 0) {
      const int r = Path[length - 1];
      const int c = NextZero(r, bound);
      if (c == 0) {
        Visit[r] = NoCycle;  // every row it reaches was searched to the end
        --length;
        continue;
      }
      TakenColumn[r] = c;
      const int next = StarRowOfColumn[c];
      if (Visit[next] == OnPath) {
        for (int row = 1; row < bound; ++row) columnOfRow[row] = StarColumnOfRow[row];
        for (int i = PathPosition[next]; i < length; ++i) columnOfRow[Path[i]] = TakenColumn[Path[i]];
        return true;
      }
      if (Visit[next] == Unseen) {
        Path[length] = next;
        PathPosition[next] = length++;
        Visit[next] = OnPath;
      }
    }
  }
  return false;
}
