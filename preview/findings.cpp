// Reading the prologue's finding lines and putting each finding into words.
#include "findings.h"

#include <cstdio>

namespace {

// The mark may come after other output on the same line, so parse_finding searches for it rather
// than testing the line's start.
constexpr std::string_view kMark = "%%Finding: ";

// Splits off the text up to the next single space.
std::string_view next_field(std::string_view& rest) {
  // With no space left, the field is the whole rest and rest becomes empty. Two spaces in a row
  // give an empty field, which every caller then refuses.
  std::size_t space = rest.find(' ');
  std::string_view field = rest.substr(0, space);
  rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
  return field;
}

// A page, cover or call number: decimal digits, few enough for a long.
std::optional<long> number_field(std::string_view field) {
  // Nine digits at most, so n never goes beyond 999999999 and fits even a 32-bit long. Signs and
  // empty fields are refused.
  if (field.empty() || field.size() > 9) return std::nullopt;
  long n = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a hexadecimal string "<...>", two digits each.
std::optional<std::string> hex_field(std::string_view field) {
  // The field must be wrapped in angle brackets with an even count of digits. "<>" gives empty
  // bytes, and "<1F>" gives one byte, 1*16+15 = 31.
  if (field.size() < 2 || field.front() != '<' || field.back() != '>') return std::nullopt;
  field = field.substr(1, field.size() - 2);
  if (field.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < field.size(); i += 2) {
    int high = hex_digit(field[i]), low = hex_digit(field[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// The call printed over, from the detail "N<HEX>" of an over finding.
std::optional<PrintedOver> over_detail(std::string_view detail) {
  // The field splits at its first '<': "12<1F>" gives call 12 and one byte of text. An empty or
  // non-digit number in front of the '<' refuses the detail.
  const std::size_t open = detail.find('<');
  if (open == std::string_view::npos) return std::nullopt;
  std::optional<long> call = number_field(detail.substr(0, open));
  std::optional<std::string> text = hex_field(detail.substr(open));
  if (!call || !text) return std::nullopt;
  return PrintedOver{*call, std::move(*text)};
}

bool all_of(std::string_view s, std::string_view allowed) {
  return s.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kDigits = "0123456789";

// The detail of each kind in its fixed form: a count of lines, a length in
// points with decimals, a resolution in pixels per inch, or a code point.
bool detail_fits(std::string_view kind, std::string_view detail) {
  if (kind == "below" || kind == "fold" || kind == "ppi") return number_field(detail).has_value();
  if (kind == "wide" || kind == "small") {
    // A point is needed with digits on both sides: "4.92" passes, while "4.", ".5" and "492" do
    // not.
    const std::size_t point = detail.find('.');
    return point != 0 && point != std::string_view::npos && point + 1 < detail.size() &&
           all_of(detail.substr(0, point), kDigits) && all_of(detail.substr(point + 1), kDigits);
  }
  if (kind == "glyph") {
    // "U+" must be followed by four to six uppercase hexadecimal digits; lowercase digits are
    // refused.
    return detail.size() >= 6 && detail.size() <= 8 && detail.substr(0, 2) == "U+" &&
           all_of(detail.substr(2), "0123456789ABCDEF");
  }
  if (kind == "over" || kind == "under") return over_detail(detail).has_value();
  return true;  // a kind this program does not know yet is shown as printed
}

}  // namespace

std::optional<Finding> parse_finding(std::string_view line) {
  std::size_t mark = line.find(kMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(mark + kMark.size());
  // This drops the carriage return of a CRLF line end, so the last field still ends in '>'.
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);

  std::optional<long> page = number_field(next_field(rest));
  std::optional<long> cover = number_field(next_field(rest));
  std::string_view kind = next_field(rest);
  std::string_view detail = next_field(rest);
  std::optional<long> call = number_field(next_field(rest));
  std::optional<std::string> text = hex_field(next_field(rest));
  // A single bad or missing field drops the whole line, and so does any field left after the text.
  if (!page || !cover || kind.empty() || detail.empty() || !detail_fits(kind, detail) || !call ||
      !text || !rest.empty()) {
    return std::nullopt;
  }
  return Finding{*page, *cover, std::string(kind), std::string(detail), *call, std::move(*text)};
}

std::vector<Finding> read_findings(std::string_view output) {
  std::vector<Finding> found;
  while (!output.empty()) {
    std::size_t end = output.find('\n');
    // Lines without a finding in the fixed form are skipped without a word, so other output of the
    // interpreter may be mixed in.
    if (std::optional<Finding> f = parse_finding(output.substr(0, end))) {
      found.push_back(std::move(*f));
    }
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
  }
  return found;
}

std::optional<PrintedOver> printed_over(const Finding& finding) {
  // Only these two kinds carry a call in their detail. For every other kind the detail means
  // something else.
  if (finding.kind != "over" && finding.kind != "under") return std::nullopt;
  return over_detail(finding.detail);
}

std::string describe(const Finding& finding, long over_line) {
  const std::string& d = finding.detail;
  if (finding.kind == "below") {
    std::string words = "falls below the bottom edge of the cover";
    // With a detail of "0" only the words are given, "1" takes the singular, and "3" adds " (and 3
    // more lines)".
    if (d == "0") return words;
    return words + " (and " + d + (d == "1" ? " more line)" : " more lines)");
  }
  if (finding.kind == "fold") {
    std::string words = "runs past the fold into the picture inside";
    if (d == "0") return words;
    return words + " (and " + d + (d == "1" ? " more line)" : " more lines)");
  }
  if (finding.kind == "ppi") return "picture prints at " + d + " pixels per inch";
  if (finding.kind == "wide") return "runs " + d + " pt past the edge of its column";
  if (finding.kind == "small") return "shrunk to " + d + " pt to fit";
  if (finding.kind == "glyph") return "no glyph for " + d + ", printed as the fallback";
  if (finding.kind == "under") {
    if (over_line > 0) return "under the picture of line " + std::to_string(over_line);
    return "under the picture \"" + shown_text(finding.text) + "\"";
  }
  // "under" has already returned above, so only an "over" finding whose detail parses gets here.
  if (std::optional<PrintedOver> over = printed_over(finding)) {
    if (over_line > 0) return "prints over " + std::to_string(over_line);
    return "prints over \"" + shown_text(over->text) + "\"";
  }
  // Any kind not named above is shown as kind and detail, as printed.
  return finding.kind + " " + d;
}

std::string shown_text(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x20 up, except DEL, pass unchanged, including bytes above 127, so UTF-8 text
    // stays readable.
    if (byte >= 0x20 && byte != 0x7F) {
      shown.push_back(c);
      continue;
    }
    switch (c) {
      case '\t': shown += "\\t"; break;
      case '\n': shown += "\\n"; break;
      case '\r': shown += "\\r"; break;
      // Any other control byte becomes a backslash and three octal digits: byte 27 becomes "\033".
      default: {
        char octal[8];
        // The escape takes five bytes with its terminator, which fits the eight of the buffer.
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        shown += octal;
      }
    }
  }
  return shown;
}
