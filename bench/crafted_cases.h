// Crafted matrices that make the calculation loop slow, kept in bench/cases/ as rows of
// cells split by spaces (hungarian-solve reads them as they stand), and their embedding
// into larger orders beside a chain of zeros. bench/scipy_reference.py builds the same.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "matrices.h"

namespace bench {

// A square matrix, row by row: the cell at row r, column c (both from 0) is
// Cells[r * Order + c].
struct TSquare {
  int Order = 0;
  std::vector<std::int32_t> Cells;
  std::int32_t& At(int row, int column) { return Cells[static_cast<std::size_t>(row * Order + column)]; }
  std::int32_t At(int row, int column) const { return Cells[static_cast<std::size_t>(row * Order + column)]; }
};

// The orders the crafted cases are embedded into by the benchmark.
inline constexpr std::array<int, 3> EmbeddingOrders{20, 73, 200};
inline constexpr std::int32_t Int32Max = 2147483647;

// The matrix in `path`: non-empty lines of integers split by spaces. An empty matrix when
// the file is not square or holds anything else.
inline TSquare ReadRows(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::int32_t> cells;
  int rows = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cellsOfLine(line);
    long long value = 0;
    int count = 0;
    while (cellsOfLine >> value) {
      cells.push_back(static_cast<std::int32_t>(value));
      ++count;
    }
    if (!cellsOfLine.eof()) return {};
    if (count > 0) ++rows;
  }
  if (rows == 0 || rows > MaxOrder || cells.size() != static_cast<std::size_t>(rows * rows)) return {};
  return {rows, std::move(cells)};
}

inline void WriteRows(const TSquare& matrix, const std::filesystem::path& path) {
  std::ofstream out(path);
  for (int r = 0; r < matrix.Order; ++r)
    for (int c = 0; c < matrix.Order; ++c) out << matrix.At(r, c) << (c + 1 < matrix.Order ? ' ' : '\n');
}

// The corner in the top-left of an order x order matrix whose other rows and columns form
// a chain of zeros: chain row i (1..n, n = order - k) holds zeros in chain columns n - i
// and n - i + 1, every other cell outside the corner is 2147483647. Row n alone holds one
// zero; the row pass stars it and the column pass stars column n, the other end, but each
// star frees a line that the pass has already gone by, so each pass of the single-zero
// rule resolves one link from each end: some n / 2 passes, and again after every
// adjustment, since the marks are cleared.
inline TSquare Embed(const TSquare& corner, int order) {
  const int k = corner.Order;
  const int n = order - k;
  TSquare out{order, std::vector<std::int32_t>(static_cast<std::size_t>(order * order), Int32Max)};
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) out.At(r, c) = corner.At(r, c);
  for (int i = 1; i <= n; ++i)
    for (const int j : {n - i, n - i + 1})
      if (j >= 1) out.At(k + i - 1, k + j - 1) = 0;
  return out;
}

// Into CostMatrix's layout ([column][row], from 1).
inline void ToCosts(const TSquare& matrix, std::int32_t (&costs)[MatrixSize][MatrixSize]) {
  for (int r = 0; r < matrix.Order; ++r)
    for (int c = 0; c < matrix.Order; ++c) costs[c + 1][r + 1] = matrix.At(r, c);
}

struct TCase {
  std::string Name;
  TSquare Matrix;
};

// The cases of `folder` (files *.txt, by name), each as it stands and embedded into the
// larger EmbeddingOrders: "crafted <stem>" and "crafted <stem> in <order>".
inline std::vector<TCase> CraftedCases(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<TCase> cases;
  for (const auto& file : files) {
    const TSquare corner = ReadRows(file);
    if (corner.Order == 0) continue;
    const std::string name = "crafted " + file.stem().string();
    cases.push_back({name, corner});
    for (const int order : EmbeddingOrders)
      if (order > corner.Order) cases.push_back({name + " in " + std::to_string(order), Embed(corner, order)});
  }
  return cases;
}

}  // namespace bench
