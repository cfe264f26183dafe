// Finding the description line behind each finding and each message of the
// translator: the translator runs on the description into memory and tells
// where each string literal it writes comes from, and which line it reads
// as it reports; the literals are read as the interpreter reads them.
#include "description_lines.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "diagnostics.h"
#include "literal_observer.h"
#include "string_value.h"
#include "translator.h"

namespace {

// A string literal of the translation: the call it makes (its place among
// all literals, 1 for the first) and the line of the file it comes from.
struct Literal {
  long call;
  long line;
};

// For each text that a finding has, the literals that hold it, in order.
class LiteralsByText final : public LiteralObserver {
 public:
  explicit LiteralsByText(const std::vector<Finding>& findings) {
    for (const Finding& f : findings) holders_[f.text];
  }

  void literal_written(long file_line, std::string_view literal) override {
    ++count_;
    const std::optional<StringLiteral> read = read_string_literal(literal);
    if (!read) return;
    if (auto found = holders_.find(read->value); found != holders_.end()) {
      found->second.push_back({count_, file_line});
    }
  }

  // The literals that hold `text`, one of the findings' texts.
  const std::vector<Literal>& holding(const std::string& text) const { return holders_.at(text); }

 private:
  long count_ = 0;
  std::map<std::string, std::vector<Literal>> holders_;
};

// Of `literals`, the one nearest to call `expected` among those after call
// `after` (the earlier of two as near); null when none comes after it.
const Literal* nearest(const std::vector<Literal>& literals, long after, long expected) {
  const auto first = std::upper_bound(literals.begin(), literals.end(), after,
                                      [](long call, const Literal& l) { return call < l.call; });
  if (first == literals.end()) return nullptr;
  const auto at = std::lower_bound(first, literals.end(), expected,
                                   [](const Literal& l, long call) { return l.call < call; });
  if (at == first) return &*at;
  const Literal& before = *(at - 1);
  if (at == literals.end() || expected - before.call <= at->call - expected) return &before;
  return &*at;
}

// Where in the translator's messages each line of the file begins.
class MessageLines final : public LiteralObserver {
 public:
  explicit MessageLines(const std::string& messages) : messages_(messages) {}

  void literal_written(long, std::string_view) override {}
  void line_begun(long file_line) override { starts_.push_back({messages_.size(), file_line}); }

  // The line that the translator was reading when it wrote the byte at
  // `offset` of its messages; 0 before the first.
  long line_at(std::size_t offset) const {
    const auto after = std::upper_bound(
        starts_.begin(), starts_.end(), offset,
        [](std::size_t at, const std::pair<std::size_t, long>& start) { return at < start.first; });
    return after == starts_.begin() ? 0 : (after - 1)->second;
  }

 private:
  const std::string& messages_;
  std::vector<std::pair<std::size_t, long>> starts_;  // offset in the messages, line
};

// The lines of `text`, each without its line end.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

std::string messages_with_lines(InStream& description, std::string_view file,
                                std::string_view program, std::string_view messages,
                                std::string_view name, std::string_view folder) {
  if (messages.empty()) return {};
  std::string again;  // the messages of the run in memory
  MessageLines lines(again);
  {
    std::string written;  // the PostScript, which is not needed here
    OutStream out(&written);
    Diagnostics gathered{std::string(program), &again};
    Translator translator("", gathered, &lines);
    translator.translate(description, out, CoverType::cassette, Mode::translate, name, folder);
  }
  // Each message of the run in memory, with its line.
  std::vector<std::pair<std::string_view, long>> located;
  std::size_t offset = 0;
  for (std::string_view message : lines_of(again)) {
    located.emplace_back(message, lines.line_at(offset));
    offset += message.size() + 1;
  }

  std::string result;
  auto next = located.begin();
  for (std::string_view message : lines_of(messages)) {
    const auto same =
        std::find_if(next, located.end(), [&](const auto& m) { return m.first == message; });
    if (same != located.end()) {
      if (same->second > 0) {
        result.append(file).append(":").append(std::to_string(same->second)).append(": ");
        // The translator's own "PROGRAM: NAME:LINE: " goes: the line is said.
        std::string own(program);
        own.append(": ").append(name).append(":").append(std::to_string(same->second));
        own.append(": ");
        if (message.substr(0, own.size()) == own) message.remove_prefix(own.size());
      }
      next = same + 1;
    }
    result.append(message).append("\n");
  }
  return result;
}

std::vector<long> description_lines(InStream& description, const std::vector<Finding>& findings,
                                    std::string_view name, std::string_view folder) {
  if (findings.empty()) return {};
  LiteralsByText literals(findings);
  std::string written;  // the PostScript, which is not needed here
  OutStream out(&written);
  std::string messages;  // the translator has reported them already
  Diagnostics quiet("", &messages);
  Translator translator("", quiet, &literals);
  translator.translate(description, out, CoverType::cassette, Mode::translate, name, folder);

  // The calls that have findings, in the order made, each with its line.
  std::map<std::pair<long, std::string>, long> line_of_call;
  for (const Finding& f : findings) line_of_call[{f.call, f.text}] = 0;
  long drift = 0;  // calls made so far by the description's own PostScript
  long last = 0;   // the literal of the call before
  for (auto& [call, line] : line_of_call) {
    const auto& [number, text] = call;
    const Literal* literal = nearest(literals.holding(text), last, number - drift);
    if (literal == nullptr) continue;
    line = literal->line;
    drift = number - literal->call;
    last = literal->call;
  }

  std::vector<long> result;
  for (const Finding& f : findings) result.push_back(line_of_call[{f.call, f.text}]);
  return result;
}
