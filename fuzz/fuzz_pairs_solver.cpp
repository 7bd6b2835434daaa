// The pairs solver on tables built from the fuzzer's bytes, of any shape, both
// problem types: its answer proves itself (over the pairs and over the matrix they stand
// for) and has the total of the shortest-path solver on that matrix, or its Hall set
// shows that no assignment keeps to the pairs; another optimum it finds proves itself too.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "FuzzCheck.h"
#include "pairs.h"
#include "problem.h"
#include "shortest_paths.h"

namespace {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::int32_t Entry(ByteReader& in, int range) {
  switch (range) {
    case 0: return in.Byte() % 3;
    case 1: return static_cast<std::int32_t>(in.Byte()) - 128;
    case 2: return in.Byte() % 2 == 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    default: {
      std::uint32_t w = 0;
      for (int i = 0; i < 4; ++i) w = w << 8 | in.Byte();
      return static_cast<std::int32_t>(w);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const std::uint8_t shape = in.Byte();
  const std::uint8_t control = in.Byte();
  // Tables of up to 88 lines a side too, so that enough lines are left free after the
  // start for the phases that serve them all at once (past the input's end every byte
  // reads 0: cells listed, entries tied).
  const int scale = (control & 0x20) != 0 ? 8 : 1;
  const int rows = shape % 12 * scale;
  const int columns = (shape >> 4) % 12 * scale;
  const int range = control % 4;
  const int density = 1 + (control >> 2) % 8;  // a cell is listed unless a byte says otherwise
  TPairsProblem p;
  p.Type = (control & 0x80) != 0 ? TProblemType::Maximum : TProblemType::Minimum;
  p.Rows = rows;
  p.Columns = columns;
  if (rows > 0) p.Start.push_back(0);
  for (int r = 0; r < rows; ++r) {
    // Columns of a row in an order the input chooses: each listed cell's column comes
    // from a rotation.
    const int shift = in.Byte() % std::max(columns, 1);
    for (int k = 0; k < columns; ++k) {
      if (in.Byte() % 8 >= density) continue;
      p.Column.push_back((k + shift) % columns);
      p.Entry.push_back(Entry(in, range));
    }
    p.Start.push_back(static_cast<std::uint32_t>(p.Column.size()));
  }
  const TProblem dense = DenseOf(p);
  const TSolution solution = SolvePairs(p);
  const TSolution reference = TShortestPathSolver(dense).Solve();
  FUZZ_CHECK(solution.Feasible == reference.Feasible, "feasible %d, the matrix solver %d", solution.Feasible,
             reference.Feasible);
  if (solution.Feasible) {
    FUZZ_CHECK(CertifiesOptimum(p, solution), "the proof fails over the pairs");
    FUZZ_CHECK(CertifiesOptimum(dense, solution), "the proof fails over the matrix");
    FUZZ_CHECK(solution.Total == reference.Total, "total %lld, the matrix solver %lld",
               static_cast<long long>(solution.Total), static_cast<long long>(reference.Total));
    std::vector<int> other;
    if (FindAlternativeAssignment(p, solution, other)) {
      TSolution swapped = solution;
      swapped.ColumnOfRow = other;
      std::fill(swapped.RowOfColumn.begin(), swapped.RowOfColumn.end(), Unassigned);
      for (int r = 0; r < rows; ++r)
        if (other[static_cast<std::size_t>(r)] != Unassigned) swapped.RowOfColumn[static_cast<std::size_t>(other[static_cast<std::size_t>(r)])] = r;
      FUZZ_CHECK(other != solution.ColumnOfRow && CertifiesOptimum(p, swapped), "the other optimum fails");
    }
  } else {
    const THallSet& hall = solution.Hall;
    FUZZ_CHECK(hall.OfRows == (rows <= columns), "the Hall set's side");
    FUZZ_CHECK(hall.Partners.size() < hall.Lines.size(), "too many partners");
    std::set<int> allowed;
    for (const int line : hall.Lines)
      for (int other = 0; other < (hall.OfRows ? columns : rows); ++other)
        if (!(hall.OfRows ? dense.IsForbidden(line, other) : dense.IsForbidden(other, line))) allowed.insert(other);
    FUZZ_CHECK(std::vector<int>(allowed.begin(), allowed.end()) == hall.Partners, "the partners are not those allowed");
  }
  return 0;
}
