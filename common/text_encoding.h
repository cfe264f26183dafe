// Encodings of description text: UTF-8 checks, windows-1252 read as UTF-8,
// and the byte order marks that editors put at the start of a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the text of a line reads: the string literals of the output always
// hold UTF-8, so a windows-1252 text is converted on its way there.
enum class TextEncoding { utf8, windows1252 };

// The UTF-8 byte order mark, which some editors write at the start of a
// file; it is no text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when `start`, the first bytes of an input, begin with the byte order
// mark of UTF-16, in either byte order.
bool begins_as_utf16(std::string_view start);

// What is wrong with a text file (a description, a playlist) that begins
// as UTF-16, after its name in a message.
inline constexpr std::string_view kUtf16Refused = ": UTF-16 text; save it as UTF-8";

// The length of the well-formed UTF-8 sequence at the start of `s` (1 for
// an ASCII byte), or 0 when none begins there.
std::size_t utf8_sequence_length(std::string_view s);

// Checks UTF-8 that comes in parts, such as the stretches of a long line
// read one after the other: a sequence may begin in one part and end in the
// next. Well-formed means what RFC 3629 says: no overlong form, no
// surrogate, nothing past U+10FFFF.
class Utf8Check {
 public:
  // Takes the next part. Returns false once a byte has broken the rules
  // (in this part or an earlier one).
  bool take(std::string_view part);
  // True when a byte has broken the rules.
  bool broken() const { return broken_; }
  // True when everything taken is well-formed UTF-8 to its end: nothing
  // broken and no sequence still waiting for its last bytes.
  bool complete() const { return !broken_ && awaited_ == 0; }

 private:
  unsigned awaited_ = 0;       // continuation bytes still to come
  unsigned char low_ = 0x80;   // the range of the next one
  unsigned char high_ = 0xBF;  //
  bool broken_ = false;
};

// True when `bytes` are well-formed UTF-8 from start to end.
bool is_utf8(std::string_view bytes);

// How the translator reads a line, given whole as it was written: as
// UTF-8 when it is (as every line of ASCII is), else as windows-1252.
inline TextEncoding line_encoding(std::string_view line) {
  return is_utf8(line) ? TextEncoding::utf8 : TextEncoding::windows1252;
}

// `bytes`, read as windows-1252, as UTF-8. Windows-1252 is Latin-1 with
// printable characters in place of most of the C1 controls 0x80 to 0x9F;
// the five bytes it leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the C1 code points of the same value, so every byte has a character
// and nothing is lost.
std::string windows1252_to_utf8(std::string_view bytes);

// Writes the character of the windows-1252 byte `byte` at `out` as UTF-8,
// one to three bytes; returns the end of what it wrote.
char* put_windows1252_as_utf8(unsigned char byte, char* out);

// A whole line, or its text, as UTF-8, read as the translator reads it
// (line_encoding): as it stands, or converted from windows-1252.
std::string as_utf8(std::string_view line);

// How a line of a description reads, as far as it has been judged. Most
// lines are whole lines of ASCII, and how they read never matters: a whole
// line is left unjudged until a byte from 128 up of it is to be written
// into a string literal.
enum class LineEncoding : unsigned char {
  unjudged,  // a whole line: it reads as its bytes say (line_encoding)
  utf8,
  windows1252,
};

constexpr LineEncoding judged(TextEncoding encoding) {
  return encoding == TextEncoding::utf8 ? LineEncoding::utf8 : LineEncoding::windows1252;
}

// The line that texts come from: how it reads, and, while that is not yet
// judged, its bytes, from which it is judged when needed.
struct SourceLine {
  std::string_view bytes;  // the whole line as written; needed only while unjudged
  LineEncoding encoding = LineEncoding::utf8;

  TextEncoding reads_as() const {
    switch (encoding) {
      case LineEncoding::unjudged: return line_encoding(bytes);
      case LineEncoding::utf8: return TextEncoding::utf8;
      case LineEncoding::windows1252: break;
    }
    return TextEncoding::windows1252;
  }
};
