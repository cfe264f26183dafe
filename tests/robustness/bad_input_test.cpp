// Both programs, run as a user would, on input they should never be given:
// binary and wide-character files, NUL bytes, a line of ten megabytes,
// directories, unwritable outputs and more files than the process may hold
// open. Each must end normally with its documented status and a clear
// one-line message where one is due; the translator's output must stay
// well-formed PostScript (the fuzz target's checks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "output_check.h"
#include "prologue_text.h"
#include "support.h"

namespace {

const std::string kCover(kCoverPrologue);
const std::string kPrepender(kPrependerPrologue);

RunResult inlayer(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), inlayer_path());
  return run_program(args, input);
}

RunResult inlaycat(std::vector<std::string> args) {
  args.insert(args.begin(), inlaycat_path());
  return run_program(args);
}

// Runs `command` with the shell, the program path as $0 and `args` as $1...
RunResult shell(const std::string& command, const std::string& program,
                const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/bin/sh", "-c", command, program};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv);
}

// The translator's whole output for one description file.
std::string document(const std::string& body) {
  return kCover + "CassCover\n%%Page: 1 1\nLeftCover\n" + body + "WrapUp\n";
}

// Bytes from a fixed generator: every value, in no particular order.
std::string noise(std::size_t size, std::uint32_t seed) {
  std::string s;
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s.push_back(static_cast<char>(seed >> 24));
  }
  return s;
}

// UTF-16, little end first, as some editors save text.
std::string utf16le(const std::string& ascii) {
  std::string s;
  for (char c : ascii) {
    s.push_back(c);
    s.push_back('\0');
  }
  return s;
}

const std::string kNul(1, '\0');

void expect_well_formed(const std::string& input, const RunResult& r) {
  EXPECT_EQ(check_translation(input, r.out, 'c', kCoverPrologue, defined_names(kCoverPrologue)),
            "");
  EXPECT_EQ(check_messages(r.err, "inlayer"), "");
}

struct BadFile {
  const char* what;
  std::string content;
  std::string body;  // what the translator writes between page framing and WrapUp
  std::string err;   // the translator's messages
};

// Odd bytes in description files. A NUL is an ordinary character; a line
// ends only at a line feed, its text at a carriage return.
const BadFile kBadFiles[] = {
    {"empty file", "", "", ""},
    {"NUL bytes in every line class",
     "left side\nfull title A" + kNul + "B\n\tso" + kNul + "ng\n%" + kNul + "comment\n" + kNul +
         "\nleft side" + kNul + "\ndoublesong a" + kNul + "\tb" + kNul + "\n",
     "LeftSide\n(A" + kNul + "B)FullTitle\n(so" + kNul + "ng)LeftSong\n%" + kNul + "comment\n(a" +
         kNul + ")(b" + kNul + ")DoubleSong\n",
     "Error: Command not found (" + kNul + ")\nError: Command not found (left side" + kNul + ")\n"},
    // A byte order mark is no text at the start of a file; elsewhere it is.
    {"UTF-8 byte order mark",
     "\xef\xbb\xbf"
     "full title A\n\xef\xbb\xbf"
     "full title B\n",
     "(A)FullTitle\n",
     "Error: Command not found (\xef\xbb\xbf"
     "full title B)\n"},
    // UTF-16 without a byte order mark is not told from other bytes: every
    // line feed is followed by a NUL, which makes each later line a command
    // line.
    {"UTF-16 without byte order mark", utf16le("full title Tape\r\nleft side\r\n\tSong\r\n"), "",
     "Error: Command not found (" + utf16le("full title Tape") + ")\n" +
         "Error: Command not found (" + kNul + utf16le("left side") + ")\n" +
         "Error: Command not found (" + kNul + utf16le("\tSong") + ")\n" +
         "Error: Command not found (" + kNul + ")\n"},
    // Carriage returns alone do not end lines: one line, cut at the first.
    {"carriage returns as line ends", "full title A\rleft side\r\tSong\r", "(A)FullTitle\n", ""},
    {"no line end at all", "full title A", "(A)FullTitle\n", ""},
    // A form feed ends a PostScript comment: what follows it is marked as
    // comment again, and no byte is lost.
    {"form feeds in comments", "% x\fshowpage\n% \f(oops) print\n%\f\f\n%\f%kept\n",
     "% x\f%showpage\n% \f%(oops) print\n%\f%\f\n%\f%kept\n", ""},
};

TEST(BadInput, OddBytesInDescriptionFiles) {
  ScratchDir d;
  for (const BadFile& f : kBadFiles) {
    SCOPED_TRACE(f.what);
    std::string path = d.write("in.cov", f.content);
    RunResult r = inlayer({path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, document(f.body));
    EXPECT_EQ(r.err, f.err);
    expect_well_formed(f.content, r);

    // The prepender copies the file as it stands.
    r = inlaycat({path});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == kPrepender + f.content);
    EXPECT_EQ(r.err, "");
  }
}

// UTF-16 with its byte order mark, in either byte order, is refused: a
// message naming the file, nothing written for it, the run going on. The
// prepender copies it as it stands.
TEST(BadInput, Utf16WithByteOrderMark) {
  ScratchDir d;
  const std::string text = utf16le("full title Tape\r\nleft side\r\n\tSong\r\n");
  std::string big_endian = text;
  for (std::size_t i = 0; i + 1 < big_endian.size(); i += 2)
    std::swap(big_endian[i], big_endian[i + 1]);
  for (const std::string& content : {"\xff\xfe" + text, "\xfe\xff" + big_endian}) {
    std::string path = d.write("wide.cov", content);
    std::string a = d.write("a.cov", "full title A\n");
    RunResult r = inlayer({path, a});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, document("(A)FullTitle\n"));
    EXPECT_EQ(r.err, "inlayer: Can't translate " + path + ": UTF-16 text; save it as UTF-8\n");

    r = inlaycat({path});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == kPrepender + content);
    EXPECT_EQ(r.err, "");
  }
}

// Random bytes: every line of them is a comment, a song or a command that
// the table lacks; nothing may break the PostScript around them.
TEST(BadInput, BinaryFile) {
  ScratchDir d;
  std::string content = noise(200000, 7);
  std::string path = d.write("binary.cov", content);
  RunResult r = inlayer({path});
  EXPECT_EQ(r.status, 0);
  expect_well_formed(content, r);
  EXPECT_NE(r.err, "");

  r = inlaycat({path});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == kPrepender + content);
  EXPECT_EQ(r.err, "");
}

// Ten megabytes without a line feed are read in pieces of 511 bytes, each a
// line of its own: the first is a song, the 20520 after it (the last one
// short) start with 'x' and are commands that the table lacks.
TEST(BadInput, TenMegabyteLine) {
  ScratchDir d;
  const std::size_t size = 10u << 20;
  std::string content = "\t" + std::string(size - 1, 'x');
  std::string path = d.write("long.cov", content);
  RunResult r = inlayer({"-o", d.file("long.ps"), path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::string out = read_file(d.file("long.ps"));
  EXPECT_TRUE(out == document("(" + std::string(510, 'x') + ")LeftSong\n"));
  const std::string piece = "Error: Command not found (" + std::string(511, 'x') + ")\n";
  const std::size_t pieces = (size - 511 + 510) / 511;
  ASSERT_EQ(pieces, 20520u);
  std::string last = "Error: Command not found (" + std::string((size - 511) % 511, 'x') + ")\n";
  ASSERT_EQ(r.err.size(), (pieces - 1) * piece.size() + last.size());
  EXPECT_EQ(r.err.substr(0, piece.size()), piece);
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last);

  r = inlaycat({"-o", d.file("long.ps"), path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(read_file(d.file("long.ps")) == kPrepender + content);
}

TEST(BadInput, DirectoryAsInput) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  RunResult r = inlayer({d.path(), a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "inlayer: Can't open input file " + d.path() + "\n");
  EXPECT_EQ(r.out, document("(A)FullTitle\n"));

  r = inlaycat({d.path(), a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "inlaycat: Can't open file " + d.path() + ".\n");
  EXPECT_EQ(r.out, kPrepender + "full title A\n");
}

TEST(BadInput, OutputInMissingDirectory) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  std::string bad = d.file("missing/out.ps");
  RunResult r = inlayer({"-o", bad, a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlayer: Can't open output file " + bad + "\n");
  EXPECT_EQ(r.out, "");

  r = inlaycat({"-o", bad, a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlaycat: Can't open output file " + bad + "!\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(file_exists(d.file("missing")));
}

// A full disk: reported once, as the program's last word, with status 1,
// whether the output is named with -o or is standard output, and whether
// the program notices it while writing (a large output) or when it
// finishes (a small one). Test mode writes through the same output.
TEST(BadInput, FullDisk) {
  ScratchDir d;
  std::string small = d.write("small.cov", "full title A\n");
  std::string large = d.write("large.cov", std::string(200000, '%') + "\n");
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-o", "/dev/full", small}, "inlayer: Error writing /dev/full\n"},
      {{"-o/dev/full", large, small}, "inlayer: Error writing /dev/full\n"},
      {{"-t", "-o", "/dev/full", small}, "inlayer: Error writing /dev/full\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    RunResult r = inlayer(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
  for (const std::string& f : {small, large}) {
    SCOPED_TRACE(f);
    RunResult r = shell("exec \"$0\" \"$@\" >/dev/full", inlayer_path(), {f});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "inlayer: Error writing standard output\n");
    r = shell("exec \"$0\" \"$@\" >/dev/full", inlaycat_path(), {f});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "inlaycat: Error writing standard output\n");
  }
  // Interactive mode: the output named at the prompt.
  RunResult r = run_program({inlayer_path(), "-i"}, small + "\n/dev/full\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlayer: Error writing /dev/full\n");
}

// The output file named again as an input, or standard output appended to
// an input: reading it would meet the translation's own output, read that
// again, and so fill the disk. Such an input is refused and the run goes on.
// The file size limit turns a regression into a failure instead.
TEST(BadInput, OutputFileAlsoAnInput) {
  ScratchDir d;
  // Larger than the output block, so that output reaches the file while
  // the input is still being read.
  std::string big = d.write("big.cov", std::string(100000, '%') + "\n% end\n");
  std::string a = d.write("a.cov", "full title A\n");
  const std::string limited = "ulimit -f 20000 && exec \"$0\" \"$@\"";
  std::string out = d.file("out.ps");
  RunResult r = shell(limited, inlayer_path(), {"-o", out, big, out, a});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "inlayer: Can't translate " + out + " into itself\n");
  std::string big_body;
  for (std::size_t i = 0; i < 100000; i += 511) {
    big_body += std::string(std::min<std::size_t>(511, 100000 - i), '%') + "\n";
  }
  EXPECT_TRUE(read_file(out) == document(big_body + "% end\n") + document("(A)FullTitle\n"));

  std::string before = read_file(big);
  r = shell("ulimit -f 20000 && exec \"$0\" \"$@\" >>\"$1\"", inlayer_path(), {big});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "inlayer: Can't translate " + big + " into itself\n");
  EXPECT_TRUE(read_file(big) == before);
}

// A standard stream closed by whoever started the program: its place is
// not taken by a file that the program opens, so messages never land in the
// output file, and output for a closed standard output is reported lost.
TEST(BadInput, ClosedStandardStreams) {
  ScratchDir d;
  std::string a = d.write("a.cov", "bogus line\nfull title A\n");
  std::string out = d.file("out.ps");
  RunResult r = shell("exec \"$0\" \"$@\" 2>&-", inlayer_path(), {"-o", out, a});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(out), document("(A)FullTitle\n"));

  std::string missing = d.file("missing.ps");
  r = shell("exec \"$0\" \"$@\" 2>&-", inlaycat_path(), {"-o", out, missing, a});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(read_file(out) == kPrepender + "bogus line\nfull title A\n");

  r = shell("exec \"$0\" \"$@\" >&-", inlayer_path(), {a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Error: Command not found (bogus line)\ninlayer: Error writing standard output\n");

  r = shell("exec \"$0\" \"$@\" >&-", inlaycat_path(), {a});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "inlaycat: Error writing standard output\n");

  r = shell("exec \"$0\" \"$@\" <&-", inlayer_path(), {"-i"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Enter name of input file, or press ENTER to quit: ");
  EXPECT_EQ(r.err, "");
}

// More input files than the process may hold open at once: each input is
// closed when it has been read, so every one of them is translated.
TEST(BadInput, MoreFilesThanOpenFileLimit) {
  ScratchDir d;
  std::string a = d.write("a.cov", "full title A\n");
  std::vector<std::string> files(100, a);
  const std::string limited = "ulimit -n 24 && exec \"$0\" \"$@\"";
  RunResult r = shell(limited, inlayer_path(), files);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string one = document("(A)FullTitle\n");
  std::string all;
  for (std::size_t i = 0; i < files.size(); ++i) all += one;
  EXPECT_TRUE(r.out == all) << r.out.size() << " bytes";

  r = shell(limited, inlaycat_path(), files);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.size(), files.size() * (kPrepender.size() + 13));
}

}  // namespace
