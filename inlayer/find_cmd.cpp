/*
 * Recognises a command line. The first word is lowered; a variation is taken from it either as a
 * word of its own, when the next word is the command, or as a prefix. The data part after the
 * command word goes to cmd_dat, and the word is looked up in KeyTab, with an ErrTab row returned
 * on failure. Handlers read cmd_just and cmd_dat, so find_cmd must run before each one.
 */
#include "find_cmd.h"

#include <algorithm>

#include "files.h"

namespace {

struct Variation {
  std::string_view word;
  int code;
};

// Tested in this order, both as words of their own and as prefixes.
constexpr std::array<Variation, 4> kVariations{{
    {"left", JUST_LEFT},
    {"right", JUST_RIGHT},
    {"full", JUST_FULL},
    {"center", JUST_CENTER},
}};

}  // namespace

bool strbeg(std::string_view str1, std::string_view str2, std::string_view& rest) {
  if (str1.substr(0, str2.size()) != str2) return false;
  rest = str1.substr(str2.size());
  return true;
}

// Lowers the word in the buffer itself, so a caller that needs the line as written must copy it
// first, as do_code does.
std::size_t get_data(std::string& cmd_name, LineBuf& buf, std::size_t pos) {
  cmd_name.clear();
  while (pos < buf.len && !is_white(buf.text[pos])) {
    char& c = buf.text[pos];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    cmd_name.push_back(c);
    ++pos;
  }
  // Only one white byte is consumed; any further leading white space stays in cmd_dat for dat_str
  // to strip.
  if (pos < buf.len) ++pos;  // the white space that ended the word
  return pos;
}

const keytab& find_cmd(LineBuf& str) {
  // Holds the longest word of a 511-character line without reallocating.
  static std::string cmd_name = std::string(LineBuf::kSize, '\0');

  std::size_t pos = get_data(cmd_name, str, 0);
  std::string_view word = cmd_name;
  cmd_just = 0;

  auto own_word = std::find_if(kVariations.begin(), kVariations.end(),
                               [&](const Variation& v) { return v.word == word; });
  if (own_word != kVariations.end()) {
    cmd_just = own_word->code;
    while (pos < str.len && is_white(str.text[pos])) ++pos;
    pos = get_data(cmd_name, str, pos);
    word = cmd_name;
  } else {
    // Example: lefttitle gives code 1 and the word title; a word such as leftx leaves x, which the
    // table lacks.
    for (const Variation& v : kVariations) {
      if (strbeg(word, v.word, word)) {
        cmd_just = v.code;
        break;
      }
    }
  }
  cmd_dat = std::string_view(str.text + pos, str.len - pos);

  auto found = std::find_if(KeyTab.begin(), KeyTab.end(),
                            [&](const keytab& k) { return k.key_word == word; });
  if (found == KeyTab.end()) return ErrTab[ERR_NOT_FOUND];
  if (found->key_type != 0 && (cmd_just & found->key_mask) == 0) return ErrTab[ERR_VARIATION];
  return *found;
}

void do_err(InStream&, OutStream&, LineBuf& buf, const keytab& cmd) {
  message({"Error: ", cmd.key_word, " (", buf.view(), ")"});
}
