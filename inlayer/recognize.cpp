// Recognition: variation forms, case folding in place, table lookup.
#include "recognize.h"

#include <array>

#include "command_table.h"

namespace {

struct VariationWord {
  std::string_view word;
  Variation variation;
};

// The variation words, which begin with four different letters, so that
// the first letter of a word picks the one it may begin with.
constexpr std::array<VariationWord, 4> kVariationWords{{
    {"left", Variation::left},
    {"right", Variation::right},
    {"full", Variation::full},
    {"center", Variation::center},
}};

// The variation word that `word` begins with, or null.
const VariationWord* variation_prefix(std::string_view word) {
  if (word.empty()) return nullptr;
  for (const VariationWord& v : kVariationWords) {
    if (v.word[0] == word[0]) {
      return same_word(word.substr(0, v.word.size()), v.word) ? &v : nullptr;
    }
  }
  return nullptr;
}

// For each byte: -1 for white space, which ends a word; else the byte as a
// word is matched, with the letters A to Z lowered.
constexpr std::array<short, 256> kWordByte = [] {
  std::array<short, 256> t{};
  for (int c = 0; c < 256; ++c) {
    t[c] = static_cast<short>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (is_white(static_cast<char>(c))) t[c] = -1;
  }
  return t;
}();

// Lowers the letters A to Z of the word that starts at `pos` in the line and
// returns it; `pos` moves past it, and past the one white-space byte that
// ended it, if one did.
std::string_view take_word(LineBuffer& line, std::size_t& pos) {
  char* const start = line.text + pos;
  char* const end = line.text + line.length;
  char* p = start;
  for (short b; p < end && (b = kWordByte[static_cast<unsigned char>(*p)]) >= 0; ++p) {
    *p = static_cast<char>(b);
  }
  std::string_view word(start, static_cast<std::size_t>(p - start));
  pos = static_cast<std::size_t>(p - line.text) + (p < end ? 1 : 0);
  return word;
}

}  // namespace

std::string_view error_text(LineError error) {
  switch (error) {
    case LineError::command_not_found: return "Command not found";
    case LineError::invalid_variation: return "Invalid variation";
    case LineError::none: break;
  }
  return {};
}

Recognition recognize(LineBuffer& line) {
  Recognition r;
  std::size_t pos = 0;
  std::string_view word = take_word(line, pos);
  if (const VariationWord* v = variation_prefix(word); v != nullptr) {
    r.variation = v->variation;
    if (word.size() == v->word.size()) {
      // A variation word of its own: the command word comes next.
      pos = skip_white(line.view(), pos);
      word = take_word(line, pos);
    } else {
      word.remove_prefix(v->word.size());  // glued to the command word
    }
  }
  r.data = line.view().substr(pos);

  const Command* command = find_command(word);
  if (command == nullptr) {
    r.error = LineError::command_not_found;
  } else if (!command->required.empty() && !command->required.contains(r.variation)) {
    r.error = LineError::invalid_variation;
  } else {
    r.command = command;
  }
  return r;
}
