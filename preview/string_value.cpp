// Decoding PostScript string literals the way the interpreter's scanner does.
#include "string_value.h"

#include <utility>

namespace {

bool is_octal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::optional<StringLiteral> read_string_literal(std::string_view literal) {
  if (literal.empty() || literal.front() != '(') return std::nullopt;
  std::string value;
  int depth = 1;
  for (std::size_t i = 1; i < literal.size(); ++i) {
    char c = literal[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return StringLiteral{std::move(value), i + 1};
    } else if (c == '\r') {
      // CR and CR LF, like LF, are one line feed in the string.
      if (i + 1 < literal.size() && literal[i + 1] == '\n') ++i;
      c = '\n';
    } else if (c == '\\') {
      if (++i == literal.size()) return std::nullopt;
      c = literal[i];
      switch (c) {
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case '\r':
          // A backslash ends the line without putting a line end in the string.
          if (i + 1 < literal.size() && literal[i + 1] == '\n') ++i;
          continue;
        case '\n': continue;
        default:
          if (is_octal(c)) {
            // One to three octal digits; the high-order overflow is dropped.
            int code = c - '0';
            for (int more = 0; more < 2 && i + 1 < literal.size() && is_octal(literal[i + 1]);
                 ++more) {
              code = code * 8 + (literal[++i] - '0');
            }
            c = static_cast<char>(code & 0xFF);
          }
          // Any other character stands for itself; the backslash is dropped.
      }
    }
    value.push_back(c);
  }
  return std::nullopt;
}
