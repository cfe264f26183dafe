// Command recognition: a command line split into variation, command word
// and data part, and the command's row found in the table.
#pragma once

#include <string_view>

#include "command.h"

// What can be wrong with a command line before its handler sees it.
enum class LineError { none, command_not_found, invalid_variation };

// The message text of an error: "Command not found" or "Invalid variation".
std::string_view error_text(LineError error);

struct Recognition {
  const Command* command = nullptr;  // the row found; null when `error` says why not
  LineError error = LineError::none;
  Variation variation = Variation::none;  // also set when the line is in error
  std::string_view data;                  // the data part, a view into the line
};

// Recognises the command line in `line`. The first word is a variation
// word of its own ("left", "right", "full", "center", the command word
// following after white space), a variation word with the command word glued
// to it, or the command word alone. Words match without regard to case: the
// letters A to Z of the first word (and of the second, after a variation word
// of its own) are lowered in the line itself, the only change made to it.
// The data part begins after the one white-space byte that ends the command
// word. A command that requires a variation must be given one it accepts.
Recognition recognize(LineBuffer& line);
