// Messages on standard error, one line each.
#include "diagnostics.h"

#include "text.h"

// The count goes up even when there is no sink, so problems that are never printed still set the
// exit status.
void Diagnostics::problem(std::initializer_list<std::string_view> pieces) {
  ++problems_;
  if (sink_ == nullptr) return;
  std::string line = "inlayer-import: ";
  for (std::string_view piece : pieces) line += piece;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), sink_);
}

std::string shown_name(std::string_view name) {
  std::string out = as_utf8(name);
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    // Bytes below 0x20 and 0x7F become '?', so a name holding a newline cannot split a message
    // across lines.
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}
