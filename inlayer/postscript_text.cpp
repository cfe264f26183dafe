// String literals and justification words.
#include "postscript_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The bytes that a string literal treats specially: the four it escapes
// and the backslash.
constexpr std::array<bool, 256> kSpecialInString = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'(', ')', '{', '}', '\\'}) t[c] = true;
  return t;
}();

bool is_special(char c) { return kSpecialInString[static_cast<unsigned char>(c)]; }

// Eight bytes at a time: true when one of the bytes of `w` is special.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;
constexpr bool has_zero_byte(std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; }
constexpr bool has_special(std::uint64_t w) {
  return has_zero_byte((w | kOnes) ^ (kOnes * 0x29)) ||  // '(' or ')'
         has_zero_byte(w ^ (kOnes * '{')) || has_zero_byte(w ^ (kOnes * '}')) ||
         has_zero_byte(w ^ (kOnes * '\\'));
}

// The position of the first special byte at or after `pos`, or the size.
std::size_t find_special(std::string_view s, std::size_t pos) {
  const char* p = s.data();
  const std::size_t n = s.size();
  for (;;) {
    for (std::uint64_t w; pos + sizeof w <= n; pos += sizeof w) {
      std::memcpy(&w, p + pos, sizeof w);
      if (has_special(w)) break;
    }
    for (const std::size_t stop = std::min(n, pos + 8); pos < stop; ++pos) {
      if (is_special(p[pos])) return pos;
    }
    if (pos == n) return n;
  }
}

struct StringSink {
  std::string& s;
  void write(std::string_view text) { s.append(text); }
  void put(char c) { s.push_back(c); }
};

template <class Sink>
void emit_string_literal(std::string_view text, Sink& out) {
  out.put('(');
  std::size_t start = 0;  // of what is still to be written unchanged
  for (std::size_t i = find_special(text, 0); i < text.size(); i = find_special(text, i + 1)) {
    if (text[i] != '\\') {
      out.write(text.substr(start, i - start));
      out.put('\\');
      start = i;
    } else if (i + 1 == text.size()) {
      out.write(text.substr(start, i - start));
      out.put('\\');
      start = i;
    } else if (char next = text[i + 1]; next == '(' || next == ')' || next == '\\') {
      ++i;  // an escape pair of the user's own, written unchanged
    }
  }
  out.write(text.substr(start));
  out.put(')');
}

}  // namespace

void write_string_literal(std::string_view text, OutStream& out) { emit_string_literal(text, out); }

void append_string_literal(std::string_view text, std::string& out) {
  StringSink sink{out};
  emit_string_literal(text, sink);
}

std::string_view justification_word(Variation variation) {
  switch (variation) {
    case Variation::left: return "Left";
    case Variation::right: return "Right";
    case Variation::full: return "Full";
    case Variation::center: return "Center";
    case Variation::none: break;
  }
  return {};
}

void write_justification_word(Variation variation, OutStream& out, Diagnostics& diagnostics) {
  std::string_view word = justification_word(variation);
  if (word.empty()) {
    diagnostics.report({"Internal error - invalid justification (",
                        std::to_string(static_cast<int>(variation)), ")"});
    return;
  }
  out.write(word);
}
