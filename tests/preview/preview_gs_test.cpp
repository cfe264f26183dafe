// The preview command with Ghostscript: a picture of every page, the PDF,
// and the report of what the prologue found, by the line of a description
// that wrote the text, or by page and cover.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "preview_run.h"

namespace {

namespace fs = std::filesystem;

std::size_t count_matches(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// Page `page` of `postscript` as Ghostscript renders it for a preview: 96
// dots per inch, text and graphics antialiased.
std::string rendered_page(const ScratchDir& d, const std::string& postscript, int page) {
  const std::string picture = d.file("reference.png");
  RunResult r =
      run_ghostscript({"-sDEVICE=png16m", "-r96", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                       "-dFirstPage=" + std::to_string(page), "-dLastPage=" + std::to_string(page),
                       "-sOutputFile=" + picture, postscript});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string bytes = read_file(picture);
  fs::remove(picture);
  return bytes;
}

const std::string kThreePages =
    "full title Page One\n"
    "left cover\n"
    "full title Page Two\n"
    "center cover\n"
    "left cover\n"
    "full title Page Three\n";

TEST(PreviewOutputs, PictureOfEveryPageAndAnUprightPdfWithItsFonts) {
  const struct {
    std::string input, content;
    std::vector<std::string> args;
    std::string base;
    int pages;
  } cases[] = {
      {"tape.cov", kThreePages, {"tape.cov"}, "tape", 3},
      {"tape.cov", "full title One\n", {"-d", "tape.cov", "sub/dat"}, "sub/dat", 1},
      {"@hand.ps",
       "CassCover\n%%Page: 1 1\nLeftCover\n(Hand) FullTitle\nWrapUp\n",
       {"@hand.ps", "@out"},
       "@out",
       1},
      {"-x.cov", kThreePages, {"--", "-x.cov", "50%d"}, "50%d", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ScratchDir d;
    d.write(c.input, c.content);
    fs::create_directory(d.file("sub"));
    RunResult r = preview_in(d, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string wrote = "wrote " + c.base + ".ps\nwrote " + c.base + ".pdf\n";
    for (int page = 1; page <= c.pages; ++page) {
      const std::string picture = c.base + (page == 1 ? "" : "-" + std::to_string(page)) + ".png";
      wrote += "wrote " + picture + "\n";
      EXPECT_EQ(read_file(d.file(picture)), rendered_page(d, d.file(c.base + ".ps"), page))
          << picture;
    }
    EXPECT_EQ(r.out, wrote);
    EXPECT_FALSE(file_exists(d.file(c.base + "-" + std::to_string(c.pages + 1) + ".png")));

    const std::string pdf = read_file(d.file(c.base + ".pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(count_matches(pdf, R"(/Type\s*/Page[^s])"), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(count_matches(pdf, R"(/Rotate\s*[1-9])"), 0u);
    const std::size_t fonts = count_matches(pdf, R"(/BaseFont\s*/)");
    EXPECT_GT(fonts, 0u);
    EXPECT_EQ(count_matches(pdf, R"(/FontFile[23]?\s)"), fonts) << "a font is not embedded";
  }
}

TEST(PreviewOutputs, OneThatCannotBeWrittenEndsWithStatus2) {
  // A folder stands where an output goes.
  const struct {
    std::string folder, wrote;
  } cases[] = {
      {"x.pdf", "wrote x.ps\n"},
      {"x.png", "wrote x.ps\nwrote x.pdf\n"},
      {"x-3.png", "wrote x.ps\nwrote x.pdf\nwrote x.png\nwrote x-2.png\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    ScratchDir d;
    d.write("tape.cov", kThreePages);
    fs::create_directory(d.file(c.folder));
    RunResult r = preview_in(d, {"tape.cov", "x"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, c.wrote);
    EXPECT_EQ(r.err, "inlayer-preview: Can't write " + c.folder + "\n");
  }
}

TEST(PreviewOutputs, ShippedExamplesReportNothing) {
  for (const auto& e : fs::directory_iterator(source_path("examples"))) {
    const fs::path example = e.path();
    if (example.extension() != ".cov" && example.extension() != ".ps") continue;
    SCOPED_TRACE(example.string());
    ScratchDir d;
    std::vector<std::string> args = {example.string()};
    if (example.filename().string().rfind("dat-", 0) == 0) args.insert(args.begin(), "-d");
    RunResult r = preview_in(d, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(file_exists(d.file(example.stem().string() + ".png")));
  }
}

// A hand-written program that prints findings as the prologue does, among
// other output of its own.
const std::string kFindingsByHand =
    "CassCover\n%%Page: 1 1\nLeftCover\n"
    "(%%Finding: 1 1 below 0 1 <4F6E65>\\n) print\n"
    "(%%Finding: 1 2 below 1 2 <54776F>\\n) print\n"
    "(a line of the program's own\\n) print\n"
    "(%%Finding: 1 2 below 8 3 <536F6E67203332>\\n) print\n"
    "(%%Finding: 1 1 wide 12.40 4 <53757065726C6F6E67>\\n) print\n"
    "(%%Finding: 1 3 small 4.92 5 <4C6F6E67207469746C65>\\n) print\n"
    "(%%Finding: 1 1 wide 1.00 6 <41094228295C>\\n) print\n"
    "(no line end before it: %%Finding: 1 1 small 3.10 7 <7a7a>\\n) print\n"
    // A kind of finding that this command does not know yet.
    "(%%Finding: 1 1 clipped 3 8 <41>\\n) print\n"
    // Not in the fixed form: ignored.
    "(%%Finding: 1 1 below x 9 <41>\\n) print\n"
    "(%%Finding: 1 1 wide 12 9 <41>\\n) print\n"
    "(%%Finding: 1 1 small .50 9 <41>\\n) print\n"
    "(%%Finding: 1 1 glyph U+1f600 9 <41>\\n) print\n"
    "(%%Finding: 1 1 below 0 9 <414>\\n) print\n"
    "(%%Finding: 1 1 below 0 9 <41> extra\\n) print\n"
    "(%%Finding: 1 1  below 0 9 <41>\\n) print\n"
    "(%%Finding:1 1 below 0 9 <41>\\n) print\n"
    "(%%Finding: 1 1 below 0 x <41>\\n) print\n"
    "(%%Finding: 1 1 below 0 <41>\\n) print\n"  // without its call
    "WrapUp\n"
    "%%Page: 2 2\n"
    "(%%Finding: 2 0 glyph U+1F600 9 <F09F9880>\\n) print\n"
    "LeftCover\n"
    "(%%Finding: 2 1 below 0 10 <>\\n) print\n"
    "WrapUp\n";

// A user code line that prints a finding about call `call` with `text` on
// page 1, cover 1, as the prologue prints one.
std::string prints_finding(const std::string& kind, const std::string& detail, int call,
                           const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) hex += {kHex[c >> 4], kHex[c & 15]};
  return "(%%Finding: 1 1 " + kind + " " + detail + " " + std::to_string(call) + " <" + hex +
         ">\\n) print\n";
}

// A description whose user code prints findings about the texts of its
// lines, as the interpreter holds them after the translator's string
// escaping and the reading of escapes. Each string that the translator
// writes from the description makes one call, so the calls are numbered by
// the strings: 1 on line 3, 2 and 3 on lines 5 and 7, and so on.
const std::string kFindingsInDescription =
    "% Every finding below is printed by the user code at the end.\n"  // 1
    "set Note (Intro)\n"                                               // 2: code, not text
    "full title Night (Live) {Take 2}\n"                               // 3
    "left side\n"                                                      // 4
    "\tIntro\n"                                                        // 5
    "% (Intro)\n"                                                      // 6: a comment
    "\tIntro\n"                                                        // 7
    "\tA\\\\B\n"                                                       // 8: A\\B holds A\B
    "\tC\\D\n"                                                         // 9: C\D holds CD
    "doublesong Bj\xC3\xB6rk\t4:12\n"                                  // 10
    " \\101rt\n"                                                       // 11: \101 is A
    "right side\n"                                                     // 12
    "\tIntro\n"                                                        // 13
    "\tEnd\\\n"                                                        // 14: a backslash at the end
    "begcode\n"                                                        // 15
    "(Intro) pop\n" +                                                  // 16: user code
    prints_finding("below", "2", 2, "Intro") +
    prints_finding("wide", "3.25", 3, "Intro") +
    prints_finding("small", "4.10", 1, "Night (Live) {Take 2}") +
    prints_finding("below", "0", 4, "A\\B") + prints_finding("below", "1", 5, "CD") +
    prints_finding("glyph", "U+00F6", 6, "Bj\xC3\xB6rk") +
    prints_finding("wide", "0.50", 7, "4:12") + prints_finding("small", "2.00", 8, "Art") +
    prints_finding("below", "5", 9, "Intro") +
    // Calls of the user code's own, after every string of the description.
    prints_finding("below", "0", 11, "Intro") + prints_finding("wide", "7.00", 10, "End\\") +
    prints_finding("below", "0", 12, "Never written") + prints_finding("below", "0", 13, "") +
    "endcode\n";

// A line of more than 511 bytes is read in pieces, each a line of its own
// to the translator, but all on one line of the file; carriage returns end
// the text of a line, not the line. The first piece is a song of 51 short
// words, which wraps within its column and so gives no finding of its own.
std::string short_words(int count) {
  std::string words;
  for (int i = 0; i < count; ++i) words += "xxxxxxxxx ";
  return words;
}

const std::string kLongAndCarriageReturnLines =
    "left side\r\n"  // 1
    "\t" +
    short_words(51) + "full title Tail\n" +  // 2: two pieces
    "\tAfter\r\n"                            // 3
    "\r\n"                                   // 4
    "\tLast\r\rignored\n"                    // 5
    "begcode\n" +
    prints_finding("below", "0", 2, "Tail") + prints_finding("below", "0", 3, "After") +
    prints_finding("below", "0", 4, "Last") + "endcode\n";

// A description saved in Latin-1 behind a byte order mark, with a line of
// UTF-8 among its lines: the translator writes the text of each Latin-1
// line as UTF-8, and the prologue reports it so.
const std::string kLatin1Lines =
    "\xEF\xBB\xBF"
    "full title \xC0 bient\xF4t\n"       // 1
    "left side\n"                        // 2
    "\tCaf\xE9\n"                        // 3
    "\tBj\xC3\xB6rk\n"                   // 4: UTF-8
    "doublesong Na\xEFve\t3 \x96 4\n" +  // 5
    std::string("begcode\n") +
    prints_finding("small", "5.00", 1, "\xC3\x80 bient\xC3\xB4t") +
    prints_finding("below", "0", 2, "Caf\xC3\xA9") +
    prints_finding("below", "0", 3, "Bj\xC3\xB6rk") +
    prints_finding("wide", "1.00", 4, "Na\xC3\xAFve") +
    prints_finding("wide", "1.00", 5, "3 \xE2\x80\x93 4") + "endcode\n";

// Song lines "\t<prefix><from>" to "\t<prefix><to>".
std::string song_lines(const std::string& prefix, int from, int to) {
  std::string lines;
  for (int k = from; k <= to; ++k) lines += "\t" + prefix + std::to_string(k) + "\n";
  return lines;
}

const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, in none of the fonts
const std::string kNote = "\xF0\x9F\x8E\xB5";   // U+1F3B5, in none of the fonts

// Findings of the prologue itself. A column holds 31 songs. Each call goes
// to its own line: one with several findings (the 32nd song of the right
// column, below the edge, with two characters without a glyph), the second
// of two songs of the same text (the 32nd of the left column), and both
// parts of a two-part line.
const std::string kCallsInDescription =
    "left side\n"             // 1
    "\tEcho\n" +              // 2: song 1
    song_lines("S", 2, 30) +  // 3 to 31
    "doublesong Now " +
    kSmile + " and " + kNote + "\t3:45 " + kSmile + "\n" +  // 32
    "\tEcho\n"                                              // 33: song 32
    "right side\n" +                                        // 34
    song_lines("R", 1, 31) +                                // 35 to 65
    "\tNow " +
    kSmile + " and " + kNote + "\n";  // 66: song 32

// User code that makes calls of its own puts the calls' numbers ahead of
// the strings of the description: three here, so that the first Echo, the
// 32nd song, is the description's 32nd string and the job's 35th call.
const std::string kCallsOfUserCode =
    "begcode\n"                                                      // 1
    "(A \\360\\237\\230\\200) FullTitle (B) LeftTab (C) RightTab\n"  // 2
    "endcode\n"                                                      // 3
    "left side\n" +                                                  // 4
    song_lines("S", 1, 30) +                                         // 5 to 34
    "\tNote " +
    kSmile + "\n" +  // 35
    "\tEcho\n"       // 36: below
    "\tX\n"          // 37
    "\tEcho\n";      // 38

TEST(PreviewReport, EachFindingByLineOrByPageAndCover) {
  const struct {
    std::string input, content, base, err;
    int pages;
  } cases[] = {
      {"night.ps", kFindingsByHand, "proof",
       "night.ps: page 1, cover 1: falls below the bottom edge of the cover: One\n"
       "night.ps: page 1, cover 2: falls below the bottom edge of the cover (and 1 more line): "
       "Two\n"
       "night.ps: page 1, cover 2: falls below the bottom edge of the cover (and 8 more lines): "
       "Song 32\n"
       "night.ps: page 1, cover 1: runs 12.40 pt past the edge of its column: Superlong\n"
       "night.ps: page 1, cover 3: shrunk to 4.92 pt to fit: Long title\n"
       "night.ps: page 1, cover 1: runs 1.00 pt past the edge of its column: A\\tB()\\\n"
       "night.ps: page 1, cover 1: shrunk to 3.10 pt to fit: zz\n"
       "night.ps: page 1, cover 1: clipped 3: A\n"
       "night.ps: page 2, outside any cover: no glyph for U+1F600, printed as the fallback: "
       "\xF0\x9F\x98\x80\n"
       "night.ps: page 2, cover 1: falls below the bottom edge of the cover: \n",
       2},
      {"night.cov", kFindingsInDescription, "night",
       "night.cov:5: falls below the bottom edge of the cover (and 2 more lines): Intro\n"
       "night.cov:7: runs 3.25 pt past the edge of its column: Intro\n"
       "night.cov:3: shrunk to 4.10 pt to fit: Night (Live) {Take 2}\n"
       "night.cov:8: falls below the bottom edge of the cover: A\\B\n"
       "night.cov:9: falls below the bottom edge of the cover (and 1 more line): CD\n"
       "night.cov:10: no glyph for U+00F6, printed as the fallback: Bj\xC3\xB6rk\n"
       "night.cov:10: runs 0.50 pt past the edge of its column: 4:12\n"
       "night.cov:11: shrunk to 2.00 pt to fit: Art\n"
       "night.cov:13: falls below the bottom edge of the cover (and 5 more lines): Intro\n"
       "night.cov: page 1, cover 1: falls below the bottom edge of the cover: Intro\n"
       "night.cov:14: runs 7.00 pt past the edge of its column: End\\\n"
       "night.cov: page 1, cover 1: falls below the bottom edge of the cover: Never written\n"
       "night.cov: page 1, cover 1: falls below the bottom edge of the cover: \n",
       1},
      {"long.cov", kLongAndCarriageReturnLines, "long",
       "long.cov:2: falls below the bottom edge of the cover: Tail\n"
       "long.cov:3: falls below the bottom edge of the cover: After\n"
       "long.cov:5: falls below the bottom edge of the cover: Last\n",
       1},
      {"latin.cov", kLatin1Lines, "latin",
       "latin.cov:1: shrunk to 5.00 pt to fit: \xC3\x80 bient\xC3\xB4t\n"
       "latin.cov:3: falls below the bottom edge of the cover: Caf\xC3\xA9\n"
       "latin.cov:4: falls below the bottom edge of the cover: Bj\xC3\xB6rk\n"
       "latin.cov:5: runs 1.00 pt past the edge of its column: Na\xC3\xAFve\n"
       "latin.cov:5: runs 1.00 pt past the edge of its column: 3 \xE2\x80\x93 4\n",
       1},
      {"calls.cov", kCallsInDescription, "calls",
       "calls.cov:32: no glyph for U+1F600, printed as the fallback: Now " + kSmile + " and " +
           kNote + "\n" + "calls.cov:32: no glyph for U+1F3B5, printed as the fallback: Now " +
           kSmile + " and " + kNote + "\n" +
           "calls.cov:32: no glyph for U+1F600, printed as the fallback: 3:45 " + kSmile + "\n" +
           "calls.cov:33: falls below the bottom edge of the cover: Echo\n"
           "calls.cov:66: no glyph for U+1F600, printed as the fallback: Now " +
           kSmile + " and " + kNote + "\n" +
           "calls.cov:66: no glyph for U+1F3B5, printed as the fallback: Now " + kSmile + " and " +
           kNote + "\n" + "calls.cov:66: falls below the bottom edge of the cover: Now " + kSmile +
           " and " + kNote + "\n",
       1},
      {"user.cov", kCallsOfUserCode, "user",
       "user.cov: page 1, cover 1: no glyph for U+1F600, printed as the fallback: A " + kSmile +
           "\n" + "user.cov:35: no glyph for U+1F600, printed as the fallback: Note " + kSmile +
           "\n" +
           "user.cov:36: falls below the bottom edge of the cover (and 2 more lines): Echo\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ScratchDir d;
    d.write(c.input, c.content);
    RunResult r = preview_in(d, {c.input, c.base});
    EXPECT_EQ(r.status, 1);
    std::string wrote =
        "wrote " + c.base + ".ps\nwrote " + c.base + ".pdf\nwrote " + c.base + ".png\n";
    if (c.pages == 2) wrote += "wrote " + c.base + "-2.png\n";
    EXPECT_EQ(r.out, wrote);
    EXPECT_EQ(r.err, c.err);
  }
}

// The outputs' lines for `pictures` pictures.
std::string wrote_lines(const std::string& base, int pictures) {
  std::string wrote = "wrote " + base + ".ps\nwrote " + base + ".pdf\n";
  for (int page = 1; page <= pictures; ++page) {
    wrote += "wrote " + base + (page == 1 ? "" : "-" + std::to_string(page)) + ".png\n";
  }
  return wrote;
}

// A job that ends without WrapUp leaves the findings of its last page to
// the preview, which writes them behind it. A program that makes no use of
// the prologue, or leaves it unable to write them, is not failed for it.
TEST(PreviewReport, FindingsOfALastPageWithoutWrapUp) {
  std::string left_side = "CassCover\nLeftCover\nLeftSide\n";
  for (int k = 1; k <= 32; ++k) left_side += "(S" + std::to_string(k) + ") LeftSong\n";
  const std::string page = "72 72 moveto (Hello) show showpage\n";
  const struct {
    std::string what, content, err;
    int pictures;
  } cases[] = {
      {"no WrapUp", "CassCover\nLeftCover\n(T \\360\\237\\230\\200) FullTitle\n",
       "hand.ps: page 1, cover 1: no glyph for U+1F600, printed as the fallback: T " + kSmile +
           "\n",
       0},
      {"showpage of its own", left_side + "showpage\n",
       "hand.ps: page 1, cover 1: falls below the bottom edge of the cover: S32\n", 1},
      {"no use of the prologue", "/Helvetica findfont 12 scalefont setfont " + page, "", 1},
      {"the prologue's checks replaced", page + "/FitChecks 5 def\n", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir d;
    d.write("hand.ps", c.content);
    RunResult r = preview_in(d, {"hand.ps", "proof"});
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
    EXPECT_EQ(r.out, wrote_lines("proof", c.pictures));
    EXPECT_EQ(r.err, c.err);
  }

  // An interactive translation, which writes no WrapUp behind the
  // description.
  ScratchDir d;
  d.write("tape.cov", "left side\n" + song_lines("S", 1, 32));
  RunResult made = run_program({inlayer_path(), "-i"}, "tape.cov\ntape.ps\n\n", d.path());
  ASSERT_EQ(made.status, 0) << made.err;
  RunResult r = preview_in(d, {"tape.ps", "proof"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, wrote_lines("proof", 0));
  EXPECT_EQ(r.err, "tape.ps: page 1, cover 1: falls below the bottom edge of the cover: S32\n");
}

// A description named /dev/stdin, the preview's own standard input, is the
// same description to the translator: the proof is of it, not of an empty
// cover, and each finding has its line.
TEST(PreviewReport, DescriptionOnStandardInput) {
  ScratchDir d;
  const std::string description = "full title Tape\nleft side\n" + song_lines("Song ", 1, 32);
  RunResult r = run_program({preview_path(), "/dev/stdin", "proof"}, description, d.path(), 300);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, wrote_lines("proof", 1));
  EXPECT_EQ(r.err, "/dev/stdin:34: falls below the bottom edge of the cover: Song 32\n");
  EXPECT_NE(read_file(d.file("proof.ps")).find("(Song 32)LeftSong"), std::string::npos);
}

// Text printed over text: by the lines of both where the description wrote
// them, by the text printed over where a program shows it itself; the
// translator's messages by their lines among them.
TEST(PreviewReport, TextPrintedOverText) {
  const struct {
    std::string input, content, err;
  } cases[] = {
      {"tape.cov",
       "left title First\n"      // 1
       "% a comment\n"           // 2
       "left title Second\n"     // 3
       "bogus line\n"            // 4
       "set TitleSize 30\n"      // 5
       "full artist The Band\n"  // 6
       "full title Big\n",       // 7
       "tape.cov:4: Error: Command not found (bogus line)\n"
       "tape.cov:3: prints over 1: Second\n"
       // Big, at 30 points centred on 144, reaches no further left than
       // 122: clear of the titles of the left half, centred on 72.
       "tape.cov:7: prints over 6: Big\n"},
      {"hand.ps",
       "CassCover\nLeftCover\n(Title)FullTitle\n130 375.8 moveto (Over) ShowText\nWrapUp\n",
       "hand.ps: page 1, cover 1: prints over \"Title\": Over\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ScratchDir d;
    d.write(c.input, c.content);
    RunResult r = preview_in(d, {c.input, "proof"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(PreviewReport, PostScriptErrorInOneLine) {
  const struct {
    std::string input, content, err;
  } cases[] = {
      {"hand.ps", "CassCover\n%%Page: 1 1\nLeftCover\nnosuchproc\nWrapUp\n",
       "hand.ps: PostScript error: /undefined in nosuchproc\n"},
      // Findings printed before the error are reported too; the job's own
      // output may leave its line open.
      {"hand.ps",
       "CassCover\n%%Page: 1 1\nLeftCover\n(%%Finding: 1 1 small 2.00 1 <41>\\n) print\n"
       "(open line) print 1 0 div\n",
       "hand.ps: page 1, cover 1: shrunk to 2.00 pt to fit: A\n"
       "hand.ps: PostScript error: /undefinedresult in --div--\n"},
      {"tape.cov", "set TitleSize Big\nfull title Tape\n",
       "tape.cov: PostScript error: /undefined in Big\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ScratchDir d;
    d.write(c.input, c.content);
    RunResult r = preview_in(d, {c.input, "proof"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(file_exists(d.file("proof.ps")));
  }
}

}  // namespace
