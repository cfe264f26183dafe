// The translator's output for hostile descriptions, run in Ghostscript: text
// that could end a comment or a string literal early must stay inside it, so
// the job runs to its end without an error and nothing of the user's text
// is executed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "finding_lines.h"
#include "support.h"

namespace {

using namespace std::string_literals;

struct Job {
  int status = -1;
  std::string printed;                // what the job printed, Ghostscript's messages included
  std::vector<FindingLine> findings;  // the prologue's finding lines, kept apart from it
};

// Translates `description` and runs the result.
Job run_job(const std::string& description, const std::vector<std::string>& options = {}) {
  ScratchDir d;
  std::string cov = d.write("in.cov", description);
  RunResult t = run_program({inlayer_path(), "-o", d.file("out.ps"), cov});
  EXPECT_EQ(t.status, 0);
  std::vector<std::string> args = options;
  args.push_back(d.file("out.ps"));
  RunResult r = run_ghostscript(args);
  SplitOutput printed = split_findings(r.out + r.err);
  return {r.status, printed.other, printed.findings};
}

// Counts the pages that the job prints and announces its end, from the
// user's own code.
const std::string kCountPages =
    "begcode\n/Pages 0 def\n/showpage { /Pages Pages 1 add def } def\nendcode\n";
const std::string kReportPages = "begcode\n(pages: ) print Pages ==\nendcode\n";

// A form feed ends a PostScript comment; the translator marks the text
// behind it as comment again.
TEST(HostileText, FormFeedInCommentRunsNothing) {
  Job job = run_job(kCountPages +
                    "% x\fshowpage\n"
                    "% \f(oops) print\n"
                    "%\f\f(oops) print\n"
                    "%%\f%\fshowpage\n" +
                    kReportPages);
  EXPECT_EQ(job.status, 0);
  EXPECT_EQ(job.printed, "pages: 0\n");
}

// Every string command, and songs of every justification, with text that
// could leave the string literal: lone and doubled backslashes, escaped and
// unbalanced parentheses, braces, PostScript's own escapes, a comment sign,
// a form feed, NUL, bytes above 127.
TEST(HostileText, StringsStayStrings) {
  const std::vector<std::string> texts = {
      "ends\\",
      "two\\\\",
      "three\\\\\\",
      "((((",
      "))))",
      "a\\(b",
      "a\\\\(b",
      "a\\)b)",
      "{ showpage }",
      "} showpage {",
      "\\) showpage (",
      "oct\\351al \\n\\t\\b\\f",
      "100% (oops) print",
      "nul\0byte"s,
      "form\ffeed",
      "high \x80\xa9\xff bytes",
  };
  std::string description = kCountPages + "left side\n";
  for (const std::string& t : texts) {
    for (const char* command : {"left title ", "full artist ", "right tab ", "tapeno ", "date ",
                                "noise ", "full song ", "left print ", "right line "}) {
      description += command + t + "\n";
    }
    description += "\t" + t + "\n";
    description += "doublesong " + t + "\t" + t + "\n";
    description += "doubleline " + t + "\t" + t + "\n";
  }
  description += "right songs\n\t" + texts[0] + "\ncenter songs\n\t" + texts[5] + "\n";
  Job job = run_job(description + kReportPages);
  EXPECT_EQ(job.status, 0);
  EXPECT_EQ(job.printed, "pages: 0\n");
}

// Binary and wide-character descriptions: whatever the translator makes of
// them runs without an error and prints its one page.
TEST(HostileText, BinaryDescriptions) {
  std::string noise;
  std::uint32_t seed = 7;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise.push_back(static_cast<char>(seed >> 24));
  }
  std::string wide;
  for (char c : std::string("full title Tape\r\nleft side\r\n\tSong\r\n")) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  const std::string descriptions[] = {
      noise,
      "\xff\xfe" + wide,
      "left side\n\tso\0ng\n%\0c\n\0\nfull title A\0B\n"s,
      "\t" + std::string(1 << 20, 'x'),
  };
  for (const std::string& d : descriptions) {
    SCOPED_TRACE(d.size());
    Job job = run_job(kCountPages + d + "\n" + kReportPages);
    EXPECT_EQ(job.status, 0);
    EXPECT_EQ(job.printed, "pages: 0\n");
  }
}

}  // namespace
