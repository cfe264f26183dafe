// Covers made from imported tracks, printed as a user prints them: the
// description through the built translator, the PostScript through
// Ghostscript, and the text read back from a PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.h"
#include "support.h"

namespace {

// The path of a program on the search path; the name alone when not found,
// which then fails to run.
std::string on_path(const std::string& name) {
  std::string dirs = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = std::min(dirs.find(':', start), dirs.size());
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;
}

struct Printed {
  std::string description;  // what the importer wrote
  std::string text;         // what pdftotext reads from the printed page
};

// Imports `tracks` (title and seconds) with `options`, translates the
// description (with `translate_options`), checks that the job runs to its
// end in Ghostscript, and reads the text back from its PDF.
Printed print(const std::vector<Tags>& tracks, const std::vector<std::string>& options,
              const std::vector<std::string>& translate_options = {}) {
  ScratchDir dir;
  std::vector<std::string> args = {IMPORT_BIN, "-o", dir.file("cover.cov")};
  args.insert(args.end(), options.begin(), options.end());
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    std::string file = dir.file(std::to_string(i) + ".wav");
    tagged_wav(file, 100, tracks[i]);
    args.push_back(file);
  }
  RunResult imported = run_program(args, "", "", 60);
  EXPECT_EQ(imported.status, 0) << imported.err;

  std::vector<std::string> translate = {inlayer_path()};
  translate.insert(translate.end(), translate_options.begin(), translate_options.end());
  translate.insert(translate.end(), {"-o", dir.file("cover.ps"), dir.file("cover.cov")});
  RunResult translated = run_program(translate);
  EXPECT_EQ(translated.status, 0);
  EXPECT_EQ(translated.err, "");

  RunResult job = run_ghostscript({dir.file("cover.ps")}, 120);
  EXPECT_EQ(job.status, 0);
  EXPECT_EQ(job.out + job.err, "");

  RunResult pdf =
      run_program({on_path("ps2pdf"), "-dSAFER", "-dPDFSETTINGS=/prepress",
                   "-dAutoRotatePages=/None", dir.file("cover.ps"), dir.file("cover.pdf")},
                  "", "", 120);
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  RunResult text = run_program({on_path("pdftotext"), dir.file("cover.pdf"), "-"});
  EXPECT_EQ(text.status, 0) << text.err;
  return {read_file(dir.file("cover.cov")), "\n" + text.out};
}

// Each of `lines` is printed whole: pdftotext gives it a line of its own, or
// the end of a line when another text stands on the same baseline.
void expect_lines(const Printed& printed, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    bool whole = false;
    for (std::size_t at = printed.text.find(line); at != std::string::npos && !whole;
         at = printed.text.find(line, at + 1)) {
      char before = at > 0 ? printed.text[at - 1] : '\n';
      std::size_t end = at + line.size();
      whole = (before == '\n' || before == ' ') && end < printed.text.size() &&
              printed.text[end] == '\n';
    }
    EXPECT_TRUE(whole) << "not printed: " << line << "\nprinted:\n"
                       << printed.text << "\nfrom:\n"
                       << printed.description;
  }
}

// Text that means something to the description language or to PostScript
// prints as it was tagged.
TEST(ImportedCover, TextPrintsAsTagged) {
  std::vector<Tags> tracks = {
      {"Back\\slash\tTab", "Ann", "(Live) {Demo}", "", 1999, 0, 0},
      {"\r\nleft cover", "Ann", "(Live) {Demo}", "", 1999, 0, 0},
      {"%not a comment", "Ann", "(Live) {Demo}", "", 1999, 0, 0},
      {"ends in \\", "Ann", "(Live) {Demo}", "", 1999, 0, 0},
      {"\\(x\\) \\101", "Ann", "(Live) {Demo}", "", 1999, 0, 0},
  };
  Printed cassette = print(tracks, {"--noise", "Dolby B"});
  expect_lines(cassette, {"Date: 1999", "N.R.: Dolby B", "Ann", "(Live) {Demo}", "Side A", "Side B",
                          "Back\\slash Tab", "left cover", "%not a comment", "ends in \\",
                          "\\(x\\) \\101", "1:40"});

  Printed dat = print(tracks, {"--dat", "90", "--artist", "Bob \\ Carol"}, {"-d"});
  expect_lines(dat, {"Bob \\ Carol", "Back\\slash Tab", "\\(x\\) \\101"});
}

// Greek and Cyrillic titles, and the dash between artist and title, print
// as tagged once the prologue decodes UTF-8 text.
TEST(ImportedCover, GreekAndCyrillicPrint) {
  const std::string greek = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";
  const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  const std::string dash = " \xE2\x80\x93 ";
  Printed printed =
      print({{greek, "Ann", "", "", 0, 0, 0}, {cyrillic, "Bob", "", "", 0, 0, 0}}, {});
  expect_lines(printed, {"Various Artists", "Ann" + dash + greek, "Bob" + dash + cyrillic});
}

}  // namespace
