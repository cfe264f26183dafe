// Reading the cover prologue's finding lines back from what Ghostscript printed.
#include "finding_lines.h"

#include <cstdlib>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Only upper-case A to F count, so hexadecimal printed in lower case is refused.
bool is_upper_hex(char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); }

// True for a string of one or more characters that all pass `is`.
bool all_of(const std::string& s, bool (*is)(char)) {
  for (char c : s) {
    if (!is(c)) return false;
  }
  // The loop passes an empty string without checking anything, so this line is what makes an empty
  // field, such as one between two spaces, fail.
  return !s.empty();
}

// A detail of the form its kind gives it.
bool detail_fits(const std::string& kind, const std::string& detail) {
  if (kind == "below") return all_of(detail, is_digit);
  if (kind == "wide" || kind == "small") {
    // Digits, a dot, then exactly two digits: "12.40" has its dot at 2 and size 5 = 2 + 3. ".40"
    // fails because the part before the dot is empty.
    const std::size_t dot = detail.find('.');
    return dot != std::string::npos && all_of(detail.substr(0, dot), is_digit) &&
           detail.size() == dot + 3 && all_of(detail.substr(dot + 1), is_digit);
  }
  if (kind == "glyph") {
    // "U+" followed by four to six upper-case hexadecimal digits: sizes 6 to 8 minus the
    // two-character prefix.
    return detail.rfind("U+", 0) == 0 && detail.size() >= 6 && detail.size() <= 8 &&
           all_of(detail.substr(2), is_upper_hex);
  }
  if (kind == "over") {  // the call printed over: its number, then its text in hexadecimal
    const std::size_t open = detail.find('<');
    // The call number needs at least one digit and no leading zero. An even length from '<' on
    // leaves whole hex pairs inside the brackets: "3<4F6E65>" has open 1 and size 9, giving 8.
    // "3<>" gives 2 and stands for empty text.
    return open != std::string::npos && open > 0 && detail[0] != '0' &&
           all_of(detail.substr(0, open), is_digit) && detail.back() == '>' &&
           (detail.size() - open) % 2 == 0 &&
           (detail.size() - open == 2 ||
            all_of(detail.substr(open + 1, detail.size() - open - 2), is_upper_hex));
  }
  return false;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const FindingLine& f) {
  return out << "{" << f.page << " " << f.cover << " " << f.kind << " " << f.detail << " " << f.call
             << " (" << f.text << ")}";
}

std::optional<FindingLine> parse_finding_line(const std::string& line) {
  const std::string start = "%%Finding: ";
  // rfind at position 0 only tests whether the line begins with the literal start.
  if (line.rfind(start, 0) != 0) return std::nullopt;
  std::vector<std::string> fields;
  std::size_t at = start.size();
  for (int i = 0; i < 5; ++i) {
    const std::size_t space = line.find(' ', at);
    if (space == std::string::npos) return std::nullopt;
    fields.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  const std::string hex = line.substr(at);
  // Page and call start at 1 with no leading zero; cover may be 0 and may carry leading zeros.
  if (!all_of(fields[0], is_digit) || fields[0][0] == '0' || !all_of(fields[1], is_digit) ||
      !detail_fits(fields[2], fields[3]) || !all_of(fields[4], is_digit) || fields[4][0] == '0' ||
      hex.size() < 2 || hex.front() != '<' || hex.back() != '>' || hex.size() % 2 != 0) {
    return std::nullopt;
  }
  FindingLine f;
  f.page = std::atoi(fields[0].c_str());
  f.cover = std::atoi(fields[1].c_str());
  f.kind = fields[2];
  f.detail = fields[3];
  f.call = std::atoi(fields[4].c_str());
  // Steps through the pairs inside the brackets: "<4F6E>" has size 6, so i takes 1 and then 3.
  for (std::size_t i = 1; i + 1 < hex.size(); i += 2) {
    const std::string pair = hex.substr(i, 2);
    if (!all_of(pair, is_upper_hex)) return std::nullopt;
    // Two hexadecimal digits give 0 to 255, stored as one byte of the text.
    f.text.push_back(static_cast<char>(std::strtol(pair.c_str(), nullptr, 16)));
  }
  return f;
}

SplitOutput split_findings(const std::string& printed) {
  SplitOutput split;
  std::size_t start = 0;
  while (start < printed.size()) {
    std::size_t end = printed.find('\n', start);
    // A last line with no line feed ends at the end of the output, so next becomes printed.size()
    // and the loop stops.
    const std::size_t next = end == std::string::npos ? printed.size() : end + 1;
    if (end == std::string::npos) end = printed.size();
    if (std::optional<FindingLine> f = parse_finding_line(printed.substr(start, end - start))) {
      split.findings.push_back(*f);
    } else {
      // Non-finding lines keep their line ends, so other holds exactly what remains once the
      // finding lines are taken out.
      split.other += printed.substr(start, next - start);
    }
    start = next;
  }
  return split;
}

// The reverse of the over check in detail_fits: over_detail(3, "One") gives "3<4F6E65>".
std::string over_detail(int call, const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string detail = std::to_string(call) + "<";
  for (char c : text) {
    // Converting to unsigned char keeps bytes above 0x7F from becoming negative, so byte >> 4
    // stays within 0 to 15.
    const auto byte = static_cast<unsigned char>(c);
    detail += kHex[byte >> 4];
    detail += kHex[byte & 15];
  }
  return detail + ">";
}
