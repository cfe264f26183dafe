// Text for a cover description: windows-1252 input, and lines that the
// translator reads back exactly as the text was tagged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The UTF-8 checks and the windows-1252 conversion are the translator's
// own (is_utf8, windows1252_to_utf8, as_utf8), so that the importer judges
// text as the translator does.
#include "text_encoding.h"

// File names in messages, as every program shows them.
#include "shown_name.h"

// The translator reads at most 511 bytes of a line before its line end;
// every line we write stays one below that.
constexpr std::size_t kMaxLineBytes = 510;

// As as_utf8, but decided once for a whole file: a playlist or CUE sheet
// is in one encoding, so a Latin-1 file whose one line happens to be valid
// UTF-8 is still read as Latin-1.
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
