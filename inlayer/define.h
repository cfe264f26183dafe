// The cover description language: variation codes, the line buffer, the
// command table and the globals that recognition and the handlers share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stream.h"

// Variation codes: where on the cover, or how, an element is placed.
constexpr int JUST_LEFT = 1;
constexpr int JUST_RIGHT = 2;
constexpr int JUST_FULL = 4;
constexpr int JUST_CENTER = 8;

// One input line without its line end, at most 511 characters. The length is
// kept beside the text, so a NUL byte in the input is an ordinary character.
struct LineBuf {
  static constexpr std::size_t kSize = 512;
  char text[kSize];
  std::size_t len = 0;

  std::string_view view() const { return {text, len}; }
};

struct keytab;

// A command handler: the input (a user code block reads further lines from
// it), the output, the current line and the handler's own table entry.
using key_handler = void (*)(InStream& fp, OutStream& ofp, LineBuf& buf, const keytab& cmd);

struct keytab {
  std::string_view key_word;  // the command word in lower case; the error text in ErrTab
  std::int16_t key_type;      // 1: a variation from key_mask is required; 0: any or none
  std::uint16_t key_mask;     // accepted variation codes, read when key_type is 1
  key_handler key_fcn;
};

// The command table, searched in this order.
extern const std::array<keytab, 23> KeyTab;

// The two error entries that recognition returns instead of a command.
enum ErrIndex { ERR_NOT_FOUND = 0, ERR_VARIATION = 1 };
extern const std::array<keytab, 2> ErrTab;

// Set by recognition for every command line and read by the handlers: the
// data part (a view into the line buffer, up to the line's end) and the
// variation code (0 when the line has none).
extern std::string_view cmd_dat;
extern int cmd_just;

// Justification of song lines, set by the songs and side commands; 0 until
// then. Kept from one input to the next.
extern int song_just;

// Pages begun in the current translation.
extern long PageNo;

// The program name that begins most messages.
extern std::string Prog;

inline bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
