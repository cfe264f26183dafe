// ASCII85 lines for the data of pictures.
#include "picture_data.h"

namespace {
constexpr int kLineLength = 64;
}

void Ascii85Lines::put(char c) {
  out_.put(c);
  if (++column_ == kLineLength) {
    out_.put('\n');
    column_ = 0;
  }
}

// The five characters of a group of four bytes, or count + 1 of them for a
// last group of `count` bytes; four zero bytes are "z".
void Ascii85Lines::write_group(unsigned long value, int count) {
  if (count == 4 && value == 0) return put('z');
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<char>('!' + value % 85);
    value /= 85;
  }
  for (int i = 0; i <= count; ++i) put(digits[i]);
}

void Ascii85Lines::write(std::string_view bytes) {
  for (char c : bytes) {
    group_[filled_++] = static_cast<unsigned char>(c);
    if (filled_ == 4) {
      write_group((static_cast<unsigned long>(group_[0]) << 24) |
                      (static_cast<unsigned long>(group_[1]) << 16) |
                      (static_cast<unsigned long>(group_[2]) << 8) | group_[3],
                  4);
      filled_ = 0;
    }
  }
}

void Ascii85Lines::finish() {
  if (filled_ > 0) {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | (i < filled_ ? group_[i] : 0);
    write_group(value, filled_);
    filled_ = 0;
  }
  out_.write("~>\n");
  column_ = 0;
  out_.write(kPictureEndLine);
  out_.put('\n');
}
