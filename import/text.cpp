// UTF-8 checks, windows-1252 input, and description text that survives the
// translator's line reader and string writer.
#include "text.h"

#include <array>
#include <cstdint>

namespace {

// The code points of windows-1252's bytes 0x80 to 0x9F; the rest of its
// upper half is Latin-1. The five unassigned bytes keep their own value.
constexpr std::array<std::uint16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8_sequence(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t n;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < n || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Length of the character at the start of `s`: its UTF-8 sequence, or a
// single byte where the text is not UTF-8 there.
std::size_t character_length(std::string_view s) {
  std::size_t n = utf8_sequence(s);
  return n == 0 ? 1 : n;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t n = utf8_sequence(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

std::string windows1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    append_utf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b);
  }
  return out;
}

std::string as_utf8(std::string_view bytes) {
  return is_utf8(bytes) ? std::string(bytes) : windows1252_to_utf8(bytes);
}

std::string_view without_bom(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return text;
}

std::string one_line(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    if (is_control(static_cast<unsigned char>(c))) c = ' ';
  }
  std::size_t begin = out.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  std::size_t end = out.find_last_not_of(' ');
  return out.substr(begin, end - begin + 1);
}

namespace {

// Cuts `clean` to `budget` bytes, each backslash written twice when
// `double_backslash`.
std::string fitted(std::string_view clean, std::size_t budget, bool double_backslash) {
  constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …
  auto cost = [&](std::string_view character) {
    return double_backslash && character == "\\" ? std::size_t{2} : character.size();
  };
  std::size_t total = 0;
  for (std::string_view rest = clean; !rest.empty();) {
    std::size_t n = character_length(rest);
    total += cost(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  bool cut = total > budget;
  std::size_t room = cut ? (budget < kEllipsis.size() ? 0 : budget - kEllipsis.size()) : total;

  std::string out;
  std::size_t used = 0;
  for (std::string_view rest = clean; !rest.empty();) {
    std::size_t n = character_length(rest);
    std::string_view character = rest.substr(0, n);
    if (used + cost(character) > room) break;
    out += character;
    if (double_backslash && character == "\\") out += '\\';
    used += cost(character);
    rest.remove_prefix(n);
  }
  if (cut) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (kEllipsis.size() <= budget) out += kEllipsis;
  }
  return out;
}

}  // namespace

std::string data_text(std::string_view clean, std::size_t budget) {
  return fitted(clean, budget, true);
}

std::string shortened(std::string_view clean, std::size_t budget) {
  return fitted(clean, budget, false);
}

std::string shown_name(std::string_view name) {
  std::string out = as_utf8(name);
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}
