// Feeding a stream reader its input a piece at a time, from a std::istream or from a file
// by its path, for both readers of this folder (the matrix reader and the pairs reader):
// each takes Feed(std::string_view) and, where it can make room ahead, ExpectBytes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "CliText.h"
#include "MatrixReader.h"

// Pieces large enough that the work per piece does not count, small enough to stay in
// the processor's cache.
inline constexpr std::size_t FeedPieceBytes = 1 << 16;

// Feeds all of `in` to `reader`; a stream that fails to read is reported as `file`'s.
template <class TReader>
void FeedPieces(TReader& reader, std::istream& in, const std::string& file) {
  std::string buffer(FeedPieceBytes, '\0');
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  if (in.bad()) throw EMatrixReadError(file, 0, "", "не удаётся прочитать");
}

// Feeds the file at `path` to `reader`, named `file` in messages; `expect(bytes)` learns a
// regular file's size before the first piece. A file that cannot be opened or read gets
// the system's reason.
template <class TReader, class TExpect>
void FeedFilePieces(TReader& reader, const std::string& path, const std::string& file, TExpect expect) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(errno)));
  struct stat status {};
  if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode)) expect(static_cast<std::uint64_t>(status.st_size));
  std::string buffer(FeedPieceBytes, '\0');
  std::size_t got = 0;
  try {
    while ((got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0) reader.Feed(std::string_view(buffer.data(), got));
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  const bool failed = std::ferror(stream) != 0;
  const int readErrno = errno;
  std::fclose(stream);
  if (failed) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(readErrno)));
}
