// Text for a cover description: UTF-8 checks, windows-1252 input, and lines
// that the translator reads back exactly as the text was tagged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The translator reads at most 511 bytes of a line before its line end;
// every line we write stays one below that.
constexpr std::size_t kMaxLineBytes = 510;

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing past U+10FFFF, no cut sequence.
bool is_utf8(std::string_view bytes);

// Reads `bytes` as windows-1252 (the five bytes it leaves unassigned stand
// for the C1 code points of the same value) and writes them as UTF-8.
std::string windows1252_to_utf8(std::string_view bytes);

// `bytes` as UTF-8: unchanged when they already are, else read as
// windows-1252.
std::string as_utf8(std::string_view bytes);

// A file name as a message shows it: as UTF-8 (a name that is not is read
// as windows-1252), on one line, every control character shown as '?'.
std::string shown_name(std::string_view name);

// The same, decided once for a whole file: a playlist or CUE sheet is in
// one encoding, so a Latin-1 file whose one line happens to be valid UTF-8
// is still read as Latin-1.
class TextDecoder {
 public:
  explicit TextDecoder(std::string_view whole_file) : utf8_(is_utf8(whole_file)) {}
  std::string operator()(std::string_view bytes) const {
    return utf8_ ? std::string(bytes) : windows1252_to_utf8(bytes);
  }
  bool file_is_utf8() const { return utf8_; }

 private:
  bool utf8_;
};

// Drops a UTF-8 byte order mark at the start of `text`.
std::string_view without_bom(std::string_view text);

// UTF-8 text as one printable run: every control character (C0 and DEL,
// tabs and line ends among them) becomes a space, and white space at both
// ends is dropped.
std::string one_line(std::string_view utf8);

// Makes cleaned text (see one_line) ready to stand as data in a description
// line: each backslash doubled, so that the translator's string keeps it
// as one printed backslash, and the whole cut to at most `budget` bytes at
// a character boundary, ending in "…" when cut. A doubled backslash is
// never split.
std::string data_text(std::string_view clean, std::size_t budget);

// Cleaned text cut to at most `budget` bytes in the same way, for a
// message: backslashes stay single.
std::string shortened(std::string_view clean, std::size_t budget);
