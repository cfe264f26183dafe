// The built prepender as a user runs it: help and usage, options, input and
// output files, messages, exit statuses, and the copy itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "prologue_text.h"
#include "support.h"

namespace {

// Help text that the tests expect on stderr, always followed by the usage text, whenever the run
// gives help; stdout stays empty unless inputs were copied before the help option.
const std::string kHelp =
    "This program inserts sleeve.ps in front of a PostScript program file.\n"
    "The output from this program is a PostScript program that prints covers.\n"
    "\n"
    "This program may be used as an alternative to using the language defined\n"
    "by the inlayer program to create cassette covers.\n";

// Builds the usage text for a given program name, so ProgramNameFromPath can expect it under a
// name taken from a link's path; it begins with an empty line, which sits between the help text
// and the usage.
std::string usage(const std::string& prog) {
  std::string s = "\nUsage:\t" + prog + " [-o outfile] pspgm ...\n";
  s += "-OR- for help, type:\n";
  s += "\t" + prog + " -h\n";
  s += "Where:\n";
  s += "\toutfile\tis the output file to create (default is stdout)\n";
  s += "\tpspgm\tis the postscript program to create the covers\n";
  return s;
}

const std::string kUsage = usage("inlaycat");
// The prepender's prologue as a string: each copied input is expected to be preceded by exactly
// this text.
const std::string kPrologue(kPrependerPrologue);

// Runs the built binary with the arguments, feeding stdin a line that a correct run never reads;
// dir becomes the working directory, so relative output names land in a scratch directory.
RunResult inlaycat(std::vector<std::string> args, const std::string& dir = "") {
  args.insert(args.begin(), inlaycat_path());
  return run_program(args, "stdin is never read\n", dir);
}

// Every byte value, then enough of them again to cross several read blocks.
std::string all_bytes() {
  // Every byte value once, then 3 x 65536 + 17 = 196625 more bytes of the same cycle: 196881 bytes
  // in all, ending 17 bytes into a cycle rather than on a block boundary.
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  std::string big;
  while (big.size() < 3 * 65536 + 17) big += s;
  return s + big.substr(0, 3 * 65536 + 17);
}

// rfind with position 0 returns 0 only when the prologue starts with the header line.
TEST(Prepender, PrologueEndsAsWritten) {
  // The copied text follows the prologue's closing lines directly.
  const std::string end = "\n%%EndPrologue\n\n";
  ASSERT_GE(kPrologue.size(), end.size());
  EXPECT_EQ(kPrologue.substr(kPrologue.size() - end.size()), end);
  EXPECT_EQ(kPrologue.rfind("%!PS-Adobe\n", 0), 0u);
}

// Without arguments the help goes to stderr and the run succeeds.
TEST(Prepender, NoArgumentsGiveHelp) {
  RunResult r = inlaycat({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kHelp + kUsage);
}

// The third case shows that inputs before -h are still copied and that everything after it, even
// an invalid -x and a -o without a name, is ignored; "-hxyz" also counts as help.
TEST(Prepender, HelpEndsTheRun) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  std::string b = d.write("b.ps", "(B) show\n");
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-h"}, ""},
      {{"-hxyz", a}, ""},
      {{a, b, "-h", a, "-x", "-o"}, kPrologue + "(A) show\n" + kPrologue + "(B) show\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    RunResult r = inlaycat(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, kHelp + kUsage);
  }
}

// The -o before -h has already truncated the output file, although nothing was copied into it.
TEST(Prepender, HelpAfterOutputFileLeavesItEmpty) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  std::string out = d.write("out.ps", "old contents\n");
  RunResult r = inlaycat({"-o", out, "-h", a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kHelp + kUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(file_exists(out));
  EXPECT_EQ(read_file(out), "");
}

// Each bad option stops the run with status 2 after the first input is copied, so the second copy
// of a never appears; a lone "-", "--" and upper-case letters are all invalid.
TEST(Prepender, InvalidOptionsEndTheRun) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  for (std::string bad :
       {"-", "-x", "-H", "-O", "-Help", "--", "-1", "--Help", "--help=1", "--version1"}) {
    SCOPED_TRACE(bad);
    RunResult r = inlaycat({a, bad, a});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kPrologue + "(A) show\n");
    EXPECT_EQ(r.err, "inlaycat: Invalid option (" + bad + ")\n" + kUsage);
  }
}

TEST(Prepender, InputFilesEachBehindTheirOwnPrologue) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  std::string b = d.write("b.ps", "(B) show\n");
  RunResult r = inlaycat({a, b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kPrologue + "(A) show\n" + kPrologue + "(B) show\n");
}

// A missing file and a directory are each reported and skipped; the status stays 0 and later
// inputs are still copied.
TEST(Prepender, UnopenableInputsAreSkipped) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  std::string b = d.write("b.ps", "(B) show\n");
  std::string missing = d.file("missing.ps");
  RunResult r = inlaycat({a, missing, d.path(), b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kPrologue + "(A) show\n" + kPrologue + "(B) show\n");
  EXPECT_EQ(r.err, "inlaycat: Can't open file " + missing + ".\n" + "inlaycat: Can't open file " +
                       d.path() + ".\n");
}

// The sizes go into the trace because the content is binary; comparing with == keeps a failing
// 196881-byte output out of the log.
TEST(Prepender, CopiesEveryByteAndAddsNothing) {
  ScratchDir d;
  const std::string contents[] = {
      "",
      "CassCover LeftCover (no line end) show",
      "one\r\ntwo\rthree\n\n\n",
      all_bytes(),
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    std::string f = d.write("in.ps", content);
    RunResult r = inlaycat({f});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out == kPrologue + content) << "output of " << r.out.size() << " bytes";
  }
}

TEST(Prepender, OutputFileNamedGluedOrSeparately) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  // The argument behind -o is the name, whatever it looks like.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"-oout.ps", a},
                                                                             {"-o", "out.ps", a},
                                                                             {"-o", "-h", a},
                                                                             {"-o", "-x", a},
                                                                             {"-o", "-o", a}}) {
    // "-oout.ps" yields "out.ps" from the glued form; otherwise the name is the next argument, so
    // the last three cases create files named "-h", "-x" and "-o".
    std::string name = args[0].size() > 2 ? args[0].substr(2) : args[1];
    SCOPED_TRACE(name);
    RunResult r = inlaycat(args, d.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(d.file(name)), kPrologue + "(A) show\n");
  }
}

// The first a goes to stdout; "one" is opened and then replaced at once by "two", so it stays
// empty; the glued "-o" form sends the last a to "three".
TEST(Prepender, OutputFileTakesEveryInputUpToTheNext) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  std::string b = d.write("b.ps", "(B) show\n");
  std::string c = d.write("c.ps", "(C) show\n");
  std::string one = d.file("one.ps"), two = d.file("two.ps"), three = d.file("three.ps");
  RunResult r = inlaycat({a, "-o", one, "-o", two, b, c, "-o" + three, a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kPrologue + "(A) show\n");
  EXPECT_TRUE(file_exists(one));
  EXPECT_EQ(read_file(one), "");
  EXPECT_EQ(read_file(two), kPrologue + "(B) show\n" + kPrologue + "(C) show\n");
  EXPECT_EQ(read_file(three), kPrologue + "(A) show\n");
}

// A -o without inputs still creates the file or empties an existing one.
TEST(Prepender, OutputFileAloneIsCreatedEmpty) {
  ScratchDir d;
  std::string out = d.write("out.ps", "old contents\n");
  RunResult r = inlaycat({"-o", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(file_exists(out));
  EXPECT_EQ(read_file(out), "");
}

// Every case exits with status 1, keeping the first a on stdout and never copying the second; a
// trailing -o with no name is reported as "(null)".
TEST(Prepender, UnopenableOutputEndsTheRun) {
  ScratchDir d;
  std::string a = d.write("a.ps", "(A) show\n");
  std::string bad = d.file("no/such/dir.ps");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{a, "-o", bad, a}, "inlaycat: Can't open output file " + bad + "!\n"},
      {{a, "-o" + d.path(), a}, "inlaycat: Can't open output file " + d.path() + "!\n"},
      {{a, "-o"}, "inlaycat: Can't open output file (null)!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    RunResult r = inlaycat(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kPrologue + "(A) show\n");
    EXPECT_EQ(r.err, c.err);
  }
  // The file named before is complete when the run ends.
  std::string out = d.file("out.ps");
  // Both copies reach out.ps before the unopenable output ends the run.
  RunResult r = inlaycat({"-o", out, a, a, "-o", bad, a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(out), kPrologue + "(A) show\n" + kPrologue + "(A) show\n");
}

TEST(Prepender, WriteFailureIsReported) {
  ScratchDir d;
  std::string a = d.write("a.ps", all_bytes());
  // Writes to /dev/full fail with no space left, so the copy fails while the open succeeds.
  RunResult r = inlaycat({"-o", "/dev/full", a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlaycat: Error writing /dev/full\n");
  // A later output is written as usual; the status still tells of the failure.
  std::string out = d.file("out.ps");
  // After the failure the run goes on: the next output gets the whole copy, and the status is
  // still 1.
  r = inlaycat({"-o/dev/full", a, "-o", out, a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlaycat: Error writing /dev/full\n");
  EXPECT_TRUE(read_file(out) == kPrologue + all_bytes());
  // An invalid option keeps its own status.
  r = inlaycat({"-o", "/dev/full", a, "-x"});
  // The invalid option's status 2 wins over the earlier write failure's 1, and both messages
  // appear in order.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "inlaycat: Error writing /dev/full\ninlaycat: Invalid option (-x)\n" + kUsage);
}

TEST(Prepender, OutputFileIsNotCopiedIntoItself) {
  // Larger than a read block, so that a copy would chase its own end.
  ScratchDir d;
  std::string a = d.write("a.ps", all_bytes());
  std::string out = d.file("out.ps");
  // Naming the output as an input is reported and skipped without changing the status; the inputs
  // around it are still copied.
  RunResult r = inlaycat({"-o", out, a, out, a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "inlaycat: Can't copy " + out + " into itself.\n");
  EXPECT_TRUE(read_file(out) == kPrologue + all_bytes() + kPrologue + all_bytes());
}

// The name in messages is the last path component, lower-cased, with the part from its last dot
// dropped: "Pre.Pender.EXE" gives "pre.pender".
TEST(Prepender, ProgramNameFromPath) {
  ScratchDir d;
  std::string link = d.file("Pre.Pender.EXE");
  ASSERT_EQ(symlink(inlaycat_path().c_str(), link.c_str()), 0);
  RunResult r = run_program({link, "-X"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "pre.pender: Invalid option (-X)\n" + usage("pre.pender"));
  r = run_program({link});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kHelp + usage("pre.pender"));
  // A backslash separates directories too.
  link = d.file("Tools\\Cat.Ps.Exe");
  ASSERT_EQ(symlink(inlaycat_path().c_str(), link.c_str()), 0);
  r = run_program({link, "-"});
  EXPECT_EQ(r.err, "cat.ps: Invalid option (-)\n" + usage("cat.ps"));
}

}  // namespace
