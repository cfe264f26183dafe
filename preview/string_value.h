// The bytes that a PostScript interpreter holds for a string literal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct StringLiteral {
  std::string value;   // the bytes of the string
  std::size_t length;  // the bytes of the literal, both parentheses included
};

// Reads the literal at the start of `text` ("(" ... ")") as the
// interpreter's scanner does: balanced parentheses stay in the string,
// backslash escapes become the bytes they stand for, and a line end becomes
// a line feed. Returns nothing when `text` ends before the string does, or
// does not begin with "(".
std::optional<StringLiteral> read_string_literal(std::string_view text);
