// A document as it comes off the printer: headless Chromium prints the HTML to PDF, and
// pdftotext reads it back page by page. For the tests that hold the report and the
// exercise sheets to A4 (CHROMIUM_PATH, PDFINFO_PATH and PDFTOTEXT_PATH come from CMake).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace printed {

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pages' texts (pdftotext -layout), one string per page, of `html` printed with its
// files in `dir`; `info`, when given, receives what pdfinfo says of the PDF.
inline std::vector<std::string> PrintedPages(const std::filesystem::path& dir, const std::string& html,
                                             std::string* info = nullptr) {
  std::ofstream(dir / "doc.html", std::ios::binary) << html;
  const std::string pdf = (dir / "doc.pdf").string();
  const std::string print = std::string("'") + CHROMIUM_PATH +
                            "' --headless --no-sandbox --disable-gpu --disable-background-networking "
                            "--disable-component-update --disable-sync --no-first-run --no-pdf-header-footer "
                            "--user-data-dir='" + (dir / "profile").string() + "' --print-to-pdf='" + pdf +
                            "' 'file://" + (dir / "doc.html").string() + "' >/dev/null 2>&1";
  const int status = std::system(print.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << print;
  const std::string pdfinfo = std::string("'") + PDFINFO_PATH + "' '" + pdf + "' >'" + (dir / "info").string() + "'";
  EXPECT_EQ(std::system(pdfinfo.c_str()), 0);
  const std::string infoText = Slurp(dir / "info");
  if (info != nullptr) *info = infoText;
  const std::size_t at = infoText.find("Pages:");
  EXPECT_NE(at, std::string::npos) << infoText;
  const int pages = at == std::string::npos ? 0 : std::stoi(infoText.substr(at + 6));
  std::vector<std::string> texts;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = std::string("'") + PDFTOTEXT_PATH + "' -layout -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " '" + pdf + "' '" + (dir / "page.txt").string() + "'";
    EXPECT_EQ(std::system(text.c_str()), 0);
    texts.push_back(Slurp(dir / "page.txt"));
  }
  return texts;
}

}  // namespace printed
