// The reader's entry points: a text, a stream, a file, each fed to the stream reader a
// piece at a time.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

#include "CliText.h"
#include "MatrixReader.h"
#include "PieceFeed.h"

TReadMatrix ReadMatrix(std::string_view text, const std::string& file, const TReadOptions& options) {
  TMatrixStreamReader reader(file, options);
  reader.ExpectBytes(text.size());
  reader.Feed(text);
  return reader.Finish();
}

TReadMatrix ReadMatrix(std::istream& in, const std::string& file, const TReadOptions& options) {
  TMatrixStreamReader reader(file, options);
  // Standard input redirected from a file has a size to make room by.
  struct stat status {};
  if (&in == &std::cin && fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode))
    reader.ExpectBytes(static_cast<std::uint64_t>(status.st_size));
  FeedPieces(reader, in, file);
  return reader.Finish();
}

TReadMatrix ReadMatrixFile(const std::string& path, const std::string& file, const TReadOptions& options) {
  TMatrixStreamReader reader(file, options);
  FeedFilePieces(reader, path, file, [&reader](std::uint64_t bytes) { reader.ExpectBytes(bytes); });
  return reader.Finish();
}
