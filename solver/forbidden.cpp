// Forbidden cells: the load that keeps the optimum among the allowed assignments, and the
// reason read from the stars when there is none.
#include "forbidden.h"

#include <algorithm>

bool ForbiddenCell[MatrixSize][MatrixSize];
TValue ForbiddenEntry = 0;

// Let lo and hi be the least and greatest allowed entries, R = hi - lo (below 2^32, as
// the entries are 32-bit), N the order. Minimum: forbidden cells get F = hi + (N-1)R + 1.
// An assignment with k >= 1 forbidden cells costs at least kF + (N-k)lo, and one with
// k - 1 at most (k-1)F + (N-k+1)hi; the difference is F - hi - (N-k)R >= (k-1)R + 1 > 0.
// So each forbidden cell more costs more, whatever the rest: the optimum avoids them all
// when that can be done, and otherwise takes as few as possible. Maximum: the mirror
// image, F = lo - (N-1)R - 1, and each forbidden cell more gives less.
//
// Magnitudes: |F| < 2^31 + 199 * 2^32 < 2^40. After MaxToMin (m = hi unless every cell
// is forbidden) and the reduction every Value lies in 0..NR+1 < 2^40, against 2^33 from
// 32-bit entries alone; the solver's bounds (augmenting.cpp) hold for Values up to 2^41.
void LoadForbiddenCells(TProblemType type) {
  const int bound = MatrixBound;
  bool any = false;
  TValue lo = 0;
  TValue hi = 0;
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r) {
      if (ForbiddenCell[c][r]) continue;
      const TValue entry = CostMatrix[c][r];
      lo = any ? std::min(lo, entry) : entry;
      hi = any ? std::max(hi, entry) : entry;
      any = true;
    }
  const TValue spread = (hi - lo) * (bound - 2) + 1;  // (N-1)R + 1
  ForbiddenEntry = type == TProblemType::Minimum ? hi + spread : lo - spread;
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r)
      if (ForbiddenCell[c][r]) {
        WorkMatrix[c][r].Value = ForbiddenEntry;
        CostMatrix[c][r] = 0;
      }
}

bool UsesForbiddenCell() {
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark && ForbiddenCell[c][r]) return true;
  return false;
}

namespace {

// The stars, both ways: StarOf[0][r] is row r's column, StarOf[1][c] column c's row.
int StarOf[2][MatrixSize];
bool Seen[2][MatrixSize];
int Queue[MatrixSize];

bool IsAllowed(bool ofRows, int line, int partner) {
  return ofRows ? !ForbiddenCell[partner][line] : !ForbiddenCell[line][partner];
}

}  // namespace

// The allowed stars are a largest matching on the allowed cells (forbidden.h). Take a
// line s whose star is forbidden, and search from it: a line reaches every partner it is
// allowed, a partner reaches the line of its star. Every partner reached has its star on
// an allowed cell (otherwise the path to it would give a larger matching), so the partners
// reached and the lines other than s reached pair off by their stars: there is one line
// more than partners, and the partners are all the lines are allowed. A padding line is
// never reached: it is allowed every partner, s's own among them, which again would
// give a larger matching. Each line is taken once with one pass over its partners.
THallViolation FindHallViolation(int rows, int columns) {
  THallViolation result;
  result.OfRows = rows <= columns;
  const bool ofRows = result.OfRows;
  const int bound = MatrixBound;
  for (int i = 0; i < bound; ++i) {
    StarOf[0][i] = StarOf[1][i] = 0;
    Seen[0][i] = Seen[1][i] = false;
  }
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) {
        StarOf[0][r] = c;
        StarOf[1][c] = r;
      }
  // Lines are rows when ofRows: a line's star partner is StarOf[0][line], a partner's
  // star line StarOf[1][partner]; the other way round otherwise.
  const int* partnerOfLine = StarOf[ofRows ? 0 : 1];
  const int* lineOfPartner = StarOf[ofRows ? 1 : 0];
  const int lineCount = ofRows ? rows : columns;
  int start = 0;
  for (int line = 1; line <= lineCount && start == 0; ++line)
    if (partnerOfLine[line] != 0 && !IsAllowed(ofRows, line, partnerOfLine[line])) start = line;
  if (start == 0) return result;

  bool* seenLine = Seen[0];
  bool* seenPartner = Seen[1];
  int head = 0;
  int tail = 0;
  Queue[tail++] = start;
  seenLine[start] = true;
  while (head < tail) {
    const int line = Queue[head++];
    for (int partner = 1; partner < bound; ++partner) {
      if (seenPartner[partner] || !IsAllowed(ofRows, line, partner)) continue;
      seenPartner[partner] = true;
      const int next = lineOfPartner[partner];
      if (next != 0 && !seenLine[next]) {
        seenLine[next] = true;
        Queue[tail++] = next;
      }
    }
  }
  for (int i = 1; i < bound; ++i) {
    if (seenLine[i]) result.Lines.push_back(i);
    if (seenPartner[i]) result.Partners.push_back(i);
  }
  return result;
}
