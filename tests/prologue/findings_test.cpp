// Fit findings read back from Ghostscript: the lines that the prologue
// prints at the end of each page for descriptions made by the built
// translator (a table: the description, its cover type, the findings it
// must give), for the shipped examples, and for hand-written programs
// behind the prepender's variant; and that the lines can be kept out of a
// PDF or a picture that Ghostscript writes to standard output.
//
// Expected values come from the cover geometry and the settings. A song
// line is 1.33 x 8 = 10.64 points below the one before; a column holds 31
// songs, and the 32nd stands at -1.92, below the bottom edge. Courier
// advances 0.6 x its size for every character, so text in Courier ends at
// its start + 6 points a character at 10 points. A centred line shrinks by
// 0.8 from its size until it fits: the field's width less INDENT (10) is
// 278 points on a cassette, 194.48 on a DAT cover, and a run of n letters
// x in Helvetica is 0.5 x n x size wide. On a DAT cover a column begins
// below the title box, at 298.8 - 10.64 = 288.16; position 15 (139.2)
// falls in the fold band and is skipped, and the 28th song stands at
// -9.76, below the bottom edge.
//
// Text printed over text: a string's box runs from its start to its end,
// and from its font's lowest descender to its highest ascender (about 0.22
// and 0.73 of the size in Helvetica, 0.27 and 0.72 in Palatino-Bold, 0.21
// and 0.69 in Times-Bold).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "finding_lines.h"
#include "gs_trace.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

// Song lines "\t<prefix>1" to "\t<prefix>n".
std::string songs(const std::string& prefix, int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += "\t" + prefix + std::to_string(k) + "\n";
  return s;
}

std::string repeated(const std::string& piece, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += piece;
  return s;
}

const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, in none of the fonts
const std::string kNote = "\xF0\x9F\x8E\xB5";   // U+1F3B5, in none of the fonts

// Five words of ten letters: in Courier 8 (4.8 points a letter) the first
// two fit from 10 to the column's right margin, 134; the third starts a
// line at 20, the fourth fits behind it, the fifth starts a third line.
const std::string kThreeLines = "AAAAAAAAAA BBBBBBBBBB CCCCCCCCCC DDDDDDDDDD EEEEEEEEEE";
// A song that wraps, with a character without a glyph in its last word.
const std::string kWrappedSmile =
    "A rather long song title that goes on and wraps at its spaces " + kSmile;

// The date procedure as it was before it moved: a line of the size current
// before it below the cut corner, from LeftMarg + INDENT.
const std::string kDateBefore =
    "/PrintDate { /Call FitCheck /LM LeftMarg def /RM RightMarg def\n"
    "LM TopMarg Corner sub moveto NewLine DateFont DateSize NewFont\n"
    "(Date: ) ShowText ShowText /PastEdge FitCheck } def\n";

// Ghostscript's run of a PostScript job on the null device, taken apart.
struct JobRun {
  GsRun gs;
  SplitOutput printed;
};

JobRun run_job(const std::string& program, const std::vector<std::string>& after = {}) {
  ScratchDir dir;
  std::vector<std::string> args = {dir.write("job.ps", program)};
  args.insert(args.end(), after.begin(), after.end());
  JobRun r;
  r.gs = run_gs(args);
  r.printed = split_findings(r.gs.out);
  return r;
}

// The description translated by the built translator for a cassette ('c')
// or DAT ('d') cover.
std::string translated(const std::string& description, char type) {
  ScratchDir dir;
  RunResult t =
      run_program({inlayer_path(), type == 'd' ? "-d" : "-c", dir.write("cover.cov", description)});
  EXPECT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(t.err, "");
  return t.out;
}

struct FitCase {
  const char* what;
  char type;
  std::string description;
  std::vector<FindingLine> findings;
};

const FitCase kFitCases[] = {
    // Lines below the bottom edge.
    {"31 songs in each column",
     'c',
     "left side\n" + songs("A", 31) + "right side\n" + songs("B", 31),
     {}},
    {"the 32nd song", 'c', "left side\n" + songs("S", 32), {{1, 1, "below", "0", 32, "S32"}}},
    {"40 songs on both sides",
     'c',
     "left side\n" + songs("A", 40) + "right side\n" + songs("B", 40),
     {{1, 1, "below", "8", 32, "A32"}, {1, 1, "below", "8", 72, "B32"}}},
    {"DAT: 27 songs on the left, 28 on the right",
     'd',
     "left side\n" + songs("A", 27) + "right side\n" + songs("B", 28),
     {{1, 1, "below", "0", 55, "B28"}}},
    // Song 31 stands at 8.72 and wraps onto -1.92 and -12.56; the song after
    // it, at -23.2, is one more line of the same run.
    {"a song that wraps below the edge, and one more",
     'c',
     "left side\nnewfont /Courier 8\n" + songs("S", 30) + "\t" + kThreeLines + "\n\tS32\n",
     {{1, 1, "below", "2", 31, kThreeLines}}},
    // The pen goes on from -23.2 on the centre cover: a run of its own.
    {"a new cover ends a run",
     'c',
     "left side\n" + songs("S", 33) + "center cover\n\tS34\n\tS35\n",
     {{1, 1, "below", "1", 32, "S32"}, {1, 2, "below", "1", 34, "S34"}}},
    // After wrapup the pen stands at the page's corner: P1 on the edge (not
    // below it), P2 and P3 below, on page 2 before any cover.
    {"songs on a page without a cover",
     'c',
     "left side\n\tA\nwrapup\n\tP1\n\tP2\n\tP3\n",
     {{2, 0, "below", "1", 3, "P2"}}},
    // TopTitle moved down to -72: the date's line, a line of its size 10
    // above the noise note's, stands at -72 + 5 + 13.3 = -53.7. Its label
    // is shown first, and the line is the date's.
    {"a date line below the edge",
     'c',
     "set TopTitle {-1 inch}\ndate 1 May 1990\n",
     {{1, 1, "below", "0", 1, "1 May 1990"}}},
    // Text past its field that cannot wrap.
    {"a word wider than its column",
     'c',
     "left side\nnewfont /Courier 10\n\t" + repeated("M", 30) + "\n",
     {{1, 1, "wide", "66.00", 1, repeated("M", 30)}}},  // 20 + 180 - 134
    {"DAT: a word wider than the right column",
     'd',
     "right side\nnewfont /Courier 10\n\t" + repeated("M", 10) + "\n",
     {{1, 1, "wide", "29.52", 1, repeated("M", 10)}}},  // 164 + 60 - 194.48
    {"a date and a noise note too long for the cover",
     'c',
     "set DateFont /Courier\nset NoiseFont /Courier\ndate " + repeated("1234567890", 5) +
         "\nnoise " + repeated("1234567", 7) + "\n",
     {{1, 1, "wide", "58.00", 1, repeated("1234567890", 5)},  // 10 + 6 x (6 + 50) - 288
      {1, 1, "wide", "40.00", 2, repeated("1234567", 7)}}},   // 10 + 6 x (4 + 49) - 288
    {"DAT: a date too long for the cover",
     'd',
     "set DateFont /Courier\ndate " + repeated("1234567890", 3) + "\n",
     {{1, 1, "wide", "21.52", 1, repeated("1234567890", 3)}}},  // 10 + 6 x 36 - 204.48
    // In Courier 10 a tape number runs 6 points a character up from 372.8;
    // its baseline, 2 points inside the edge, meets the cut corner at
    // TopMarg - Corner + 2 = 437.6: 10 characters end at 432.8, 20 at 492.8.
    {"a tape number into the cut corner",
     'c',
     "set SongFont /Courier\nset SongSize 10\ntapeno " + repeated("7", 10) + "\ntapeno " +
         repeated("9", 20) + "\n",
     {{1, 1, "over", over_detail(1, repeated("7", 10)), 2, repeated("9", 20)},
      {1, 1, "wide", "55.20", 2, repeated("9", 20)}}},
    {"DAT: a tape number into the cut corner",
     'd',  // from 300.8 to 336.08
     "set SongFont /Courier\nset SongSize 10\ntapeno " + repeated("9", 10) + "\n",
     {{1, 1, "wide", "24.72", 1, repeated("9", 10)}}},
    // Centred lines. 100 letters x at 12 points: 4.9152 is the first size
    // of 12 x 0.8^k below 5.56 (278 / 50). At a size of 8: 5.12 fits and
    // stays above 5, for 120 letters it takes 4.096.
    {"titles shrunk below 5 points, and one to just above",
     'c',
     "full title " + repeated("x", 100) + "\nset TitleSize 8\nfull title " + repeated("x", 100) +
         "\nfull title " + repeated("x", 120) + "\n",
     // Each title prints over those before it, once for each of them.
     {{1, 1, "small", "4.92", 1, repeated("x", 100)},
      {1, 1, "over", over_detail(1, repeated("x", 100)), 2, repeated("x", 100)},
      {1, 1, "over", over_detail(1, repeated("x", 100)), 3, repeated("x", 120)},
      {1, 1, "over", over_detail(2, repeated("x", 100)), 3, repeated("x", 120)},
      {1, 1, "small", "4.10", 3, repeated("x", 120)}}},
    {"DAT: a title shrunk below 5 points",
     'd',
     "full title " + repeated("x", 100) + "\n",
     {{1, 1, "small", "3.15", 1, repeated("x", 100)}}},  // 194.48 / 50 = 3.89
    // Characters without a glyph: once per character and call, with the
    // whole text of the call: a song wrapped word by word, each part of a
    // two-part line (the right part here is also part of the left one), a
    // combining mark with no letter before it.
    {"characters without a glyph",
     'c',
     "full title Smile " + kSmile + "\nleft side\n\tNow " + kSmile + " and " + kSmile + " then " +
         kNote + "\n\t" + kWrappedSmile + "\ndoublesong Right " + kSmile + " live\tRight " +
         kSmile + "\nleft tab \xCC\x88 alone\n",
     {{1, 1, "glyph", "U+1F600", 1, "Smile " + kSmile},
      {1, 1, "glyph", "U+1F600", 2, "Now " + kSmile + " and " + kSmile + " then " + kNote},
      {1, 1, "glyph", "U+1F3B5", 2, "Now " + kSmile + " and " + kSmile + " then " + kNote},
      {1, 1, "glyph", "U+1F600", 3, kWrappedSmile},
      {1, 1, "glyph", "U+1F600", 4, "Right " + kSmile + " live"},
      {1, 1, "glyph", "U+1F600", 5, "Right " + kSmile},
      {1, 1, "glyph", "U+0308", 6, "\xCC\x88 alone"}}},
    // One call, several findings: the 32nd song, below the edge, with two
    // characters without a glyph; all of them carry its number.
    {"several findings of one call",
     'c',
     "left side\n" + songs("S", 31) + "\tNow " + kSmile + " and " + kNote + "\n",
     {{1, 1, "glyph", "U+1F600", 32, "Now " + kSmile + " and " + kNote},
      {1, 1, "glyph", "U+1F3B5", 32, "Now " + kSmile + " and " + kNote},
      {1, 1, "below", "0", 32, "Now " + kSmile + " and " + kNote}}},
    // Pages and covers.
    {"two pages of two covers",
     'c',
     "left side\n" + songs("A", 32) + "center cover\nfull title B " + kSmile + "\nleft cover\n" +
         "full side\n" + songs("C", 32) + "center cover\nfull title D " + kSmile + "\n",
     {{1, 1, "below", "0", 32, "A32"},
      {1, 2, "glyph", "U+1F600", 33, "B " + kSmile},
      {2, 1, "below", "0", 65, "C32"},
      {2, 2, "glyph", "U+1F600", 66, "D " + kSmile}}},
    {"DAT: three covers on a page, and a second page",
     'd',
     "full title A " + kSmile + "\ncenter cover\nfull side\n" + songs("S", 32) +
         "right cover\nfull title C " + kSmile + "\nleft cover\nfull title D " + kSmile + "\n",
     {{1, 1, "glyph", "U+1F600", 1, "A " + kSmile},
      {1, 2, "below", "4", 29, "S28"},
      {1, 3, "glyph", "U+1F600", 34, "C " + kSmile},
      {2, 1, "glyph", "U+1F600", 35, "D " + kSmile}}},
    // Text printed over text. The date as it stood on DAT covers before,
    // a line of the artist's 12 points below the cut corner: 370.08 - 36 -
    // 15.96 = 318.12, on the artist's line (318.96).
    {"DAT: the date where it stood before, over the artist",
     'd',
     "begcode\n" + kDateBefore + "endcode\nfull artist The Harbour Lights\ndate 14 March 2026\n",
     {{1, 1, "over", over_detail(1, "The Harbour Lights"), 2, "14 March 2026"}}},
    {"DAT: the date in the flap, beside the note and below the tab labels",
     'd',
     "full artist The Harbour Lights\nleft tab One\nright tab Two\nnoise Dolby B\n"
     "date 14 March 2026\n",
     {}},
    // Songs from the tab line, as before: the first (338.56) on the noise
    // note's line (338.36), the fourth (306.64, its box up to 312.4) over
    // the title (303.8, its box up to 312.6).
    {"DAT: songs from the tab line, over the flap and the title box",
     'd',
     "set SongsTop {BottTab}\nnoise Dolby B\nfull title Tape\nleft side\n" +
         songs("A song that reaches the middle ", 4),
     {{1, 1, "over", over_detail(1, "Dolby B"), 3, "A song that reaches the middle 1"},
      {1, 1, "over", over_detail(2, "Tape"), 6, "A song that reaches the middle 4"}}},
    // The cassette date before, after a title: 453.6 - 18 - 15.96 = 419.64,
    // its descenders 2.1 down, the note's ascenders 6.9 up from 411.8.
    {"the cassette date where it stood before, on the noise note",
     'c',
     "begcode\n" + kDateBefore + "endcode\nnoise Dolby B\nfull title Tape\ndate 14 May 1990\n",
     {{1, 1, "over", over_detail(1, "Dolby B"), 3, "14 May 1990"}}},
    {"the cassette date above the noise note, after a title",
     'c',
     "noise Dolby B\nfull title Tape\ndate 14 May 1990\n",
     {}},
    {"two titles in one half",
     'c',
     "left title First\nright title Other\nleft title Second\n",
     {{1, 1, "over", over_detail(1, "First"), 3, "Second"}}},
    // A title at 30 points reaches 375.8 + 30 x 0.73 = 397.7; the artist's
    // descenders go down to 392.4 - 12 x 0.22 = 389.8.
    {"an artist line and a title line forced together by a large font",
     'c',
     "set TitleSize 30\nfull artist The Band\nfull title Big\n",
     {{1, 1, "over", over_detail(1, "The Band"), 2, "Big"}}},
    {"DAT: a tape number over a title that reaches the right edge",
     'd',
     "tapeno 17\nfull title " + repeated("m", 24) + "\n",
     {{1, 1, "over", over_detail(1, "17"), 2, repeated("m", 24)}}},
    // Lines of one call, and the two parts of a two-part line, share their
    // place by design; a song column beside another is no overlap.
    {"songs that wrap, two-part songs, two columns",
     'c',
     "left side\n\t" + kThreeLines + "\ndoublesong Short\t3:45\n" +
         "doublesong A left part long enough to wrap past the column's end\tthe right part\n" +
         "doublesong " + repeated("W", 14) + "\t" + repeated("r", 20) + "\n\tNext\n" +
         "right side\n\t" + kThreeLines + "\n\tSecond\n",
     {}},
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.what; }

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, FindingsAsTheGeometryGivesThem) {
  const FitCase& c = GetParam();
  JobRun r = run_job(translated(c.description, c.type));
  ASSERT_FALSE(r.gs.failed()) << r.gs.summary();
  EXPECT_EQ(r.printed.other, "");
  EXPECT_EQ(r.printed.findings, c.findings);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, Fit, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The shipped examples fit: the descriptions for the cover type they are
// made for (DAT for dat-*.cov, as the README's pictures are made), the
// hand-written programs behind the prepender's prologue.
TEST(Fit, ShippedExamplesGiveNoFindings) {
  int examples = 0;
  for (const auto& e : fs::directory_iterator(source_path("examples"))) {
    const std::string file = e.path().filename().string();
    const std::string ext = e.path().extension().string();
    std::string program;
    if (ext == ".cov") {
      program = translated(read_file(e.path().string()), file.rfind("dat-", 0) == 0 ? 'd' : 'c');
    } else if (ext == ".ps") {
      RunResult cat = run_program({inlaycat_path(), e.path().string()});
      ASSERT_EQ(cat.status, 0) << cat.err;
      program = cat.out;
    } else {
      continue;
    }
    SCOPED_TRACE(file);
    ++examples;
    JobRun r = run_job(program);
    EXPECT_FALSE(r.gs.failed()) << r.gs.summary();
    EXPECT_EQ(r.printed.findings, std::vector<FindingLine>{});
  }
  EXPECT_GE(examples, 5) << "the shipped examples are missing";
}

// A hand-written program behind the prepender's prologue, one page.
std::string handwritten(const std::string& prefix, bool wrap_up) {
  std::string p = "CassCover\nLeftCover\nLeftSide\n";
  for (int k = 1; k <= 32; ++k) p += "(" + prefix + std::to_string(k) + ") LeftSong\n";
  // Shown by the program itself: a call of its own.
  p += "72 72 moveto (" + prefix + " \\360\\237\\230\\200) ShowText\n";
  return p + (wrap_up ? "WrapUp\n" : "");
}

std::string prepended(const std::vector<std::string>& programs) {
  ScratchDir dir;
  std::vector<std::string> argv = {inlaycat_path()};
  for (std::size_t i = 0; i < programs.size(); ++i) {
    argv.push_back(dir.write("program" + std::to_string(i) + ".ps", programs[i]));
  }
  RunResult cat = run_program(argv);
  EXPECT_EQ(cat.status, 0) << cat.err;
  return cat.out;
}

// A program that ends without WrapUp prints no findings of its own;
// FlushFindings, run after it, prints those of its unfinished page.
TEST(Fit, FlushFindingsAfterAJobWithoutWrapUp) {
  const std::string job = prepended({handwritten("S", false)});
  JobRun plain = run_job(job);
  ASSERT_FALSE(plain.gs.failed()) << plain.gs.summary();
  EXPECT_EQ(plain.gs.out, "");

  const std::vector<FindingLine> pending = {{1, 1, "below", "0", 32, "S32"},
                                            {1, 1, "glyph", "U+1F600", 33, "S " + kSmile}};
  JobRun flushed = run_job(job, {"-c", "FlushFindings"});
  ASSERT_FALSE(flushed.gs.failed()) << flushed.gs.summary();
  EXPECT_EQ(flushed.printed.other, "");
  EXPECT_EQ(flushed.printed.findings, pending);
  // Once written, they are gone: a second flush writes nothing.
  JobRun twice = run_job(job, {"-c", "FlushFindings FlushFindings"});
  EXPECT_EQ(twice.printed.findings, pending);
}

// The pages and the calls are counted through the job: over two programs,
// each behind a prologue of its own, and over pages that a program wraps
// in save and restore of its own, which take back nothing of the count.
TEST(Fit, PagesCountThroughTheJob) {
  const std::vector<FindingLine> expected = {{1, 1, "below", "0", 32, "A32"},
                                             {1, 1, "glyph", "U+1F600", 33, "A " + kSmile},
                                             {2, 1, "below", "0", 65, "B32"},
                                             {2, 1, "glyph", "U+1F600", 66, "B " + kSmile}};
  const std::string two_prologues = prepended({handwritten("A", true), handwritten("B", true)});
  const std::string save_and_restore =
      prepended({"save\n" + handwritten("A", true) + "restore\nsave\n" + handwritten("B", true) +
                 "restore\n"});
  for (const std::string& job : {two_prologues, save_and_restore}) {
    JobRun r = run_job(job);
    ASSERT_FALSE(r.gs.failed()) << r.gs.summary();
    EXPECT_EQ(r.printed.other, "");
    EXPECT_EQ(r.printed.findings, expected);
  }
}

// A string that a program shows with ShowText itself is a call of its own,
// also where an earlier string held the same text, and also before any
// call; a string that is part of the text of the call before it belongs to
// that call, where a character already noted is not noted again.
TEST(Fit, StringsAProgramShowsItselfAreCallsOfTheirOwn) {
  const std::string own = "(A \\360\\237\\230\\200) ShowText\n";
  JobRun r = run_job(prepended({"CassCover\nLeftCover\n72 72 moveto\n" + own + own +
                                "(T \\360\\237\\230\\200) FullTitle\n"
                                "(\\360\\237\\230\\200) ShowText\nWrapUp\n"}));
  ASSERT_FALSE(r.gs.failed()) << r.gs.summary();
  EXPECT_EQ(r.printed.other, "");
  EXPECT_EQ(r.printed.findings,
            (std::vector<FindingLine>{{1, 1, "glyph", "U+1F600", 1, "A " + kSmile},
                                      {1, 1, "glyph", "U+1F600", 2, "A " + kSmile},
                                      {1, 1, "glyph", "U+1F600", 3, "T " + kSmile}}));
}

// Strings that a program shows itself print over each other and over the
// text of calls: each is a call of its own, numbered when first found in a
// finding (the one printed over first, then the one printing).
TEST(Fit, StringsAProgramShowsItselfPrintOverText) {
  JobRun r =
      run_job(prepended({"CassCover\nLeftCover\n(Title)FullTitle\n20 100 moveto (Here) ShowText\n"
                         "20 100 moveto (Again) ShowText\n130 375.8 moveto (Over) ShowText\n"
                         "20 200 moveto (Apart) ShowText\nWrapUp\n"}));
  ASSERT_FALSE(r.gs.failed()) << r.gs.summary();
  EXPECT_EQ(r.printed.other, "");
  EXPECT_EQ(r.printed.findings,
            (std::vector<FindingLine>{{1, 1, "over", over_detail(2, "Here"), 3, "Again"},
                                      {1, 1, "over", over_detail(1, "Title"), 4, "Over"}}));
}

// Ghostscript writes a PDF or a picture to standard output where the
// output file is "-", and the prologue's print goes there too, into the
// file. -sstdout=%stderr sends what the job prints to standard error and
// keeps the file clean.
TEST(Fit, LinesStayOutOfOutputOnStandardOutput) {
  ScratchDir dir;
  const std::string job = dir.write("job.ps", translated("left side\n" + songs("S", 32), 'c'));
  const std::vector<FindingLine> expected = {{1, 1, "below", "0", 32, "S32"}};
  struct Device {
    const char* device;
    std::string signature;
  };
  for (const Device& d : {Device{"pdfwrite", "%PDF-"}, Device{"png16m", "\x89PNG\r\n\x1a\n"}}) {
    SCOPED_TRACE(d.device);
    const std::string device = std::string("-sDEVICE=") + d.device;
    RunResult kept = run_ghostscript({device, "-sOutputFile=-", "-sstdout=%stderr", job}, 60);
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out.rfind(d.signature, 0), 0u);
    EXPECT_EQ(kept.out.find("%%Finding"), std::string::npos);
    SplitOutput printed = split_findings(kept.err);
    EXPECT_EQ(printed.findings, expected);
    EXPECT_EQ(printed.other, "");

    // Without it the line lands in the file, ahead of the PDF or picture.
    RunResult mixed = run_ghostscript({device, "-sOutputFile=-", job}, 60);
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_EQ(mixed.out.rfind("%%Finding: 1 1 below 0 32 <533332>\n", 0), 0u)
        << mixed.out.substr(0, 40);
  }
}

}  // namespace
