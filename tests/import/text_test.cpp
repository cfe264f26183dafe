// Text for descriptions: UTF-8 checks, windows-1252 input, cleaning and
// cutting to the line limit.
#include "text.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportText, Utf8IsCheckedStrictly) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},
      {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", true},  // Ελληνικά
      {"\xF0\x9F\x8E\xB5", true},                                                  // U+1F3B5
      {"\xC0\xAF", false},                                                         // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE2\x82", false},          // cut short
      {"\x80", false},              // a lone continuation byte
      {"Caf\xE9", false},           // Latin-1
  };
  for (const Case& c : cases) EXPECT_EQ(is_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(ImportText, NonUtf8IsReadAsWindows1252) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},                                            // é
      {"\x93Noir\x94", "\xE2\x80\x9CNoir\xE2\x80\x9D"},                      // “ ”
      {"\x80 \x96 \x85", "\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\xA6"},          // € – …
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned
      {"\xFF", "\xC3\xBF"},                                                  // ÿ
      {"Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},                                      // already UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(as_utf8(c.in), c.out) << c.in;
}

TEST(ImportText, OneLineTurnsControlsIntoSpacesAndTrims) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"  Intro", "Intro"},
      {"Back\\slash\tTab", "Back\\slash Tab"},
      {"\r\nleft cover", "left cover"},
      {"Two\r\nLines ", "Two  Lines"},
      {std::string("nul\0bell\a del\x7F", 14), "nul bell  del"},
      {"\t \n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(one_line(c.in), c.out) << c.in;
}

TEST(ImportText, DataTextDoublesBackslashesAndCutsAtCharacters) {
  struct Case {
    std::string in;
    std::size_t budget;
    std::string out;
  };
  const std::string ellipsis = "\xE2\x80\xA6";
  const Case cases[] = {
      {"A\\B", 4, "A\\\\B"},                   // fits with the backslash doubled
      {"abcdefg", 7, "abcdefg"},               // exactly the budget
      {"abcdefgh", 7, "abcd" + ellipsis},      // one byte over
      {"ab cdefg", 6, "ab" + ellipsis},        // no space before the ellipsis
      {"ab\\cdef", 6, "ab" + ellipsis},        // a doubled backslash is not split
      {"a\\bcdef", 6, "a\\\\" + ellipsis},     // but kept whole where it fits
      {"\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4", 7,  // αβγδ: cut after β, not inside γ
       "\xCE\xB1\xCE\xB2" + ellipsis},
      {"\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4", 6, "\xCE\xB1" + ellipsis},
  };
  for (const Case& c : cases) {
    std::string got = data_text(c.in, c.budget);
    EXPECT_EQ(got, c.out) << c.in << " in " << c.budget;
    EXPECT_LE(got.size(), c.budget);
  }
  EXPECT_EQ(shortened("ab\\cdef", 6), "ab\\" + ellipsis);
}

}  // namespace
