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

namespace {

// Pieces large enough that the work per piece does not count, small enough to stay in
// the processor's cache.
constexpr std::size_t kPieceBytes = 1 << 16;

}  // namespace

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
  std::string buffer(kPieceBytes, '\0');
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  if (in.bad()) throw EMatrixReadError(file, 0, "", "не удаётся прочитать");
  return reader.Finish();
}

TReadMatrix ReadMatrixFile(const std::string& path, const std::string& file, const TReadOptions& options) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(errno)));
  TMatrixStreamReader reader(file, options);
  struct stat status {};
  if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode))
    reader.ExpectBytes(static_cast<std::uint64_t>(status.st_size));
  std::string buffer(kPieceBytes, '\0');
  std::size_t got = 0;
  try {
    while ((got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0)
      reader.Feed(std::string_view(buffer.data(), got));
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  const bool failed = std::ferror(stream) != 0;
  const int readErrno = errno;
  std::fclose(stream);
  if (failed) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(readErrno)));
  return reader.Finish();
}
