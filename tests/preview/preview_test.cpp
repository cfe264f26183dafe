// The preview command before Ghostscript runs, or where there is none: the
// command line, unreadable inputs, outputs that would overwrite the input,
// and the PostScript it writes without Ghostscript.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "preview_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kUsage =
    "Usage: inlayer-preview [-c|-d] [--serve [--port N] [--listen ADDRESS]] INPUT [BASENAME]\n";
const std::string kNoGhostscript =
    "inlayer-preview: Ghostscript (gs) not found: no PDF, pictures or fit check made; install it "
    "(Debian, Ubuntu: apt install ghostscript) and run again\n";

const std::string kDescription = "full title Test Tape\nleft side\n\tFirst Song\n";
const std::string kHandWritten = "CassCover\n%%Page: 1 1\nLeftCover\n(Hand) FullTitle\nWrapUp\n";

// A folder with a description, one saved as UTF-16, a hand-written
// program and a subfolder.
void add_inputs(const ScratchDir& d) {
  d.write("tape.cov", kDescription);
  d.write("utf16.cov", std::string("\xFF\xFE" "f\0u\0l\0l\0\n\0", 12));
  d.write("hand.ps", kHandWritten);
  fs::create_directory(d.file("sub"));
}

TEST(PreviewCommandLine, MistakesEndWithStatus2AndWriteNothing) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "inlayer-preview: No input named\n" + kUsage},
      {{"-c"}, "inlayer-preview: No input named\n" + kUsage},
      {{"-x", "tape.cov"}, "inlayer-preview: Invalid option (-x)\n" + kUsage},
      {{"-dat", "tape.cov"}, "inlayer-preview: Invalid option (-dat)\n" + kUsage},
      {{"-o", "x", "tape.cov"}, "inlayer-preview: Invalid option (-o)\n" + kUsage},
      {{"--helpme", "tape.cov"}, "inlayer-preview: Invalid option (--helpme)\n" + kUsage},
      // Behind "--" a --help or --version is the name of the input.
      {{"--", "--version"}, "inlayer-preview: Can't read --version: No such file or directory\n"},
      {{"tape.cov", "a", "b"}, "inlayer-preview: Too many arguments\n" + kUsage},
      {{"-d", "hand.ps"},
       "inlayer-preview: -d is for cover descriptions; a PostScript program chooses its covers "
       "itself (hand.ps)\n" +
           kUsage},
      // Why an input cannot be read is said.
      {{"missing.cov"}, "inlayer-preview: Can't read missing.cov: No such file or directory\n"},
      {{"sub"}, "inlayer-preview: Can't read sub: Is a directory\n"},
      {{""}, "inlayer-preview: Can't read : No such file or directory\n"},
      // Standard input needs a name for the outputs.
      {{"-"},
       "inlayer-preview: A description read from standard input (-) needs a BASENAME\n" + kUsage},
      {{"-d", "-"},
       "inlayer-preview: A description read from standard input (-) needs a BASENAME\n" + kUsage},
      // Refused as the translator refuses it, before anything is written.
      {{"utf16.cov"}, "inlayer-preview: Can't translate utf16.cov: UTF-16 text; save it as UTF-8\n"},
      {{"tape.cov", "sub/"}, "inlayer-preview: No file name in the base name (sub/)\n"},
      {{"tape.cov", "."}, "inlayer-preview: No file name in the base name (.)\n"},
      {{"tape.cov", "sub/.."}, "inlayer-preview: No file name in the base name (sub/..)\n"},
      // A folder that is not there.
      {{"tape.cov", "nope/x"}, "inlayer-preview: Can't write nope/x.ps\n"},
      // The live preview's port: a number from 1 to 65535.
      {{"--serve", "--port", "0", "tape.cov"},
       "inlayer-preview: Invalid port (0): give a number from 1 to 65535\n" + kUsage},
      {{"--serve", "--port", "65536", "tape.cov"},
       "inlayer-preview: Invalid port (65536): give a number from 1 to 65535\n" + kUsage},
      {{"--serve", "--port", "80x", "tape.cov"},
       "inlayer-preview: Invalid port (80x): give a number from 1 to 65535\n" + kUsage},
      {{"--serve", "--port", "", "tape.cov"},
       "inlayer-preview: Invalid port (): give a number from 1 to 65535\n" + kUsage},
      {{"--serve", "--port"}, "inlayer-preview: --port needs a value\n" + kUsage},
      {{"--serve", "--listen"}, "inlayer-preview: --listen needs a value\n" + kUsage},
      // Where the page is served means nothing without it.
      {{"--port", "8000", "tape.cov"}, "inlayer-preview: --port and --listen are for --serve\n" + kUsage},
      {{"--listen", "::1", "tape.cov"}, "inlayer-preview: --port and --listen are for --serve\n" + kUsage},
      // Only a file can be followed through its saves.
      {{"--serve", "sub"}, "inlayer-preview: Can't follow sub: --serve needs a file\n"},
      {{"--serve", "missing.cov"}, "inlayer-preview: Can't follow missing.cov: --serve needs a file\n"},
      {{"--serve", "-", "out"}, "inlayer-preview: Can't follow -: --serve needs a file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ScratchDir d;
    add_inputs(d);
    RunResult r = preview_in(d, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(files_in(d),
              (std::vector<std::string>{"hand.ps", "sub", "tape.cov", "utf16.cov"}));
  }
}

TEST(PreviewCommandLine, HelpEndsWithTheUsageLine) {
  ScratchDir d;
  RunResult r = preview_in(d, {"-h", "tape.cov"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  ASSERT_GT(r.err.size(), kUsage.size());
  EXPECT_EQ(r.err.substr(r.err.size() - kUsage.size()), kUsage);
  EXPECT_TRUE(files_in(d).empty());
}

TEST(PreviewOutputs, NeverOverwriteTheInput) {
  enum Link { kNone, kHard, kSymbolic };
  const struct {
    std::string input;
    std::vector<std::string> args;
    std::string clash;  // the output that is the input
    Link link = kNone;  // `clash` made as a link to the input
  } cases[] = {
      {"hand.ps", {"hand.ps"}, "hand.ps"},
      {"hand.ps", {"hand.ps", "hand"}, "hand.ps"},
      {"notes.pdf", {"notes.pdf"}, "notes.pdf"},
      {"cover.png", {"-d", "cover.png"}, "cover.png"},
      {"sheet-3.png", {"sheet-3.png", "sheet"}, "sheet-3.png"},
      {"tape.cov", {"tape.cov", "out"}, "out.ps", kHard},
      {"tape.cov", {"tape.cov", "out"}, "out.pdf", kSymbolic},
      // A later page's picture already there as a link to the input.
      {"hand.ps", {"hand.ps", "out"}, "out-2.png", kSymbolic},
      {"hand.ps", {"hand.ps", "out"}, "out-3.png", kHard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clash);
    ScratchDir d;
    d.write(c.input, kDescription);
    if (c.link == kHard) fs::create_hard_link(d.file(c.input), d.file(c.clash));
    if (c.link == kSymbolic) fs::create_symlink(c.input, d.file(c.clash));
    const std::vector<std::string> before = files_in(d);
    RunResult r = preview_without_gs(d, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "inlayer-preview: Writing " + c.clash + " would overwrite the input " +
                         c.input + "; give another BASENAME\n");
    EXPECT_EQ(files_in(d), before);
    EXPECT_EQ(read_file(d.file(c.input)), kDescription);
  }
}

TEST(PreviewWithoutGhostscript, WritesThePostScriptAndSaysWhatIsMissing) {
  const struct {
    std::string input, content;
    std::vector<std::string> args;
    std::string written;                 // the PostScript file
    std::vector<std::string> reference;  // the program run by hand that writes the same
    std::string translator_err;          // passed on from the translator
    int status;
  } cases[] = {
      {"tape.cov", kDescription, {"tape.cov"}, "tape.ps", {inlayer_path(), "tape.cov"}, "", 0},
      {"tape.cov",
       kDescription,
       {"-d", "tape.cov"},
       "tape.ps",
       {inlayer_path(), "-d", "tape.cov"},
       "",
       0},
      {"tape.cov",
       kDescription,
       {"-d", "-c", "tape.cov", "cass"},
       "cass.ps",
       {inlayer_path(), "-c", "tape.cov"},
       "",
       0},
      {"hand.ps",
       kHandWritten,
       {"hand.ps", "night"},
       "night.ps",
       {inlaycat_path(), "hand.ps"},
       "",
       0},
      // A name that the translator could take for an option.
      {"-odd.cov",
       kDescription,
       {"--", "-odd.cov", "100%"},
       "100%.ps",
       {inlayer_path(), "./-odd.cov"},
       "",
       0},
      // Errors in the description reach the user, each with its line as
      // FILE:LINE: in front of the translator's message, and count as a
      // report.
      {"bad.cov",
       "full title X\nbogus line\n",
       {"bad.cov"},
       "bad.ps",
       {inlayer_path(), "bad.cov"},
       "bad.cov:2: Error: Command not found (bogus line)\n",
       1},
      // Every kind of message about a line, among lines that give none: a
      // command word the translator lacks, an invalid variation, data
      // missing or wrong; the same message twice on different lines; a
      // line longer than 511 bytes, one line of the file, whose second
      // piece the translator judges as a line of its own; a user code
      // block whose lines are counted.
      {"all.cov",
       "full title " + std::string(600, 'x') + "\nbegcode\n(a) pop\nendcode\n" +
           "frobnicate\ncenter side\n\tsong\nset\nfull cover\n" +
           "frobnicate\ndoublesong\nendcode\n",
       {"all.cov"},
       "all.ps",
       {inlayer_path(), "all.cov"},
       "all.cov:1: Error: Command not found (" + std::string(100, 'x') + ")\n" +
           "all.cov:5: Error: Command not found (frobnicate)\n"
           "all.cov:6: Error: Invalid variation (center side)\n"
           "all.cov:8: inlayer: Nothing following set command (set)\n"
           "all.cov:9: inlayer: Invalid cover type (full cover)\n"
           "all.cov:10: Error: Command not found (frobnicate)\n"
           "all.cov:11: No song titles given for double song (doublesong)\n"
           "all.cov:12: EndCode without a BegCode!\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ScratchDir d;
    d.write(c.input, c.content);
    RunResult r = preview_without_gs(d, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "wrote " + c.written + "\n");
    EXPECT_EQ(r.err, c.translator_err + kNoGhostscript);
    std::vector<std::string> expected = {c.input, c.written};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(d), expected);
    RunResult by_hand = run_program(c.reference, "", d.path());
    EXPECT_EQ(read_file(d.file(c.written)), by_hand.out);
  }
}

}  // namespace
