// The line reader: line feeds, carriage returns, 511-byte pieces, and lines
// that run across the blocks in which the input is read.
#include "line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "output_check.h"
#include "support.h"

namespace {

// A line as read, with how it reads: 'u' for UTF-8, 'w' for windows-1252.
struct Read {
  std::string text;
  char encoding;
  bool operator==(const Read& other) const {
    return text == other.text && encoding == other.encoding;
  }
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  return os << r.encoding << ':' << r.text.size() << ':' << r.text.substr(0, 24);
}

std::vector<Read> reads_of(InStream& in) {
  LineReader reader(in);
  std::vector<Read> lines;
  for (InputLine line; reader.next(line);) {
    // An unjudged line is a whole line, which reads as its text says.
    const TextEncoding reads_as = SourceLine{line.text, line.encoding}.reads_as();
    lines.push_back({std::string(line.text), reads_as == TextEncoding::utf8 ? 'u' : 'w'});
  }
  return lines;
}

std::vector<Read> reads_of(const std::string& input) {
  InStream in(input);
  return reads_of(in);
}

std::vector<Read> reads_of_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return {};
  InStream in(f);
  std::vector<Read> lines = reads_of(in);
  std::fclose(f);
  return lines;
}

std::vector<std::string> texts(const std::vector<Read>& reads) {
  std::vector<std::string> t;
  for (const Read& r : reads) t.push_back(r.text);
  return t;
}

std::vector<std::string> lines_of(const std::string& input) { return texts(reads_of(input)); }

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(LineReader, Lines) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rdropped\nb\n", {"a", "b"}},
      {"\r\n\r", {"", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
      // 511 bytes to a line; the rest is a line of its own.
      {repeat('c', 600) + "\n", {repeat('c', 511), repeat('c', 89)}},
      {repeat('c', 511) + "\n", {repeat('c', 511), ""}},
      {repeat('c', 510) + "\n", {repeat('c', 510)}},
      {repeat('c', 1022), {repeat('c', 511), repeat('c', 511)}},
      // A carriage return ends the text of the piece it is in.
      {repeat('c', 550) + "\rz\n", {repeat('c', 511), repeat('c', 39)}},
      {repeat('c', 100) + "\r" + repeat('d', 500) + "\n", {repeat('c', 100), repeat('d', 90)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 40));
    EXPECT_EQ(lines_of(c.input), c.lines);
  }
}

// A UTF-8 byte order mark is skipped at the very start of the input, and
// only there; the reader itself takes it as text.
TEST(LineReader, ByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {bom + "full title A\n", {"full title A"}},
      {bom, {}},
      {bom + "\n", {""}},
      {bom + bom + "x", {bom + "x"}},
      {"a\n" + bom + "b\n", {"a", bom + "b"}},
      {" " + bom, {" " + bom}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"\xEF\xBB\n\xBF", {"\xEF\xBB", "\xBF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    InStream in(c.input);
    skip_byte_order_mark(in);
    EXPECT_EQ(texts(reads_of(in)), c.lines);
  }
  EXPECT_EQ(lines_of(bom + "x"), (std::vector<std::string>{bom + "x"}));

  ScratchDir d;
  const std::string path = d.write("bom.cov", bom + "% c\n\tSong\n");
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  InStream in(f);
  skip_byte_order_mark(in);
  EXPECT_EQ(texts(reads_of(in)), (std::vector<std::string>{"% c", "\tSong"}));
  std::fclose(f);
}

// A line reads as UTF-8 when it is UTF-8 as a whole, as written, else as
// windows-1252; every piece of a line longer than 511 bytes reads as the
// line does.
TEST(LineReader, EncodingOfTheWholeLine) {
  const std::string e_utf8 = "\xC3\xA9";    // é
  const std::string euro = "\xE2\x82\xAC";  // €
  const std::string a509 = repeat('a', 509);
  struct Case {
    const char* what;
    std::string input;
    std::vector<Read> lines;
  };
  const Case cases[] = {
      {"ASCII", "plain\n", {{"plain", 'u'}}},
      {"UTF-8", "Caf" + e_utf8 + "\n", {{"Caf" + e_utf8, 'u'}}},
      {"Latin-1", "Caf\xE9\n", {{"Caf\xE9", 'w'}}},
      {"UTF-8 and a stray byte", e_utf8 + " \xE9", {{e_utf8 + " \xE9", 'w'}}},
      {"each line by itself",
       "\xE9\n" + e_utf8 + "\nx\n",
       {{"\xE9", 'w'}, {e_utf8, 'u'}, {"x", 'u'}}},
      {"a cut sequence at the end of the input", "x\xC3", {{"x\xC3", 'w'}}},
      // Only the bytes kept as text count, not those dropped after a
      // carriage return.
      {"UTF-8 before a carriage return, a stray byte after it",
       "Bj\xC3\xB6rk\r\xE9\n",
       {{"Bj\xC3\xB6rk", 'u'}}},
      {"windows-1252 before a carriage return, UTF-8 after it",
       "Caf\xE9\r" + e_utf8 + "\n",
       {{"Caf\xE9", 'w'}}},
      {"a stray byte dropped from the first piece of a long line",
       "\t" + repeat('a', 500) + "\r\xE9" + repeat('b', 20) + e_utf8 + "\n",
       {{"\t" + repeat('a', 500), 'u'}, {repeat('b', 12) + e_utf8, 'u'}}},
      {"a stray byte kept in a long line with a carriage return",
       "\t" + repeat('a', 500) + "\xE9\r" + repeat('b', 20) + e_utf8 + "\n",
       {{"\t" + repeat('a', 500) + "\xE9", 'w'}, {repeat('b', 12) + e_utf8, 'w'}}},
      // Split at 511 bytes inside a sequence: neither piece is windows-1252.
      {"split inside a sequence",
       "\t" + a509 + e_utf8 + "rest\n",
       {{"\t" + a509 + "\xC3", 'u'}, {"\xA9rest", 'u'}}},
      {"split inside a four-byte sequence",
       "\t" + a509 + "\xF0\x9F\x8E\xB5\n",
       {{"\t" + a509 + "\xF0", 'u'}, {"\x9F\x8E\xB5", 'u'}}},
      // A stray byte in one piece makes every piece windows-1252.
      {"stray byte in the second piece",
       "\t" + a509 + e_utf8 + "rest \xE9\n",
       {{"\t" + a509 + "\xC3", 'w'}, {"\xA9rest \xE9", 'w'}}},
      {"stray byte in the first piece",
       "\t\xE9" + repeat('a', 509) + e_utf8 + "\nnext\n",
       {{"\t\xE9" + repeat('a', 509), 'w'}, {e_utf8, 'w'}, {"next", 'u'}}},
  };
  ScratchDir d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reads_of(c.input), c.lines);
    EXPECT_EQ(reads_of_file(d.write("line.cov", c.input)), c.lines);
  }
}

// A line longer than the reader's block is judged a stretch at a time, each
// a whole number of pieces as far as the block holds the line, the check
// going on from one stretch to the next: three-byte characters cut at every
// stretch boundary stay UTF-8, and once a byte has broken the rules the
// rest of the line reads as windows-1252 too.
TEST(LineReader, EncodingOfLinesLongerThanTheBlock) {
  std::string euros;
  for (int i = 0; i < 100000; ++i) euros += "\xE2\x82\xAC";
  for (const std::string& first : {std::string("\t"), std::string("\t\xE9")}) {
    const std::string input = first + euros + "\nnext\n";
    const char expected = first.size() == 1 ? 'u' : 'w';
    ScratchDir d;
    for (const std::vector<Read>& reads :
         {reads_of(input), reads_of_file(d.write("long.cov", input))}) {
      ASSERT_EQ(reads.size(), (input.size() - 6 + 510) / 511 + 1);
      for (std::size_t i = 0; i + 1 < reads.size(); ++i) {
        ASSERT_EQ(reads[i].encoding, expected) << "piece " << i;
      }
      EXPECT_EQ(reads.back(), (Read{"next", 'u'}));
    }
  }
}

// Some hundred kilobytes of lines of all lengths, carriage returns and
// accented letters among them, read from a file in blocks: every line, also
// one that runs across two blocks, comes out as the translator's line rule
// says, each piece with the encoding of its whole line.
TEST(LineReader, LinesAcrossBlocks) {
  std::mt19937 random(9);
  std::string input;
  while (input.size() < 300000) {
    std::string line = repeat('a' + static_cast<char>(random() % 26), random() % 700);
    if (!line.empty() && random() % 4 == 0) line[random() % line.size()] = '\r';
    // Some lines hold an é: in UTF-8, in Latin-1, or both.
    const unsigned accents = line.empty() ? 0 : random() % 4;
    if ((accents & 1) != 0) line.insert(random() % line.size(), "\xC3\xA9");
    if ((accents & 2) != 0) line.insert(random() % line.size(), "\xE9");
    input += line;
    input += random() % 10 == 0 ? "\r\n" : "\n";
  }
  input += "last line without its line end";
  std::vector<Read> expected;
  for (std::string_view rest = input; !rest.empty();) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    const bool line_feed = line.size() < rest.size();
    rest.remove_prefix(line_feed ? line.size() + 1 : line.size());
    // The line reads as the bytes it keeps as text say: an é dropped
    // behind a carriage return does not count.
    const std::vector<std::string_view> pieces = input_lines(line);
    std::string kept;
    for (std::string_view piece : pieces) kept += piece;
    const char encoding = is_utf8(kept) ? 'u' : 'w';
    for (std::string_view piece : pieces) expected.push_back({std::string(piece), encoding});
    // An empty line, or the line feed behind a whole number of pieces, is
    // a line of its own.
    if (line_feed && line.size() % 511 == 0) expected.push_back({"", encoding});
  }

  ScratchDir d;
  EXPECT_EQ(reads_of_file(d.write("description.cov", input)), expected);
  EXPECT_EQ(reads_of(input), expected);
}

}  // namespace
