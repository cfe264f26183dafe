// UTF-8 checks, the windows-1252 conversion and byte order marks.
#include "text_encoding.h"

#include <array>
#include <cstdint>

#include "byte_scan.h"

namespace {

// What a first byte says about its sequence: how many continuation bytes
// follow it, and the range that the first of them must lie in (narrower
// than 0x80 to 0xBF where a wider one would allow an overlong form, a
// surrogate or a code point past U+10FFFF). A byte that can begin no
// sequence is `invalid`.
struct Lead {
  bool invalid;
  unsigned continuations;
  unsigned char low, high;
};

constexpr Lead lead_of(unsigned char b) {
  if (b < 0x80) return {false, 0, 0x80, 0xBF};
  if (b >= 0xC2 && b <= 0xDF) return {false, 1, 0x80, 0xBF};
  if (b == 0xE0) return {false, 2, 0xA0, 0xBF};
  if (b == 0xED) return {false, 2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {false, 2, 0x80, 0xBF};
  if (b == 0xF0) return {false, 3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {false, 3, 0x80, 0xBF};
  if (b == 0xF4) return {false, 3, 0x80, 0x8F};
  return {true, 0, 0, 0};  // continuation bytes, C0, C1 and F5 to FF
}

// The code points of windows-1252's bytes 0x80 to 0x9F. From 0xA0 up it is
// Latin-1, whose bytes are their own code points.
constexpr std::array<std::uint16_t, 32> kWindows1252C1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The first byte from 128 up at or after `p`, or `end` when there is none.
inline const char* next_high_byte(const char* p, const char* end) {
  for (; end - p >= 8; p += 8) {
    const std::uint64_t marks = byte_scan::load(p) & byte_scan::kHighs;
    if (marks != 0) return p + byte_scan::first_mark(marks);
  }
  while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

}  // namespace

bool begins_as_utf16(std::string_view start) {
  const std::string_view mark = start.substr(0, 2);
  return mark == "\xFF\xFE" || mark == "\xFE\xFF";
}

std::size_t utf8_sequence_length(std::string_view s) {
  if (s.empty()) return 0;
  const Lead lead = lead_of(static_cast<unsigned char>(s[0]));
  if (lead.invalid || s.size() <= lead.continuations) return 0;
  for (std::size_t i = 1; i <= lead.continuations; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char low = i == 1 ? lead.low : 0x80;
    const unsigned char high = i == 1 ? lead.high : 0xBF;
    if (b < low || b > high) return 0;
  }
  return lead.continuations + 1;
}

bool Utf8Check::take(std::string_view part) {
  // The state in locals while the bytes go by: a byte written through a
  // pointer to char could be any member, so members would be read again
  // and again.
  unsigned awaited = awaited_;
  unsigned char low = low_;
  unsigned char high = high_;
  bool broken = broken_;
  const char* p = part.data();
  const char* const end = p + part.size();
  while (p < end && !broken) {
    if (awaited == 0) {
      p = next_high_byte(p, end);  // over plain ASCII between the sequences
      if (p == end) break;
    }
    const auto b = static_cast<unsigned char>(*p++);
    if (awaited > 0) {
      broken = b < low || b > high;
      --awaited;
      low = 0x80;
      high = 0xBF;
    } else if (b >= 0x80) {
      const Lead lead = lead_of(b);
      broken = lead.invalid;
      awaited = lead.continuations;
      low = lead.low;
      high = lead.high;
    }
  }
  awaited_ = awaited;
  low_ = low;
  high_ = high;
  broken_ = broken;
  return !broken;
}

bool is_utf8(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while ((p = next_high_byte(p, end)) != end) {
    const std::size_t length = utf8_sequence_length(std::string_view(p, end - p));
    if (length == 0) return false;
    p += length;
  }
  return true;
}

char* put_windows1252_as_utf8(unsigned char byte, char* out) {
  const std::uint32_t cp = byte >= 0x80 && byte < 0xA0 ? kWindows1252C1[byte - 0x80] : byte;
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {  // below U+10000, as every character of windows-1252 is
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string windows1252_to_utf8(std::string_view bytes) {
  std::string out(3 * bytes.size(), '\0');
  char* end = out.data();
  for (char c : bytes) end = put_windows1252_as_utf8(static_cast<unsigned char>(c), end);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string as_utf8(std::string_view line) {
  return line_encoding(line) == TextEncoding::windows1252 ? windows1252_to_utf8(line)
                                                          : std::string(line);
}
