// Description text that survives the translator's line reader and string
// writer.
#include "text.h"

namespace {

// Length of the character at the start of `s`: its UTF-8 sequence, or a
// single byte where the text is not UTF-8 there.
std::size_t character_length(std::string_view s) {
  std::size_t n = utf8_sequence_length(s);
  return n == 0 ? 1 : n;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string_view without_bom(std::string_view text) {
  if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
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
