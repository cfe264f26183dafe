// File names in messages.
#include "shown_name.h"

#include "text_encoding.h"

std::string shown_name(std::string_view name) {
  std::string out = as_utf8(name);
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    // Checked after conversion, so only ASCII controls change; UTF-8 bytes from 0x80 up stay.
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}
