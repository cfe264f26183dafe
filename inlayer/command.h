// What recognition, the command table and the handlers share: variations,
// the line buffer, a command table row and the context its handler works in.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "diagnostics.h"
#include "literal_observer.h"
#include "stream.h"
#include "text_encoding.h"

// A variation says where on the cover, or how, an element is placed. The
// values are bits, so that a set of them is a mask.
enum class Variation : int { none = 0, left = 1, right = 2, full = 4, center = 8 };

// A set of variations.
class Variations {
 public:
  constexpr Variations() = default;
  constexpr Variations(std::initializer_list<Variation> members) {
    for (Variation v : members) bits_ |= static_cast<int>(v);
  }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool contains(Variation v) const { return (bits_ & static_cast<int>(v)) != 0; }

 private:
  int bits_ = 0;
};

// White space of the description language: tab, line feed, vertical tab,
// form feed, carriage return and space. Bytes from 128 up are never white.
constexpr bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The position of the first byte at or after `pos` that is not white space.
constexpr std::size_t skip_white(std::string_view s, std::size_t pos) {
  while (pos < s.size() && is_white(s[pos])) ++pos;
  return pos;
}

// `s` without the white space it begins with.
constexpr std::string_view without_leading_white(std::string_view s) {
  s.remove_prefix(skip_white(s, 0));
  return s;
}

// Word equality without a library call: the first and the last four or
// eight bytes of words of four to sixteen bytes, else byte by byte.
inline bool same_word(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8 && n <= 16) {
    return std::memcmp(p, q, 8) == 0 && std::memcmp(p + n - 8, q + n - 8, 8) == 0;
  }
  if (n >= 4 && n < 8) {
    return std::memcmp(p, q, 4) == 0 && std::memcmp(p + n - 4, q + n - 4, 4) == 0;
  }
  return a == b;
}

// One input line without its line end, at most 511 bytes, followed by a
// NUL. The length is kept beside the text, so a NUL byte in the input is an
// ordinary character.
struct LineBuffer {
  static constexpr std::size_t kSize = 512;
  char text[kSize];
  std::size_t length = 0;

  std::string_view view() const { return {text, length}; }
  // Takes `line`, or its first 511 bytes: no line that the reader hands
  // out is longer.
  void assign(std::string_view line) {
    length = line.size() < kSize - 1 ? line.size() : kSize - 1;
    copy_bytes(line.data(), length, text);
    text[length] = '\0';
  }

 private:
  // Copies `n` bytes from `from` to `to` in moves of a fixed size, the last
  // two of them overlapping, as fits the short lines of a description: a
  // copy of unknown size, bounded as this one is, may otherwise be made a
  // string instruction whose start alone costs more than such a line.
  static void copy_bytes(const char* from, std::size_t n, char* to) {
    if (n >= 16) {
      for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
  }
};

// The prologue procedure that a command calls, by the variation it was
// given. A command that requires a variation names a procedure for each one
// it accepts; one that takes any names the same procedure for all.
struct ProcedureNames {
  std::string_view left, right, full, center, none;

  constexpr std::string_view for_variation(Variation v) const {
    switch (v) {
      case Variation::left: return left;
      case Variation::right: return right;
      case Variation::full: return full;
      case Variation::center: return center;
      case Variation::none: break;
    }
    return none;
  }
};

// For a variation that calls no procedure: refused by recognition, or
// handled apart by the command's handler.
inline constexpr std::string_view kNoCall{};

constexpr ProcedureNames per_variation(std::string_view left, std::string_view right,
                                       std::string_view full, std::string_view center) {
  return {left, right, full, center, kNoCall};
}
constexpr ProcedureNames same_for_all(std::string_view name) {
  return {name, name, name, name, name};
}
inline constexpr ProcedureNames kNoProcedure = same_for_all(kNoCall);

// A recognised command line, as its handler gets it.
struct CommandLine {
  LineBuffer& line;       // the whole line, as recognition left it: messages show it
  Variation variation;    // Variation::none when the line gives none
  std::string_view data;  // the data part: the rest of the line after the command word
  LineEncoding encoding;  // how the line reads; its string literals hold UTF-8
};

// What a translation keeps between lines.
struct TranslationState {
  // The variation of song lines: left, right or center. Carries over from
  // one description to the next of a run.
  Variation song_justification = Variation::left;
  // Pages begun in the current description.
  long pages_begun = 0;
};

// The lines of a user code block, which its handler copies through.
class UserCodeSource {
 public:
  // Reads the next line of the block into `line`, as it was written.
  // Returns false at the line that ends the block (consumed, not copied) or
  // at the end of the input.
  virtual bool next_user_code_line(LineBuffer& line) = 0;

 protected:
  ~UserCodeSource() = default;
};

// Where the line being translated comes from, for messages about what it
// names and for the files it names.
struct DescriptionPlace {
  std::string_view name;    // the description as the user named it; empty for none
  std::string_view folder;  // where the files it names are; empty: the current folder
  long line = 0;            // the line of the file, 1 for the first
};

// What a handler works with.
struct HandlerContext {
  OutStream& out;
  Diagnostics& diagnostics;
  TranslationState& state;
  UserCodeSource& user_code;
  // Told of every literal written from the description's text; null where
  // nobody watches the translation.
  const LiteralWatch* literals;
  const DescriptionPlace& place;
};

struct Command;

// Writes the PostScript of one command line, or reports what is wrong with
// it; never ends the translation.
using Handler = void (*)(HandlerContext& context, const Command& command, CommandLine& line);

// A row of the command table.
struct Command {
  std::string_view word;  // the command word, in lower case
  Variations required;    // empty: any variation or none; else one of these
  Handler handler;
  ProcedureNames procedures;  // the name its call ends with: a prologue procedure, or def
};
