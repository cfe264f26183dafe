// The line reader: line feeds, carriage returns and 511-byte pieces.
#include "line_reader.h"

#include <cstring>

bool read_line(InStream& in, LineBuffer& line) {
  std::size_t length = in.read_line(line.text, LineBuffer::kSize - 1);
  if (length == 0) return false;
  // A line feed can only be the last byte read; a carriage return anywhere
  // ends the text too.
  if (line.text[length - 1] == '\n') --length;
  const void* cr = std::memchr(line.text, '\r', length);
  if (cr != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(cr) - line.text);
  line.length = length;
  line.text[length] = '\0';
  return true;
}
