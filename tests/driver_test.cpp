// The built translator as a user runs it: options, files, interactive mode,
// messages and exit statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support.h"

namespace {

// The usage line, with a tab after "Usage:", written after each invalid option and at the end of
// the help.
const std::string kUsage = "Usage:\tinlayer [-i] [-t] [files]\n";
const std::string kHelp =
    "This program creates postscript programs for cassette covers.\n" + kUsage;

// Runs the built translator with `args` behind its path, `input` on standard input, and `dir`
// passed on to run_program.
RunResult inlayer(std::vector<std::string> args, const std::string& input = "",
                  const std::string& dir = "") {
  args.insert(args.begin(), inlayer_path());
  return run_program(args, input, dir);
}

// The prologue as the translator writes it: everything up to its last line.
std::string prologue() {
  // Worked out once per test program: an empty description translates to the prologue and an empty
  // page, so cutting after the prologue's end marker and its blank line leaves the prologue alone.
  static const std::string text = [] {
    ScratchDir d;
    std::string out = inlayer({d.write("empty", "")}).out;
    std::string end = "%%EndPrologue\n\n";
    return out.substr(0, out.find(end) + end.size());
  }();
  return text;
}

// The whole output for one description: prologue, the cover procedure's name, the page comment,
// LeftCover, the translated lines, and the closing WrapUp; for example "full title A" in cassette
// mode gives document("CassCover", "(A)FullTitle\n").
std::string document(const std::string& cover, const std::string& body) {
  return prologue() + cover + "\n%%Page: 1 1\nLeftCover\n" + body + "WrapUp\n";
}

TEST(Driver, NoArgumentsDoNothing) {
  // With no file arguments, standard input is not read even though text is waiting on it.
  RunResult r = inlayer({}, "full title never read\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(Driver, HelpGoesOn) {
  ScratchDir d;
  std::string f = d.write("a.cov", "full title A\n");
  RunResult r = inlayer({"-h"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kHelp);
  // -h goes on to the files behind it, and letters after the h in the same argument raise no
  // invalid-option message.
  r = inlayer({"-hx", f});
  EXPECT_EQ(r.err, kHelp);
  EXPECT_EQ(r.out, document("CassCover", "(A)FullTitle\n"));
}

TEST(Driver, InvalidOptionsAreReportedAndSkipped) {
  ScratchDir d;
  std::string f = d.write("a.cov", "full title A\n");
  // Each of these is reported as invalid: a lone dash, and capitals of valid letters.
  for (std::string bad : {"-x", "-", "-C", "-O", "-H", "-I"}) {
    SCOPED_TRACE(bad);
    RunResult r = inlayer({bad, f});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "inlayer: Invalid option (" + bad + ")\n" + kUsage);
    EXPECT_EQ(r.out, document("CassCover", "(A)FullTitle\n"));
  }
}

TEST(Driver, OptionsActOnTheFilesAfterThem) {
  ScratchDir d;
  std::string f = d.write("a.cov", "");
  // -d switches the files behind it to DAT covers and -c switches back; "-cxyz" and "-dat" act as
  // -c and -d.
  RunResult r = inlayer({f, "-d", f, "-cxyz", f});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            document("CassCover", "") + document("DatCover", "") + document("CassCover", ""));
  r = inlayer({"-dat", f});
  EXPECT_EQ(r.out, document("DatCover", ""));
}

TEST(Driver, TestModeReport) {
  ScratchDir d;
  // Mixed-case command words, a song line, an unknown word, a variation the title command does not
  // have, and a begcode followed by a PostScript line.
  std::string f = d.write("a.cov",
                          "% note\n\nFULL Title My Tape\n\tFirst Song\nbogus x\ntitle y\nbegcode\n"
                          "/x 1 def\n");
  RunResult r = inlayer({"-t", f});
  EXPECT_EQ(r.status, 0);
  // The report replaces the PostScript: comments and blank lines are copied, commands are shown in
  // lower case, and the line after begcode is still checked as a command, not copied.
  EXPECT_EQ(r.out,
            "inlayer: Testing input cassette file ...\n"
            "% note\n"
            "\n"
            "Command found (title) >>full title My Tape<<\n"
            "Copying line: \tFirst Song\n"
            "Command found (Command not found) >>bogus x<<\n"
            "Command found (Invalid variation) >>title y<<\n"
            "Command found (begcode) >>begcode<<\n"
            "Command found (Command not found) >>/x 1 def<<\n"
            "WrapUp\n");
  EXPECT_EQ(r.err, "");
}

TEST(Driver, UnopenableInputIsSkipped) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  std::string b = d.write("b.cov", "full title B\n");
  // Both a missing file and a folder give "Can't open"; the files around them are translated and
  // the status stays 0.
  RunResult r = inlayer({a, d.file("missing.cov"), d.path(), b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "inlayer: Can't open input file " + d.file("missing.cov") + "\n" +
                       "inlayer: Can't open input file " + d.path() + "\n");
  EXPECT_EQ(r.out,
            document("CassCover", "(A)FullTitle\n") + document("CassCover", "(B)FullTitle\n"));
}

// UTF-16, as some editors save text: a description in it is refused like
// one that cannot be opened, and nothing of it is written; the files around
// it are translated.
TEST(Driver, Utf16InputIsRefused) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  // Explicit lengths keep the NUL bytes, and splitting the literal stops "\xFE" from taking the
  // following 'f' as another hex digit; 2 mark bytes plus 8 give 10.
  std::string le = d.write("le.cov", std::string("\xFF\xFE"
                                                 "f\0u\0l\0l\0",
                                                 10));
  std::string be = d.write("be.cov", std::string("\xFE\xFF\0f\0u\0l\0l", 10));
  for (const std::string& wide : {le, be}) {
    SCOPED_TRACE(wide);
    RunResult r = inlayer({a, wide, a});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "inlayer: Can't translate " + wide + ": UTF-16 text; save it as UTF-8\n");
    EXPECT_EQ(r.out,
              document("CassCover", "(A)FullTitle\n") + document("CassCover", "(A)FullTitle\n"));
    // Alone, and in test mode: nothing at all is written.
    r = inlayer({"-t", "-o", d.file("out.txt"), wide});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "inlayer: Can't translate " + wide + ": UTF-16 text; save it as UTF-8\n");
    EXPECT_EQ(read_file(d.file("out.txt")), "");
  }
}

// A UTF-8 byte order mark at the start of a file is no text; the first
// line is read behind it.
TEST(Driver, ByteOrderMarkIsSkipped) {
  ScratchDir d;
  // The three mark bytes are dropped, while the UTF-8 é in the title is passed on as its two
  // bytes.
  std::string f = d.write("bom.cov", "\xEF\xBB\xBF% Made by an editor\nfull title Caf\xC3\xA9\n");
  RunResult r = inlayer({f});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, document("CassCover", "% Made by an editor\n(Caf\xC3\xA9)FullTitle\n"));
}

TEST(Driver, OutputFileGluedOrSeparate) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  RunResult glued = inlayer({"-o" + d.file("glued.ps"), a});
  RunResult separate = inlayer({"-o", d.file("separate.ps"), a});
  EXPECT_EQ(glued.status, 0);
  EXPECT_EQ(separate.status, 0);
  EXPECT_EQ(glued.out, "");
  EXPECT_EQ(read_file(d.file("glued.ps")), document("CassCover", "(A)FullTitle\n"));
  EXPECT_EQ(read_file(d.file("separate.ps")), read_file(d.file("glued.ps")));
}

// A named output receives every translation behind it, each with its own
// closing WrapUp, until the next -o.
TEST(Driver, OutputFileStaysOpenForLaterInputs) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  std::string b = d.write("b.cov", "full title B\n");
  // The -d behind the second -o applies only to the translation into two.ps.
  RunResult r = inlayer({"-o", d.file("one.ps"), a, b, "-o", d.file("two.ps"), "-d", a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(d.file("one.ps")),
            document("CassCover", "(A)FullTitle\n") + document("CassCover", "(B)FullTitle\n"));
  EXPECT_EQ(read_file(d.file("two.ps")), document("DatCover", "(A)FullTitle\n"));
}

TEST(Driver, SameOutputNamedAgainStartsAfresh) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  std::string b = d.write("b.cov", "full title B\n");
  // Naming o.ps again empties it, so only B's translation remains.
  RunResult r = inlayer({"-o", d.file("o.ps"), a, "-o", d.file("o.ps"), b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(d.file("o.ps")), document("CassCover", "(B)FullTitle\n"));
}

TEST(Driver, UnopenableOutputEndsTheRun) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  // The first input, before -o, is written to standard output; the run stops at the failing -o, so
  // the second input is never translated and the status is 1.
  RunResult r = inlayer({a, "-o", d.file("no/such/dir.ps"), a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlayer: Can't open output file " + d.file("no/such/dir.ps") + "\n");
  EXPECT_EQ(r.out, document("CassCover", "(A)FullTitle\n"));

  // A trailing -o has no name to open, and the message shows "(null)" in place of a name.
  r = inlayer({a, "-o"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlayer: Can't open output file (null)\n");
}

TEST(Driver, WriteFailureIsReported) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  // Writes to /dev/full fail, which is reported with status 1.
  RunResult r = inlayer({"-o", "/dev/full", a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlayer: Error writing /dev/full\n");
}

TEST(Driver, ProgramNameFromPath) {
  ScratchDir d;
  std::string link = d.file("My.Inlayer.EXE");
  // The name is taken from the last path part, lower-cased, and stripped of its last extension:
  // "My.Inlayer.EXE" becomes "my.inlayer", whether run by absolute or relative path.
  ASSERT_EQ(symlink(inlayer_path().c_str(), link.c_str()), 0);
  RunResult r = run_program({link, "-q"});
  EXPECT_EQ(r.err, "my.inlayer: Invalid option (-q)\nUsage:\tmy.inlayer [-i] [-t] [files]\n");
  r = run_program({"./My.Inlayer.EXE", "-q"}, "", d.path());
  EXPECT_EQ(r.err, "my.inlayer: Invalid option (-q)\nUsage:\tmy.inlayer [-i] [-t] [files]\n");
}

TEST(Driver, LinesAndLineEnds) {
  ScratchDir d;
  // A tab and 599 x's make a 600-byte line; the output keeps a 511-byte line (tab plus 510 x) as a
  // song and reports the 89 x's left over as an unknown command, while a tab and 510 y's stay
  // whole.
  std::string long_song = "\t" + std::string(599, 'x');
  std::string f = d.write("a.cov", "full title CR\r junk\nleft side\r\n" + long_song + "\n" + "\t" +
                                       std::string(510, 'y') + "\nfull title last");
  RunResult r = inlayer({f});
  EXPECT_EQ(r.err, "Error: Command not found (" + std::string(89, 'x') + ")\n");
  EXPECT_EQ(r.out, document("CassCover", "(CR)FullTitle\nLeftSide\n(" + std::string(510, 'x') +
                                             ")LeftSong\n(" + std::string(510, 'y') +
                                             ")LeftSong\n\n(last)FullTitle\n"));
}

// "right songs" in the first file sets the song justification for the second file too.
TEST(Driver, SongJustificationCarriesToTheNextFile) {
  ScratchDir d;
  std::string a = d.write("a.cov", "right songs\n");
  std::string b = d.write("b.cov", "\tSong\n");
  RunResult r = inlayer({a, b});
  EXPECT_EQ(r.out, document("CassCover", "% Song justification: Right\n") +
                       document("CassCover", "(Song)RightSong\n"));
}

TEST(Interactive, TranslatesPairsUntilEmptyAnswer) {
  ScratchDir d;
  d.write("a.cov", "full title A\nwrapup\n");
  d.write("b.cov", "full title B\n");
  // File arguments are ignored in interactive mode; the answer "b.cov\r\n" shows that a CR before
  // the line feed is not part of the name, and the final empty answer ends the run.
  RunResult r =
      inlayer({"-d", "-i", "ignored.cov"}, "missing.cov\na.cov\na.ps\nb.cov\r\nb.ps\n\n", d.path());
  EXPECT_EQ(r.status, 0);
  const std::string in = "Enter name of input file, or press ENTER to quit: ";
  const std::string out = "Enter name of output file, or press ENTER to quit: ";
  // A missing input gives its own message and the input question again, with no output question.
  EXPECT_EQ(r.out, in + "Couldn't open missing.cov\n" + in + out + in + out + in);
  EXPECT_EQ(r.err, "");
  // No closing WrapUp from the driver in interactive mode.
  std::string a = read_file(d.file("a.ps"));
  // a.cov ends in its own "wrapup" line, which gives the WrapUp here; b.ps ends right after its
  // title line.
  std::string tail = "DatCover\n%%Page: 1 1\nLeftCover\n(A)FullTitle\nWrapUp\n";
  ASSERT_GE(a.size(), tail.size());
  EXPECT_EQ(a.substr(a.size() - tail.size()), tail);
  std::string b = read_file(d.file("b.ps"));
  // 13 is the length of "(B)FullTitle\n".
  EXPECT_EQ(b.substr(b.size() - 13), "(B)FullTitle\n");
}

TEST(Interactive, EndOfInputAndEmptyOutputAnswer) {
  ScratchDir d;
  d.write("a.cov", "full title A\n");
  const std::string in = "Enter name of input file, or press ENTER to quit: ";
  const std::string out = "Enter name of output file, or press ENTER to quit: ";
  // End of input at either question, or an empty output answer, ends the run with status 0.
  RunResult r = inlayer({"-i"}, "", d.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, in);
  r = inlayer({"-i"}, "a.cov\n\n", d.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, in + out);
  r = inlayer({"-i"}, "a.cov", d.path());  // end of input at the second question
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, in + out);
}

TEST(Interactive, OverlongAnswerIsOneUnopenableName) {
  ScratchDir d;
  d.write("a.cov", "full title A\n");
  std::string name(600, 'n');
  // Only the first 511 bytes of the 600-byte answer are tried as a name; the rest of that line is
  // dropped, and the following empty line ends the run.
  RunResult r = inlayer({"-i"}, name + "\n\n", d.path());
  const std::string in = "Enter name of input file, or press ENTER to quit: ";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, in + "Couldn't open " + std::string(511, 'n') + "\n" + in);
}

// A UTF-16 input named at the prompt: its own message, and the question
// again; no output file is asked for it.
TEST(Interactive, Utf16InputIsAskedAgain) {
  ScratchDir d;
  d.write("a.cov", "full title A\n");
  // Four bytes: the little-endian byte order mark, then 'f' and a NUL.
  d.write("wide.cov", std::string("\xFF\xFE"
                                  "f\0",
                                  4));
  RunResult r = inlayer({"-i"}, "wide.cov\na.cov\na.ps\n\n", d.path());
  EXPECT_EQ(r.status, 0);
  const std::string in = "Enter name of input file, or press ENTER to quit: ";
  const std::string out = "Enter name of output file, or press ENTER to quit: ";
  EXPECT_EQ(r.out,
            in + "Couldn't translate wide.cov: UTF-16 text; save it as UTF-8\n" + in + out + in);
  EXPECT_EQ(r.err, "");
  std::string a = read_file(d.file("a.ps"));
  EXPECT_EQ(a.substr(a.size() - 13), "(A)FullTitle\n");
}

// An output named at the prompt that is the input, under its own name or
// through a link, is refused before anything is written, with the command
// line's message, and the output question is asked again.
TEST(Interactive, OutputThatIsTheInputIsAskedAgain) {
  const std::string in = "Enter name of input file, or press ENTER to quit: ";
  const std::string out = "Enter name of output file, or press ENTER to quit: ";
  const std::string description = "full title A\n";
  const struct {
    std::string answers, err;
  } cases[] = {
      {"a.cov\na.cov\n\n", "inlayer: Can't translate a.cov into itself\n"},
      {"a.cov\n./a.cov\na.ps\n\n", "inlayer: Can't translate a.cov into itself\n"},
      {"a.cov\nlink.cov\n\n", "inlayer: Can't translate a.cov into itself\n"},
      {"link.cov\na.cov\na.ps\n\n", "inlayer: Can't translate link.cov into itself\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    ScratchDir d;
    d.write("a.cov", description);
    // link.cov is a symbolic link to a.cov, so a refusal through it shows that files are compared,
    // not just names.
    ASSERT_EQ(::symlink("a.cov", d.file("link.cov").c_str()), 0);
    RunResult r = inlayer({"-i"}, c.answers, d.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(read_file(d.file("a.cov")), description);
    const bool translated = c.answers.find("a.ps") != std::string::npos;
    // A refused output asks the output question again; when a.ps is then given, the loop returns
    // to the input question, and an empty answer instead ends the run at once.
    EXPECT_EQ(r.out, in + out + out + (translated ? in : ""));
    if (translated) {
      std::string a = read_file(d.file("a.ps"));
      EXPECT_EQ(a.substr(a.size() - 13), "(A)FullTitle\n");
    }
  }
}

TEST(Interactive, TestModeAndEarlierOutput) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  // The file before -t is translated normally to standard output, and the -t still applies to the
  // interactive input, whose report goes to the named file.
  RunResult r = inlayer({a, "-t", "-i"}, "a.cov\nreport.txt\n", d.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, prologue().size()), prologue());
  EXPECT_EQ(read_file(d.file("report.txt")),
            "inlayer: Testing input cassette file ...\nCommand found (title) >>full title A<<\n");
}

}  // namespace
