// What printed before text decoding prints the same: the prologue as both
// programs wrote it before (kept in tests/prologue/legacy/) against today's.
// The shipped ASCII examples render to the same PNG files at 150 dpi, and a
// Level 1 interpreter, which has no glyphshow, prints text in UTF-8 exactly
// as before. Covers with fit findings render as they did before the
// prologue reported them (that prologue kept in
// tests/prologue/before_findings/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "finding_lines.h"
#include "gs_trace.h"
#include "prologue_text.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

std::string legacy_prologue(const std::string& variant, const std::string& folder = "legacy") {
  return read_file(source_path("tests/prologue/" + folder + "/" + variant + "_prologue.ps"));
}

// The pages of `program` rendered as PNG at 150 dpi, in order.
std::vector<std::string> render(const std::string& program, const std::vector<std::string>& setup,
                                const std::vector<std::string>& after = {}) {
  ScratchDir dir;
  std::vector<std::string> args = {"-sDEVICE=png16m", "-r150",
                                   "-sOutputFile=" + dir.file("page-%d.png")};
  args.insert(args.end(), setup.begin(), setup.end());
  args.push_back(dir.write("program.ps", program));
  args.insert(args.end(), after.begin(), after.end());
  RunResult r = run_ghostscript(args, 60);
  EXPECT_EQ(r.status, 0) << r.err << r.out.substr(0, 2000);
  EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out.substr(0, 2000);
  std::vector<std::string> pages;
  for (int n = 1; file_exists(dir.file("page-" + std::to_string(n) + ".png")); ++n) {
    pages.push_back(read_file(dir.file("page-" + std::to_string(n) + ".png")));
  }
  return pages;
}

// Both programs render to the same pages, byte for byte.
void expect_same_pages(const std::string& now_program, const std::string& before_program) {
  std::vector<std::string> now = render(now_program, {});
  std::vector<std::string> before = render(before_program, {});
  ASSERT_FALSE(now.empty());
  ASSERT_EQ(now.size(), before.size());
  for (std::size_t page = 0; page < now.size(); ++page) {
    EXPECT_TRUE(now[page] == before[page]) << "page " << page + 1 << " differs";
  }
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// Today's prologue has moved the date and the start of song columns (on a
// cassette the date stands clear of the noise note; on a DAT cover it
// stands in the flap, and song columns begin below the title box). These
// definitions, behind it, put them back where the prologues before them
// put them, so that everything else can be compared pixel for pixel; the
// moves themselves are tested in moved_text_test.cpp.
const char* const kPositionsBefore = R"(
/PrintDate
{ /Call FitCheck
  /LM LeftMarg def /RM RightMarg def
  LM TopMarg Corner sub moveto NewLine
  DateFont DateSize NewFont
  (Date: ) ShowText ShowText
  /PastEdge FitCheck
} def
/SongsTop { BottTab } def
)";

// The program with the prologue `from` at its head replaced by `to`.
std::string with_prologue(const std::string& program, std::string_view from,
                          const std::string& to) {
  EXPECT_EQ(program.compare(0, from.size(), from), 0) << "the output does not begin with it";
  return to + program.substr(std::min(from.size(), program.size()));
}

TEST(UnchangedOutput, ShippedAsciiExamplesRenderTheSame) {
  std::vector<fs::path> examples;
  for (const auto& e : fs::directory_iterator(source_path("examples"))) {
    const std::string ext = e.path().extension().string();
    if ((ext == ".cov" || ext == ".ps") && is_ascii(read_file(e.path().string()))) {
      examples.push_back(e.path());
    }
  }
  std::sort(examples.begin(), examples.end());
  ASSERT_GE(examples.size(), 5u) << "the shipped examples are missing";

  for (const fs::path& example : examples) {
    const bool handwritten = example.extension() == ".ps";
    for (const char* type : {"-c", "-d"}) {
      if (handwritten && std::string(type) == "-d") continue;
      SCOPED_TRACE(example.filename().string() + (handwritten ? "" : std::string(" ") + type));
      RunResult made = handwritten ? run_program({inlaycat_path(), example.string()})
                                   : run_program({inlayer_path(), type, example.string()});
      ASSERT_EQ(made.status, 0) << made.err;
      const std::string old_program =
          handwritten ? with_prologue(made.out, kPrependerPrologue, legacy_prologue("prepender"))
                      : with_prologue(made.out, kCoverPrologue, legacy_prologue("cover"));
      const std::string program = with_prologue(
          made.out, handwritten ? kPrependerPrologue : kCoverPrologue,
          std::string(handwritten ? kPrependerPrologue : kCoverPrologue) + kPositionsBefore);
      expect_same_pages(program, old_program);
    }
  }
}

// Ghostscript's own fonts load through its Level 2 machinery, and its page
// device is Level 2 too: the fonts are found before the switch to Level 1,
// and each page is printed at Level 2. The prologue and the job run at
// Level 1, where glyphshow does not exist.
const char* const kLevel1 = R"(
[/Helvetica /Helvetica-Bold /Helvetica-Narrow /Palatino-Bold /Palatino-Italic /Times-Bold]
{ findfont pop } forall
/showpage { 2 .setlanguagelevel systemdict /showpage get exec 1 .setlanguagelevel } def
1 .setlanguagelevel
(level ) print languagelevel =only /glyphshow where { pop ( glyphshow) print } if (\n) print
)";

// Accented, Greek and Cyrillic text in UTF-8, and the old escapes of the
// fonts' standard encoding, through every kind of layout.
const char* const kUtf8Job = R"(CassCover
%%Page: 1 1
LeftCover
(1 \320\274\320\260\321\217 2026)PrintDate
(: Dolby B \261 C)PrintNoise
(Bj\303\266rk & Mot\303\266rhead)FullArtist
(\316\225\316\273\316\273\316\267\316\275\316\271\316\272\316\254 \320\277\320\265\321\201\320\275\320\270)FullTitle
(Seite A \320 Side A)LeftTab
LeftSide
(Dvo\305\231\303\241k \342\200\223 \305\201\303\263d\305\272)LeftSong
(Bjo\314\210rk \360\237\230\200 and a rather long line that wraps at its spaces)LeftSong
(Ca\303\247a)RightSong
(\320\237\321\200\320\270\320\262\320\265\321\202)(3:45)DoubleSong
(S\303\270ren Kierkegaard Gr\303\266\303\237te Erfolge Vol. 2 of the Sixties)CenterSong
WrapUp
)";

class Level1 : public testing::TestWithParam<bool> {};

TEST_P(Level1, PrintsUtf8TextAsBefore) {
  const bool prepender = GetParam();
  ScratchDir dir;
  const std::string setup = dir.write("level1.ps", kLevel1);
  const std::string back = dir.write("level2.ps", "2 .setlanguagelevel\n");
  const std::string now = std::string(prepender ? kPrependerPrologue : kCoverPrologue);
  const std::string before = legacy_prologue(prepender ? "prepender" : "cover");

  std::vector<std::string> at_level1 =
      render(now + kPositionsBefore + kUtf8Job, {"-dDELAYBIND", setup}, {back});
  std::vector<std::string> before_at_level1 =
      render(before + kUtf8Job, {"-dDELAYBIND", setup}, {back});
  ASSERT_EQ(at_level1.size(), 1u);
  ASSERT_EQ(before_at_level1.size(), 1u);
  EXPECT_TRUE(at_level1[0] == before_at_level1[0]) << "the page differs at Level 1";

  // The switch took hold: the prologue saw no glyphshow.
  RunResult probe = run_ghostscript({"-dDELAYBIND", setup, back});
  EXPECT_NE(probe.out.find("level 1\n"), std::string::npos) << probe.out;

  // Where glyphshow exists the same job prints differently: the Level 1 page
  // is the old one for a reason.
  std::vector<std::string> decoded = render(now + kUtf8Job, {});
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_FALSE(decoded[0] == before_at_level1[0]);
}

INSTANTIATE_TEST_SUITE_P(Variants, Level1, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Prepender" : "Cover");
                         });

// Every kind of finding, on two covers and two pages: songs below the
// bottom edge in both columns, a word wider than its column, a title shrunk
// below 5 points, a date and a tape number too long, characters without a
// glyph in a title and in a wrapped song.
std::string description_with_findings() {
  std::string d =
      "date 12 December 2026, recorded live at the harbour with friends and neighbours\n"
      "tapeno C-90 number 4711 of a very long series\n"
      "full title " +
      std::string(100, 'x') +
      "\n"
      "full artist Smile \xF0\x9F\x98\x80\n"
      "left side\n"
      "\tSupercalifragilisticexpialidocious-and-more\n"
      "\tA rather long song title that wraps at its spaces \xF0\x9F\x8E\xB5\n";
  for (int k = 1; k <= 40; ++k) d += "\tLeft " + std::to_string(k) + "\n";
  d += "right side\n";
  for (int k = 1; k <= 40; ++k) d += "\tRight " + std::to_string(k) + "\n";
  return d +
         "center cover\n"
         "full title Second \xF0\x9F\x98\x80\n"
         "full side\n"
         "\tWordwiderthananycolumnevercouldholdinPalatinoBoldattheusualeightpointsize\n"
         "left cover\n"
         "full title A second page \xF0\x9F\x98\x80\n";
}

const char* const kProgramWithFindings = R"(CassCover
LeftCover
(Night Drive \360\237\230\200) FullTitle
LeftSide
1 1 40 { 3 string cvs LeftSong } for
72 72 moveto (By hand \360\237\230\200) ShowText
WrapUp
)";

TEST(UnchangedOutput, CoversWithFindingsRenderAsBefore) {
  ScratchDir dir;
  struct Made {
    std::string what, program, variant;
  };
  std::vector<Made> made;
  for (const char* type : {"-c", "-d"}) {
    RunResult t =
        run_program({inlayer_path(), type, dir.write("cover.cov", description_with_findings())});
    ASSERT_EQ(t.status, 0) << t.err;
    made.push_back({std::string("description ") + type, t.out, "cover"});
  }
  RunResult cat = run_program({inlaycat_path(), dir.write("program.ps", kProgramWithFindings)});
  ASSERT_EQ(cat.status, 0) << cat.err;
  made.push_back({"hand-written program", cat.out, "prepender"});

  for (const Made& m : made) {
    SCOPED_TRACE(m.what);
    // The job has findings to report.
    std::vector<FindingLine> findings =
        split_findings(run_gs({dir.write("job.ps", m.program)}).out).findings;
    std::set<std::string> kinds;
    for (const FindingLine& f : findings) kinds.insert(f.kind);
    EXPECT_TRUE(kinds.count("below") && kinds.count("glyph")) << testing::PrintToString(findings);
    if (m.variant == "cover") {
      EXPECT_TRUE(kinds.count("wide") && kinds.count("small")) << testing::PrintToString(findings);
    }

    const std::string_view now_prologue =
        m.variant == "cover" ? kCoverPrologue : kPrependerPrologue;
    const std::string before =
        with_prologue(m.program, now_prologue, legacy_prologue(m.variant, "before_findings"));
    expect_same_pages(
        with_prologue(m.program, now_prologue, std::string(now_prologue) + kPositionsBefore),
        before);
  }
}

}  // namespace
