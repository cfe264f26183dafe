/*
 * Turns a PageState into the one-line JSON object the preview page reads, escaping each string,
 * and splits captured messages into the lines that state carries.
 */
#include "page_state.h"

#include <cstdio>

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

std::string state_json(const PageState& state) {
  std::string lines = "[";
  for (const std::string& line : state.lines) {
    // A size above 1 means an element follows the opening bracket already, so every line but the
    // first is preceded by a comma.
    if (lines.size() > 1) lines.push_back(',');
    lines += json_string(line);
  }
  lines.push_back(']');
  return "{\"version\":" + std::to_string(state.version) +
         ",\"file\":" + json_string(state.file) +
         ",\"pdf\":" + json_string(state.pdf_name) +
         ",\"rendered\":" + std::to_string(state.rendered_ms) +
         ",\"picturesRendered\":" + std::to_string(state.pictures_ms) +
         ",\"failed\":" + (state.failed ? "true" : "false") +
         ",\"lines\":" + lines +
         ",\"pages\":" + std::to_string(state.pages) +
         ",\"dpi\":" + std::to_string(state.dpi) +
         ",\"picturesVersion\":" + std::to_string(state.pictures_version) + "}";
}

std::vector<std::string> message_lines(std::string_view messages) {
  std::vector<std::string> lines;
  while (!messages.empty()) {
    const std::size_t end = messages.find('\n');
    lines.emplace_back(messages.substr(0, end));
    if (end == std::string_view::npos) break;
    // Skips the feed: "a\n\nb\n" gives "a", "", "b", since the view is empty after the last feed
    // and the loop stops.
    messages.remove_prefix(end + 1);
  }
  return lines;
}
