// The matrix reader alone on a file, as hungarian-solve reads it (rows and columns up to
// MaxProblemOrder, forbidden cells, no texts kept): the best of RUNS readings and the
// megabytes of text read per second, by the clock and by the processor time (which other
// work on a shared machine does not inflate). scripts/read-bench makes a large file and runs it
// under /usr/bin/time for the peak memory.
//   read_bench FILE [RUNS]
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MatrixReader.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: read_bench FILE [RUNS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
  const TReadOptions options{.Unbalanced = true, .Forbidden = true, .MaxRows = MaxProblemOrder,
                             .MaxColumns = MaxProblemOrder};
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  if (error) {
    std::fprintf(stderr, "read_bench: %s: %s\n", path.c_str(), error.message().c_str());
    return 2;
  }
  double best = 1e300;
  double bestProcessor = 1e300;
  int rows = 0;
  int columns = 0;
  long long checksum = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    try {
      const TReadMatrix m = ReadMatrixFile(path, path, options);
      rows = m.RowCount;
      columns = m.ColumnCount;
      checksum = 0;
      for (const std::int32_t cell : m.Cells) checksum += cell;
    } catch (const EMatrixReadError& e) {
      std::fprintf(stderr, "read_bench: %s\n", e.what());
      return 2;
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bestProcessor = std::min(bestProcessor, static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC);
  }
  std::printf("%s: %.1f MB, %d x %d, sum %lld: best of %d %.3f s, %.0f MB/s; processor time %.3f s, %.0f MB/s\n",
              path.c_str(), bytes / 1e6, rows, columns, checksum, runs, best, bytes / 1e6 / best, bestProcessor,
              bytes / 1e6 / bestProcessor);
  return 0;
}
