// The data of a picture inside the PostScript program: ASCII85 text that
// the interpreter decodes, in lines of their own behind the call that draws
// it, up to an end line. The text holds no space, so the end line can never
// be one of its lines, and no byte of it can end a string or a procedure.
#pragma once

#include <string_view>

#include "stream.h"

// The line that ends a picture's data, without its line end; the prologue
// reads up to it.
inline constexpr std::string_view kPictureEndLine = "% end of picture";

// Writes bytes as ASCII85, 64 characters a line.
class Ascii85Lines {
 public:
  explicit Ascii85Lines(OutStream& out) : out_(out) {}
  Ascii85Lines(const Ascii85Lines&) = delete;
  Ascii85Lines& operator=(const Ascii85Lines&) = delete;

  void write(std::string_view bytes);
  // Writes what is left, the end of the data "~>" and the end line.
  void finish();

 private:
  void put(char c);
  void write_group(unsigned long value, int count);

  OutStream& out_;
  unsigned char group_[4] = {};
  int filled_ = 0;
  int column_ = 0;
};
