// Recognition: variation forms, case folding in place, table lookup.
#include "recognize.h"

#include <array>

#include "command_table.h"

namespace {

struct VariationWord {
  std::string_view word;
  Variation variation;
};

// Tested in this order, both as words of their own and as prefixes.
constexpr std::array<VariationWord, 4> kVariationWords{{
    {"left", Variation::left},
    {"right", Variation::right},
    {"full", Variation::full},
    {"center", Variation::center},
}};

// Lowers the letters A to Z of the word that starts at `pos` in the line and
// returns it; `pos` moves past it, and past the one white-space byte that
// ended it, if one did.
std::string_view take_word(LineBuffer& line, std::size_t& pos) {
  const std::size_t start = pos;
  for (; pos < line.length && !is_white(line.text[pos]); ++pos) {
    char& c = line.text[pos];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::string_view word(line.text + start, pos - start);
  if (pos < line.length) ++pos;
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
  bool own_word = false;
  for (const VariationWord& v : kVariationWords) {
    if (word == v.word) {
      r.variation = v.variation;
      own_word = true;
      break;
    }
  }
  if (own_word) {
    pos = skip_white(line.view(), pos);
    word = take_word(line, pos);
  } else {
    for (const VariationWord& v : kVariationWords) {
      if (word.substr(0, v.word.size()) == v.word) {
        r.variation = v.variation;
        word.remove_prefix(v.word.size());
        break;
      }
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
