// The fuzz target's output checks: that they catch the faults they are there
// for, and that the translator passes them on the fuzz seeds and on the
// inputs that the fuzzer once found, run as the target runs them.
#include "output_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "prologue_text.h"
#include "support.h"
#include "translator.h"

namespace {

const std::string kPrologue =
    "%!PS\n/LeftSong { pop } def\n/FullTitle { pop } def\n/WrapUp {} def\n/LeftCover {} def\n"
    "/CassCover {} def\n/DoubleSong { pop pop } def\n/SongSize 8 def\n%%EndPrologue\n\n";
const std::string kFraming = "CassCover\n%%Page: 1 1\nLeftCover\n";

std::string check(const std::string& body, const std::string& input = "") {
  return check_translation(input, kPrologue + kFraming + body, 'c', kPrologue,
                           defined_names(kPrologue));
}

TEST(OutputCheck, NamesComeFromDefinitionLines) {
  auto names = defined_names(kPrologue);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
            (std::vector<std::string>{"CassCover", "DoubleSong", "FullTitle", "LeftCover",
                                      "LeftSong", "SongSize", "WrapUp"}));
}

TEST(OutputCheck, AcceptsWellFormedTranslations) {
  const char* bodies[] = {
      "",
      "(A)FullTitle\n(x \\(y\\) \\{z\\})LeftSong\n(a\\\\)(b)DoubleSong\nWrapUp\n",
      "(nested (parens) kept)FullTitle\n(oct\\351al)LeftSong\n",
      "% c\f%still a comment\n%\f\n\n",
      "/TitleSize 14 def\n/Helvetica 9 NewFont\n% x NewFont\n",
      "%%%%%%%%%%%%%%%%%%%%%%\n%% BEGIN USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n"
      "(unbalanced\nAnything\n"
      "%%%%%%%%%%%%%%%%%%%%%%\n%% END USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n(A)FullTitle\n",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(check(body), "");
  }
}

TEST(OutputCheck, RejectsBrokenTranslations) {
  struct Case {
    std::string body;
    const char* reason;
  } cases[] = {
      {"(A\\)FullTitle\n", "string literal not closed on its line"},
      {"(A\\\nB)FullTitle\n", "string literal not closed on its line"},
      {"(A(B)FullTitle\n", "string literal not closed on its line"},
      {"(A)Song\n", "not a procedure of the prologue"},
      {"(A)FullTitle junk\n", "not a procedure of the prologue"},
      {"(A) FullTitle\n", "not a procedure of the prologue"},
      {"(A)\n", "string literal without a procedure"},
      {"% x\fshowpage\n", "text behind a form feed leaves the comment"},
      {"% x\r(oops) print\n", "carriage return in a comment"},
      {"%%%%%%%%%%%%%%%%%%%%%%\n%% BEGIN USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\nx\n",
       "user code block without its end"},
      {"(Caf\xE9)FullTitle\n", "string literal not UTF-8"},
      {"(Bj\xC3\xB6rk)(\xC3)DoubleSong\n", "string literal not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string what = check(c.body);
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
  }
  auto names = defined_names(kPrologue);
  EXPECT_EQ(check_translation("", kPrologue.substr(1) + kFraming, 'c', kPrologue, names),
            "the prologue is not written whole");
  EXPECT_EQ(check_translation("", kPrologue + kFraming, 'd', kPrologue, names),
            "the framing of page 1 is missing");
  EXPECT_EQ(check_translation("", kPrologue + kFraming + "WrapUp", 'c', kPrologue, names),
            "the output ends inside a line");
}

// A literal may end inside a character only where the input has a line
// that is read in pieces; UTF-8 is accepted whole everywhere.
TEST(OutputCheck, LiteralsOfSplitLines) {
  const std::string cut = "(a\xC3)LeftSong\n(Bj\xC3\xB6rk)FullTitle\n";
  EXPECT_EQ(check(cut, "\t" + std::string(600, 'a') + "\n"), "");
  EXPECT_NE(check(cut, "\t" + std::string(510, 'a') + "\n"), "");
  EXPECT_NE(check("(\xC3"
                  "a)LeftSong\n",
                  "\t" + std::string(600, 'a') + "\n"),
            "");
}

// The literals that a watched translation tells of must stand in its
// output, in order, where calls begin, from the lines of the input in order.
TEST(OutputCheck, ToldLiterals) {
  const std::string input = "full title A\n\tB\n/x (B) def\n\tB";  // four lines
  const std::string out = "(A)FullTitle\n(B)LeftSong\n/x (B) def\n(A)(B)DoubleSong\n";
  struct Case {
    std::vector<ToldLiteral> told;
    const char* reason;  // empty where the list is right
  } cases[] = {
      {{}, ""},
      {{{1, "(A)"}, {2, "(B)"}, {4, "(A)"}, {4, "(B)"}}, ""},
      {{{2, "(A)"}, {1, "(B)"}}, "told of line 1, after line 2"},
      {{{5, "(A)"}}, "told of line 5, after line 1 of 4"},
      {{{1, "(A"}}, "is no string literal"},
      {{{1, "(C)"}}, "not in the output where a call begins"},
      {{{4, "(B)"}, {4, "(A)"}, {4, "(A)"}}, "not in the output where a call begins"},
      // The third is not the (B) of the definition, where no call begins.
      {{{1, "(A)"}, {2, "(B)"}, {3, "(B)"}, {4, "(B)"}}, "literal 4 (B) told is not in the output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told.size());
    const std::string what = check_told_literals(input, out, c.told);
    if (*c.reason == '\0') {
      EXPECT_EQ(what, "");
    } else {
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
}

TEST(OutputCheck, TestReport) {
  const std::string header = "inlayer: Testing input cassette file ...\n";
  const std::string input = "% c\n\tSong\nFULL Title My Tape\nLeft LEFTtitle X\nbogus\n";
  const std::string good = header +
                           "% c\nCopying line: \tSong\n"
                           "Command found (title) >>full title My Tape<<\n"
                           "Command found (Command not found) >>left lefttitle X<<\n"
                           "Command found (Command not found) >>bogus<<\n";
  EXPECT_EQ(check_test_report(input, good, "inlayer"), "");

  auto broken = [&](const std::string& from, const std::string& to) {
    std::string out = good;
    out.replace(out.find(from), from.size(), to);
    return check_test_report(input, out, "inlayer");
  };
  EXPECT_NE(broken("My Tape", "my tape"), "");  // lowered beyond the command words
  EXPECT_NE(broken("(title)", "(tab)"), "");    // not the line's command
  EXPECT_NE(broken("(Command not found) >>bogus", "(Invalid variation) >>bogus"), "");
  EXPECT_NE(broken("Copying line: \tSong\n", ""), "");  // a line missing
  EXPECT_NE(broken("% c\n", "% c\n% c\n"), "");         // a line too many
  EXPECT_NE(broken("inlayer:", "inlaycat:"), "");
}

TEST(OutputCheck, Messages) {
  EXPECT_EQ(
      check_messages("Error: Command not found (x)\ninlayer: Invalid cover type (full cover)\n"
                     "EndCode without a BegCode!\n",
                     "inlayer"),
      "");
  EXPECT_NE(check_messages("inlayer: Internal error - invalid justification (0)\n", "inlayer"), "");
  EXPECT_NE(check_messages("Error: Command not found (x)", "inlayer"), "");
  EXPECT_NE(check_messages("Error: Command not found (x\n)\n", "inlayer"), "");
}

TEST(OutputCheck, InputLines) {
  std::string input =
      "\xEF\xBB\xBF"
      "a\r\nb\n" +
      std::string(600, 'c') + "\nd";
  std::vector<std::string_view> lines = input_lines(input);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], std::string(511, 'c'));
  EXPECT_EQ(lines[3], std::string(89, 'c'));
  EXPECT_EQ(lines[4], "d");
}

// Keeps every literal that a translation tells of.
class LiteralLog final : public LiteralObserver {
 public:
  void literal_written(long file_line, std::string_view literal) override {
    told.push_back({file_line, std::string(literal)});
  }
  std::vector<ToldLiteral> told;
};

// The translation of `input` in translate mode, watched by `observer` where
// there is one; `err` gets the messages.
std::string translated(const std::string& input, CoverType cover, std::string& err,
                       LiteralObserver* observer) {
  std::string out;
  Diagnostics diagnostics("inlayer", &err);
  InStream in(input);
  OutStream ofp(&out);
  Translator(kCoverPrologue, diagnostics, observer).translate(in, ofp, cover, Mode::translate);
  ofp.flush();
  return out;
}

// Runs the translation routine on `input` in both modes, and watched, as the
// fuzz target does, and checks the outputs and the messages.
void expect_checks_pass(const std::string& input) {
  static const auto names = defined_names(kCoverPrologue);
  for (CoverType cover : {CoverType::cassette, CoverType::dat}) {
    std::string err;
    const std::string out = translated(input, cover, err, nullptr);
    const int cov_type = cover == CoverType::cassette ? 'c' : 'd';
    EXPECT_EQ(check_translation(input, out, cov_type, kCoverPrologue, names), "");
    EXPECT_EQ(check_messages(err, "inlayer"), "");

    std::string watched_err;
    LiteralLog log;
    EXPECT_EQ(translated(input, cover, watched_err, &log), out);
    EXPECT_EQ(watched_err, err);
    EXPECT_EQ(check_told_literals(input, out, log.told), "");
  }
  std::string report;
  std::string err;
  Diagnostics diagnostics("inlayer", &err);
  {
    InStream in(input);
    OutStream ofp(&report);
    Translator(kCoverPrologue, diagnostics).translate(in, ofp, CoverType::cassette, Mode::test);
  }
  EXPECT_EQ(err, "");
  EXPECT_EQ(check_test_report(input, report, diagnostics.program()), "");
}

TEST(FuzzInputs, SeedsAndFindingsPass) {
  std::vector<std::filesystem::path> files;
  for (const char* dir : {"tests/fuzz/seeds", "tests/fuzz/findings"}) {
    if (!std::filesystem::is_directory(source_path(dir))) continue;
    for (const auto& entry : std::filesystem::directory_iterator(source_path(dir))) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 8u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect_checks_pass(read_file(file.string()));
  }
}

}  // namespace
