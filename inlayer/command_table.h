// The command table: every command word of the description language, one
// row each.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "command.h"

inline constexpr std::size_t kCommandCount = 23;

// The rows, in the order in which lookup searches them.
const std::array<Command, kCommandCount>& command_table();

// The row of `word` (in lower case), or null when the table has none.
const Command* find_command(std::string_view word);

// True for the row of the command that closes a user code block.
bool ends_user_code(const Command& command);
