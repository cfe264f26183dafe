// UTF-8 checks, windows-1252 conversion and byte order marks, called
// directly.
#include "text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sequences at the start of a text: their length when well-formed, else 0.
TEST(TextEncoding, Utf8Sequences) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "A", 1},
      {"NUL", std::string(1, '\0'), 1},
      {"two bytes", "\xC3\xA9", 2},
      {"three bytes", "\xE2\x82\xAC", 3},
      {"four bytes", "\xF0\x9F\x8E\xB5", 4},
      {"lowest of three", "\xE0\xA0\x80", 3},
      {"lowest of four", "\xF0\x90\x80\x80", 4},
      {"last before the surrogates", "\xED\x9F\xBF", 3},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
      {"followed by more", "\xC3\xA9xyz", 2},
      {"overlong two", "\xC0\x80", 0},
      {"overlong two, highest", "\xC1\xBF", 0},
      {"overlong three", "\xE0\x9F\xBF", 0},
      {"overlong four", "\xF0\x8F\xBF\xBF", 0},
      {"surrogate", "\xED\xA0\x80", 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"no such lead", "\xF5\x80\x80\x80", 0},
      {"FF", "\xFF", 0},
      {"truncated two", "\xC3", 0},
      {"truncated three", "\xE2\x82", 0},
      {"truncated four", "\xF0\x9F\x8E", 0},
      {"stray continuation", "\x80", 0},
      {"ASCII where a continuation belongs",
       "\xC3"
       "A",
       0},
      {"a lead where a continuation belongs", "\xE2\xC3\xA9", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8_sequence_length(c.bytes), c.length);
    // A text that is one sequence is UTF-8 exactly when that sequence is
    // well-formed.
    if (c.length == c.bytes.size() || c.length == 0) {
      EXPECT_EQ(is_utf8(c.bytes), c.length != 0);
      EXPECT_EQ(line_encoding(c.bytes),
                c.length != 0 ? TextEncoding::utf8 : TextEncoding::windows1252);
    }
  }
  EXPECT_TRUE(is_utf8(""));
  EXPECT_TRUE(is_utf8("Bj\xC3\xB6rk \xE2\x80\x93 \xCE\x95"));
  EXPECT_FALSE(is_utf8("Bj\xC3\xB6rk \xE9"));
}

// The check carries a sequence from one part to the next.
TEST(TextEncoding, Utf8CheckInParts) {
  Utf8Check euro;
  EXPECT_TRUE(euro.take("a\xE2"));
  EXPECT_FALSE(euro.complete());
  EXPECT_TRUE(euro.take("\x82"));
  EXPECT_TRUE(euro.take("\xAC"));
  EXPECT_TRUE(euro.complete());

  Utf8Check overlong;  // the range of the second byte holds across parts
  EXPECT_TRUE(overlong.take("\xE0"));
  EXPECT_FALSE(overlong.take("\x80\x80"));
  EXPECT_TRUE(overlong.broken());
  EXPECT_FALSE(overlong.take("plain"));  // broken for good

  Utf8Check cut;
  EXPECT_TRUE(cut.take("x\xF0\x9F"));
  EXPECT_FALSE(cut.broken());
  EXPECT_FALSE(cut.complete());
}

// Latin-1's upper half is its own code points; ASCII stays as it is. (The
// bytes 0x80 to 0x9F: Handlers.Windows1252Bytes0x80To0x9F.)
TEST(TextEncoding, Windows1252UpperHalfAndAscii) {
  for (int b = 0xA0; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    const std::string utf8 = {static_cast<char>(0xC0 | (b >> 6)),
                              static_cast<char>(0x80 | (b & 0x3F))};
    EXPECT_EQ(windows1252_to_utf8(std::string(1, static_cast<char>(b))), utf8);
  }
  const std::string ascii = std::string("\0\t\x1F !~\x7F", 7) + "\\(351)";
  EXPECT_EQ(windows1252_to_utf8(ascii), ascii);
  EXPECT_EQ(windows1252_to_utf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
}

// A line as the translator reads it.
TEST(TextEncoding, LinesAsUtf8) {
  EXPECT_EQ(as_utf8("Bj\xC3\xB6rk"), "Bj\xC3\xB6rk");
  EXPECT_EQ(as_utf8("Bj\xF6rk"), "Bj\xC3\xB6rk");
  EXPECT_EQ(as_utf8("Bj\xC3\xB6rk \xE9"), "Bj\xC3\x83\xC2\xB6rk \xC3\xA9");
  EXPECT_EQ(as_utf8("\xC3"), "\xC3\x83");
}

// A stray byte, or a character, at every place of texts of every length up
// to a few words of eight bytes: ASCII goes by eight bytes at a time.
TEST(TextEncoding, EveryPlaceInTheText) {
  for (std::size_t length = 1; length <= 40; ++length) {
    EXPECT_TRUE(is_utf8(std::string(length, 'a')));
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE(std::to_string(length) + " " + std::to_string(at));
      std::string text(length, 'a');
      text[at] = '\x80';
      EXPECT_FALSE(is_utf8(text));
      text.replace(at, 1, "\xC3\xA9");
      EXPECT_TRUE(is_utf8(text));
      text.erase(at + 1, 1);  // the character cut short
      EXPECT_FALSE(is_utf8(text));
    }
  }
}

TEST(TextEncoding, Utf16ByteOrderMarks) {
  EXPECT_TRUE(begins_as_utf16("\xFF\xFE"));
  EXPECT_TRUE(begins_as_utf16("\xFE\xFF"));
  EXPECT_TRUE(
      begins_as_utf16(std::string("\xFF\xFE"
                                  "f\0",
                                  4)));
  EXPECT_FALSE(begins_as_utf16("\xFF"));
  EXPECT_FALSE(begins_as_utf16("\xEF\xBB\xBF"));
  EXPECT_FALSE(begins_as_utf16("x\xFF\xFE"));
  EXPECT_FALSE(begins_as_utf16(""));
}

}  // namespace
