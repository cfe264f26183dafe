// The output checks of the fuzz target and the bad-input tests.
#include "output_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command_table.h"
#include "recognize.h"
#include "text_encoding.h"

namespace {

constexpr std::string_view kRule = "%%%%%%%%%%%%%%%%%%%%%%";  // 22 signs

bool white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Characters that end a PostScript name: white space (NUL included) and the
// delimiters.
bool ends_name(char c) { return c == '\0' || white(c) || std::strchr("()<>[]{}/%", c) != nullptr; }

// Shows a line in a message: bytes outside printable ASCII as \ooo.
std::string shown(std::string_view line) {
  std::string s;
  for (unsigned char c : line.substr(0, 120)) {
    if (c >= 32 && c < 127 && c != '\\') {
      s.push_back(static_cast<char>(c));
    } else {
      char oct[8];
      std::snprintf(oct, sizeof oct, "\\%03o", c);
      s += oct;
    }
  }
  if (line.size() > 120) s += "...";
  return s;
}

std::string fault(std::size_t line_no, std::string_view what, std::string_view line) {
  return "output line " + std::to_string(line_no) + ": " + std::string(what) + ": " + shown(line);
}

// Splits `text` at line feeds. Returns false when the text does not end with
// one (a last line without its line end).
bool split_lines(std::string_view text, std::vector<std::string_view>& lines) {
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) return false;
    lines.push_back(text.substr(0, lf));
    text.remove_prefix(lf + 1);
  }
  return true;
}

// A comment line runs to the end of its output line only if nothing in it
// ends a PostScript comment early: a carriage return does, and so does a
// form feed unless a new comment begins right behind it.
std::string comment_fault(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\r') return "carriage return in a comment";
    if (line[i] == '\f' && i + 1 < line.size() && line[i + 1] != '%') {
      return "text behind a form feed leaves the comment";
    }
  }
  return "";
}

// A prologue call: string literals, then a defined name. Each literal holds
// UTF-8; where the input has lines longer than 511 bytes (`split_lines`),
// a literal may end inside a character, cut where the line was.
std::string call_fault(std::string_view line, const std::set<std::string, std::less<>>& names,
                       bool split_lines) {
  std::size_t p = 0;
  while (p < line.size() && line[p] == '(') {
    int depth = 1;
    const std::size_t body = ++p;
    while (depth > 0) {
      if (p >= line.size()) return "string literal not closed on its line";
      char c = line[p];
      if (c == '\\') {
        if (p + 1 >= line.size()) return "string literal not closed on its line";
        p += 2;
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')') --depth;
      ++p;
    }
    Utf8Check text;
    text.take(line.substr(body, p - 1 - body));
    if (split_lines ? text.broken() : !text.complete()) return "string literal not UTF-8";
  }
  std::string_view name = line.substr(p);
  if (name.empty()) return "string literal without a procedure";
  if (names.find(name) == names.end()) return "not a procedure of the prologue";
  return "";
}

// Where the lowering of a command line's words ends: behind its first word,
// or behind its second when the first is a variation word on its own. Sets
// `command` to the command word, lowered.
std::size_t recognised_words(std::string_view line, std::string& command) {
  auto word_end = [&](std::size_t p) {
    while (p < line.size() && !white(line[p])) ++p;
    return p;
  };
  auto lowered = [&](std::size_t b, std::size_t e) {
    std::string w(line.substr(b, e - b));
    for (char& c : w) c = lower(c);
    return w;
  };
  std::size_t end = word_end(0);
  std::string first = lowered(0, end);
  static const char* const kVariations[] = {"left", "right", "full", "center"};
  for (const char* v : kVariations) {
    if (first == v) {
      std::size_t b = end < line.size() ? end + 1 : end;
      while (b < line.size() && white(line[b])) ++b;
      std::size_t e = word_end(b);
      command = lowered(b, e);
      return e;
    }
  }
  command = first;
  for (const char* v : kVariations) {
    if (first.rfind(v, 0) == 0) {
      command = first.substr(std::strlen(v));
      break;
    }
  }
  return end;
}

std::string report_fault(std::string_view line, std::string_view report) {
  if (line.empty() || line[0] == '%') {
    return report == line ? "" : "comment line not copied as it stands";
  }
  if (line[0] == '\t' || line[0] == ' ') {
    return report == std::string("Copying line: ").append(line) ? "" : "song line misreported";
  }
  constexpr std::string_view kHead = "Command found (";
  constexpr std::string_view kMid = ") >>";
  constexpr std::string_view kTail = "<<";
  if (report.substr(0, kHead.size()) != kHead || !ends_with(report, kTail)) {
    return "command line misreported";
  }
  std::size_t mid = report.find(kMid, kHead.size());
  if (mid == std::string_view::npos) return "command line misreported";
  std::string_view entry = report.substr(kHead.size(), mid - kHead.size());
  std::string_view as_left = report.substr(mid + kMid.size());
  as_left.remove_suffix(kTail.size());
  // The entry text never holds ") >>", so the first one ends it.
  if (as_left.size() != line.size()) return "the line changed length";

  std::string command;
  std::size_t lowered_to = recognised_words(line, command);
  for (std::size_t i = 0; i < line.size(); ++i) {
    char want = i < lowered_to ? lower(line[i]) : line[i];
    if (as_left[i] != want) return "the line changed beyond the case of its command words";
  }
  bool in_table = find_command(command) != nullptr;
  if (entry == error_text(LineError::command_not_found)) {
    return in_table ? "a command of the table reported as not found" : "";
  }
  if (entry == error_text(LineError::invalid_variation)) {
    return in_table ? "" : "an unknown command reported as an invalid variation";
  }
  return entry == command ? "" : "reported entry is not the line's command word";
}

}  // namespace

std::vector<std::string_view> input_lines(std::string_view input) {
  std::vector<std::string_view> lines;
  if (input.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    input.remove_prefix(kUtf8ByteOrderMark.size());
  }
  while (!input.empty()) {
    std::size_t take = std::min<std::size_t>(511, input.size());
    std::size_t lf = input.substr(0, take).find('\n');
    std::string_view piece = input.substr(0, lf == std::string_view::npos ? take : lf);
    input.remove_prefix(lf == std::string_view::npos ? take : lf + 1);
    lines.push_back(piece.substr(0, piece.find('\r')));
  }
  return lines;
}

std::string check_told_literals(std::string_view input, std::string_view output,
                                const std::vector<ToldLiteral>& told) {
  const long lines = static_cast<long>(std::count(input.begin(), input.end(), '\n')) + 1;
  long line_before = 1;
  std::size_t at = 0;
  for (std::size_t i = 0; i < told.size(); ++i) {
    const ToldLiteral& t = told[i];
    const std::string which = "literal " + std::to_string(i + 1) + " " + t.literal.substr(0, 40);
    if (t.line < line_before || t.line > lines) {
      return which + " told of line " + std::to_string(t.line) + ", after line " +
             std::to_string(line_before) + " of " + std::to_string(lines);
    }
    if (t.literal.size() < 2 || t.literal.front() != '(' || t.literal.back() != ')') {
      return which + " told is no string literal";
    }
    // Where a call begins: at the start of a line, or behind a literal.
    at = output.find(t.literal, at);
    while (at != std::string_view::npos && at > 0 && output[at - 1] != '\n' &&
           output[at - 1] != ')') {
      at = output.find(t.literal, at + 1);
    }
    if (at == std::string_view::npos) {
      return which + " told is not in the output where a call begins, in its order";
    }
    at += t.literal.size();
    line_before = t.line;
  }
  return "";
}

std::set<std::string, std::less<>> defined_names(std::string_view prologue) {
  std::set<std::string, std::less<>> names;
  std::vector<std::string_view> lines;
  split_lines(prologue, lines);
  for (std::string_view line : lines) {
    if (line.size() < 2 || line[0] != '/') continue;
    std::size_t end = 1;
    while (end < line.size() && !ends_name(line[end])) ++end;
    if (end > 1) names.emplace(line.substr(1, end - 1));
  }
  return names;
}

std::string check_translation(std::string_view input, std::string_view output, int cov_type,
                              std::string_view prologue,
                              const std::set<std::string, std::less<>>& names) {
  if (output.substr(0, prologue.size()) != prologue) return "the prologue is not written whole";
  std::vector<std::string_view> lines;
  if (!split_lines(output.substr(prologue.size()), lines)) return "the output ends inside a line";
  const std::string_view framing[] = {cov_type == 'c' ? "CassCover" : "DatCover", "%%Page: 1 1",
                                      "LeftCover"};
  for (std::size_t i = 0; i < std::size(framing); ++i) {
    if (i >= lines.size() || lines[i] != framing[i]) return "the framing of page 1 is missing";
  }
  // A comment or a user's line can read like a banner; then where a block
  // begins or ends cannot be told from the output alone, and the check ends
  // at the first banner.
  const bool banner_in_input = input.find("%% BEGIN USER CODE") != std::string_view::npos ||
                               input.find("%% END USER CODE") != std::string_view::npos;
  bool split_lines = false;  // a line of the input is read in pieces
  for (std::string_view rest = input; !rest.empty() && !split_lines;) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    split_lines = end > 511;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }

  for (std::size_t i = std::size(framing); i < lines.size(); ++i) {
    std::string_view line = lines[i];
    auto banner = [&](std::size_t at, std::string_view title) {
      return at + 2 < lines.size() && lines[at] == kRule && lines[at + 1] == title &&
             lines[at + 2] == kRule;
    };
    if (banner(i, "%% BEGIN USER CODE")) {
      if (banner_in_input) return "";
      std::size_t end = i + 3;
      while (end < lines.size() && !banner(end, "%% END USER CODE")) ++end;
      if (end == lines.size()) return fault(i + 1, "user code block without its end", line);
      i = end + 2;
      continue;
    }
    std::string what;
    if (line.empty()) {
      continue;
    } else if ((line[0] == '/' && ends_with(line, " def")) || ends_with(line, " NewFont")) {
      // set and newfont: the user's own PostScript tokens, even where the
      // font reads as a comment.
      continue;
    } else if (line[0] == '%') {
      what = comment_fault(line);
    } else {
      what = call_fault(line, names, split_lines);
    }
    if (!what.empty()) return fault(i + 1, what, line);
  }
  return "";
}

std::string check_messages(std::string_view messages, std::string_view prog) {
  const std::string p(prog);
  // Each form is followed by the offending line in parentheses, but the
  // last.
  const std::string forms[] = {
      "Error: Command not found (",
      "Error: Invalid variation (",
      p + ": Invalid cover type (",
      p + ": Nothing following set command (",
      p + ": No value given for set command (",
      p + ": No font name given for newfont command (",
      p + ": No font size given for newfont command (",
      "No song titles given for double song (",
      "No second string given for double song (",
  };
  std::vector<std::string_view> lines;
  if (!split_lines(messages, lines)) return "a message without its line end";
  for (std::string_view line : lines) {
    if (line == "EndCode without a BegCode!") continue;
    bool known = std::any_of(std::begin(forms), std::end(forms),
                             [&](const std::string& f) { return line.substr(0, f.size()) == f; });
    if (!known || !ends_with(line, ")")) return "unexpected message: " + shown(line);
  }
  return "";
}

std::string check_test_report(std::string_view input, std::string_view output,
                              std::string_view prog) {
  const std::string header = std::string(prog) + ": Testing input cassette file ...";
  std::vector<std::string_view> lines;
  if (!split_lines(output, lines)) return "the report ends inside a line";
  if (lines.empty() || lines[0] != header) return "the report has no header";
  std::vector<std::string_view> in = input_lines(input);
  if (lines.size() - 1 != in.size()) {
    return "the report has " + std::to_string(lines.size() - 1) + " lines for " +
           std::to_string(in.size()) + " input lines";
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::string what = report_fault(in[i], lines[i + 1]);
    if (!what.empty()) return fault(i + 2, what, lines[i + 1]);
  }
  return "";
}
