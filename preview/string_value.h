// The bytes that a PostScript interpreter holds for a string literal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reads the literal at the start of `literal` ("(" ... ")") as the
// interpreter's scanner does: balanced parentheses stay in the string,
// backslash escapes become the bytes they stand for, and a line end becomes
// a line feed. Returns nothing when `literal` ends before the string does,
// or does not begin with "(".
std::optional<std::string> string_value(std::string_view literal);
