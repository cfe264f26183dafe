// The command table: every command word of the description language, one
// row each.
#pragma once

#include <cstddef>
#include <string_view>

#include "command.h"

// The rows of the table, in order.
class CommandRows {
 public:
  constexpr CommandRows(const Command* first, std::size_t count) : first_(first), count_(count) {}
  constexpr const Command* begin() const { return first_; }
  constexpr const Command* end() const { return first_ + count_; }
  constexpr std::size_t size() const { return count_; }
  constexpr const Command& operator[](std::size_t i) const { return first_[i]; }

 private:
  const Command* first_;
  std::size_t count_;
};

// The rows, in the order in which lookup searches them.
CommandRows command_table();

// The row of `word` (in lower case), or null when the table has none.
const Command* find_command(std::string_view word);

// True for the row of the command that closes a user code block.
bool ends_user_code(const Command& command);
