// String literals of every length: texts put together from pieces whose
// literal form is known, written whole, appended to a string and inside a
// call, also from a windows-1252 line, and told as written to a watch.
#include "postscript_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "literal_observer.h"

namespace {

struct Piece {
  std::string text;
  std::string literal;  // how the text reads inside a string literal
  // How it reads there when the text comes from a windows-1252 line: the
  // same, but for the bytes from 128 up, written as UTF-8.
  std::string converted = literal;
  bool utf8 = true;  // a text that holds it may be UTF-8
};

// None ends with a backslash, so no piece changes how the next one reads.
const Piece kPieces[] = {
    {"a", "a"},
    {"Song title ", "Song title "},
    {"(", "\\("},
    {")", "\\)"},
    {"{", "\\{"},
    {"}", "\\}"},
    {"(Live)", "\\(Live\\)"},
    {"\\(", "\\("},  // an escape pair of the user's own
    {"\\)", "\\)"},
    {"\\\\", "\\\\"},
    {"\\351", "\\351"},  // an octal escape
    {"\\{", "\\\\{"},    // a backslash, then an escaped brace
    {"100% ", "100% "},
    {"\t", "\t"},
    {"\xe9t\xe9", "\xe9t\xe9", "été", false},
    {"\x80\x9f(\x81", "\x80\x9f\\(\x81", "€Ÿ\\(\u0081", false},
    {"\xa0\xff", "\xa0\xff", "\u00a0ÿ", false},
    {"\\\xe9", "\\\xe9", "\\é", false},  // a backslash in front of a converted byte
    {"Bj\xc3\xb6rk", "Bj\xc3\xb6rk", "Bj\xc3\x83\xc2\xb6rk"},  // UTF-8
    {"\xe2\x82\xac)", "\xe2\x82\xac\\)", "\xc3\xa2\xe2\x80\x9a\xc2\xac\\)"},
    {"]|\x7f[", "]|\x7f["},
    {std::string("\0", 1), std::string("\0", 1)},
};

struct Text {
  std::string text;
  std::string literal;    // with its parentheses
  std::string converted;  // the same, from a windows-1252 line
  bool utf8 = true;       // the text is UTF-8
  // How it reads from a whole line of its own, which reads as its bytes
  // say.
  const std::string& as_its_own_line() const { return utf8 ? literal : converted; }
};

// Pieces drawn at random until the text is at least `size` bytes long.
Text random_text(std::mt19937& random, std::size_t size) {
  Text t;
  while (t.text.size() < size) {
    const Piece& p = kPieces[random() % std::size(kPieces)];
    t.text += p.text;
    t.literal += p.literal;
    t.converted += p.converted;
    t.utf8 = t.utf8 && p.utf8;
  }
  t.literal = "(" + t.literal + ")";
  t.converted = "(" + t.converted + ")";
  return t;
}

// The same piece over and over.
Text repeated(const Piece& p, std::size_t times) {
  Text t;
  for (std::size_t i = 0; i < times; ++i) {
    t.text += p.text;
    t.literal += p.literal;
    t.converted += p.converted;
  }
  t.literal = "(" + t.literal + ")";
  t.converted = "(" + t.converted + ")";
  return t;
}

std::string written(const std::string& text) {
  std::string out;
  {
    OutStream stream(&out);
    write_string_literal(text, stream);
  }
  return out;
}

std::string appended(const std::string& text) {
  std::string out = "before";
  append_string_literal(text, out);
  return out.substr(6);
}

// A line judged to read as windows-1252.
const SourceLine kWindows1252{"", LineEncoding::windows1252};

std::string call(const std::string& text, const SourceLine& source = SourceLine{}) {
  std::string out;
  {
    OutStream stream(&out);
    write_call(text, "Proc", stream, source);
  }
  return out;
}

std::string call(const std::string& first, const std::string& second,
                 const SourceLine& source = SourceLine{}) {
  std::string out;
  {
    OutStream stream(&out);
    write_call(first, second, "Proc", stream, source);
  }
  return out;
}

// What a call with a watch wrote, and the literals it told of, each with
// the watch's line.
struct Told {
  std::string out;
  std::vector<std::pair<long, std::string>> literals;
  bool operator==(const Told& o) const { return out == o.out && literals == o.literals; }
};

class LiteralLog final : public LiteralObserver {
 public:
  void literal_written(long file_line, std::string_view literal) override {
    literals.emplace_back(file_line, std::string(literal));
  }
  std::vector<std::pair<long, std::string>> literals;
};

constexpr long kLine = 7;

Told watched_call(const std::string& text, const SourceLine& source = SourceLine{}) {
  LiteralLog log;
  Told t;
  {
    OutStream stream(&t.out);
    write_call(text, "Proc", stream, source, LiteralWatch{log, kLine});
  }
  t.literals = std::move(log.literals);
  return t;
}

Told watched_call(const std::string& first, const std::string& second) {
  LiteralLog log;
  Told t;
  {
    OutStream stream(&t.out);
    write_call(first, second, "Proc", stream, SourceLine{}, LiteralWatch{log, kLine});
  }
  t.literals = std::move(log.literals);
  return t;
}

TEST(StringLiteral, EveryLength) {
  std::mt19937 random(14);
  std::vector<Text> texts;
  for (std::size_t size = 0; size < 40; ++size) texts.push_back(random_text(random, size));
  for (std::size_t size : {100, 511, 1000, 70000, 200000}) {
    texts.push_back(random_text(random, size));
  }
  // Escape pairs at every distance from wherever the writer may divide its
  // work, on texts longer than it writes at once.
  for (std::size_t plain = 0; plain < 12; ++plain) {
    texts.push_back(repeated({std::string(plain, 'x') + "\\(", std::string(plain, 'x') + "\\("},
                             150000 / (plain + 2)));
  }
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text.substr(0, 60) + " (" + std::to_string(t.text.size()) + " bytes)");
    EXPECT_EQ(written(t.text), t.literal);
    EXPECT_EQ(appended(t.text), t.literal);
    EXPECT_EQ(call(t.text), t.literal + "Proc\n");
    EXPECT_EQ(call(t.text, "x)"), t.literal + "(x\\))Proc\n");
    // Watched, the same, and each literal told as written.
    EXPECT_EQ(watched_call(t.text, "x)"),
              (Told{t.literal + "(x\\))Proc\n", {{kLine, t.literal}, {kLine, "(x\\))"}}}));
    EXPECT_EQ(watched_call(t.text, kWindows1252),
              (Told{t.converted + "Proc\n", {{kLine, t.converted}}}));
    EXPECT_EQ(call(t.text, kWindows1252), t.converted + "Proc\n");
    EXPECT_EQ(call("\xe9)", t.text, kWindows1252), "(\xc3\xa9\\))" + t.converted + "Proc\n");
    // The text as a whole line of its own, left unjudged.
    const SourceLine own{t.text, LineEncoding::unjudged};
    EXPECT_EQ(call(t.text, own), t.as_its_own_line() + "Proc\n");
    // Two texts of one line: a stray byte in the second decides for the
    // first, too.
    const std::string line = t.text + "\t\xe9";
    EXPECT_EQ(call(t.text, "\xe9", SourceLine{line, LineEncoding::unjudged}),
              t.converted + "(\xc3\xa9)Proc\n");
  }
}

// A lone backslash at the very end is doubled, so that it cannot escape the
// closing parenthesis, at any length.
TEST(StringLiteral, BackslashAtTheEnd) {
  std::mt19937 random(15);
  for (std::size_t size : {0, 1, 6, 7, 8, 9, 15, 16, 17, 100000}) {
    Text t = random_text(random, size);
    SCOPED_TRACE(size);
    const std::string expected = t.literal.substr(0, t.literal.size() - 1) + "\\\\)";
    EXPECT_EQ(written(t.text + "\\"), expected);
    EXPECT_EQ(call(t.text + "\\", "x"), expected + "(x)Proc\n");
    EXPECT_EQ(call(t.text + "\\", "x", kWindows1252),
              t.converted.substr(0, t.converted.size() - 1) + "\\\\)(x)Proc\n");
  }
}

}  // namespace
