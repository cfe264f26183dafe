// --help and --version of every program: what they write, where, and with
// which status; and that they end the run before the arguments behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

// One program under test: `name` is how it names itself in its version and usage lines, and `path`
// is the built binary that is run.
struct Program {
  std::string name;
  std::string path;
  // The options the manual page lists, each of which has a line of its own.
  std::vector<std::string> options;
  // The manual pages the help names, as `man` is given them.
  std::vector<std::string> manuals;
};

// inlayer-import is tested only when the build defines IMPORT_BIN; its help shows "-h, --help" on
// one line, so that whole string is matched as one option.
std::vector<Program> programs() {
  std::vector<Program> list = {
      {"inlayer",
       inlayer_path(),
       {"-c", "-d", "-h", "-i", "-o OUTFILE", "-t", "--help", "--version"},
       {"man inlayer", "man 5 inlayer"}},
      {"inlaycat", inlaycat_path(), {"-h", "-o OUTFILE", "--help", "--version"}, {"man inlaycat"}},
      {"inlayer-preview",
       preview_path(),
       {"-c", "-d", "--serve", "--port N", "--listen ADDRESS", "-h", "--help", "--version"},
       {"man inlayer-preview"}},
  };
#ifdef IMPORT_BIN
  list.push_back({"inlayer-import",
                  IMPORT_BIN,
                  {"-o FILE", "--artist TEXT", "--title TEXT", "--date TEXT", "--noise TEXT",
                   "--tape LENGTH", "--dat MINUTES", "-h, --help", "--version"},
                  {"man inlayer-import"}});
#endif
  return list;
}

// Splits at each line feed, keeping a last line that has none; a final line feed adds no empty
// line, so "a\n\nb\n" gives {"a", "", "b"}, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// rfind with position 0 can only match at the start, so this tests for a prefix without scanning
// the rest of each line.
bool has_line_starting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(About, VersionIsTheProgramAndTheProjectVersion) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    // The version goes to standard output alone, as exactly the program's name, a space and the
    // project version.
    RunResult r = run_program({p.path, "--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, p.name + " " + EXPECTED_VERSION + "\n");
  }
}

TEST(About, HelpHasTheUsageALineForEachOptionAndTheManual) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    RunResult r = run_program({p.path, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The output must end in a line feed, so the last line that lines_of returns is complete.
    ASSERT_EQ(r.out.back(), '\n');
    const std::vector<std::string> lines = lines_of(r.out);
    // At least the usage line, the manual line and one line per listed option.
    ASSERT_GE(lines.size(), p.options.size() + 2);
    EXPECT_EQ(lines.front().rfind("Usage: " + p.name + " ", 0), 0u) << lines.front();
    for (const std::string& option : p.options) {
      // Each option opens a line indented by two spaces and is followed by two spaces, so "-o"
      // alone would not match the "-o OUTFILE" line.
      EXPECT_TRUE(has_line_starting(lines, "  " + option + "  ")) << option;
    }
    EXPECT_EQ(lines.back().rfind("Manual: ", 0), 0u) << lines.back();
    for (const std::string& manual : p.manuals) {
      EXPECT_NE(lines.back().find(manual), std::string::npos) << manual;
    }
    // Every help line fits in 80 columns.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  }
}

// Nothing behind the option is read or written: no input translated or
// copied, no output file made.
TEST(About, EndsTheRunBeforeTheArgumentsBehind) {
  for (const Program& p : programs()) {
    for (const std::string option : {"--help", "--version"}) {
      SCOPED_TRACE(p.name + " " + option);
      ScratchDir d;
      // inlaycat reads PostScript; the other programs read cover descriptions.
      const std::string input = d.write(p.name == "inlaycat" ? "a.ps" : "a.cov", "full title A\n");
      // The preview gets -d first and a relative input resolved in the scratch folder; the others
      // get "-o out" behind the option, so any file "out" would show that the run went on.
      const std::vector<std::string> args =
          p.name == "inlayer-preview" ? std::vector<std::string>{p.path, "-d", option, "a.cov"}
                                      : std::vector<std::string>{p.path, option, "-o", "out", input};
      RunResult r = run_program(args, "", d.path());
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out, run_program({p.path, option}).out);
      EXPECT_FALSE(file_exists(d.file("out")));
      // For inlaycat a.ps is the input itself, so only the other programs are checked for having
      // made it.
      EXPECT_FALSE(file_exists(d.file("a.ps")) && p.name != "inlaycat");
    }
  }
}

// Left to right, as every option: what came before the option is written.
TEST(About, TranslationsBeforeTheOptionAreWritten) {
  ScratchDir d;
  const std::string cov = d.write("a.cov", "full title A\n");
  const std::string ps = d.write("a.ps", "(A) show\n");
  // Only the two programs that write their translation to standard output when no -o is given.
  for (const auto& [path, input] : {std::pair{inlayer_path(), cov}, {inlaycat_path(), ps}}) {
    SCOPED_TRACE(path);
    const std::string alone = run_program({path, input}).out;
    ASSERT_FALSE(alone.empty());
    // The input before --version is written once; the copy behind it is not.
    RunResult r = run_program({path, input, "--version", input});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, alone + run_program({path, "--version"}).out);
    // With -o before the input and --help behind it, the file gets the translation and standard
    // output gets only the help.
    r = run_program({path, "-o", d.file("out"), input, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(d.file("out")), alone);
    EXPECT_EQ(r.out, run_program({path, "--help"}).out);
  }
}

}  // namespace
