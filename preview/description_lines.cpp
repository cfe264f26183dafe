// Finding the description line behind each finding: the translator runs on
// the description into memory and tells where each string literal it
// writes comes from; the literals are read as the interpreter reads them.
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

}  // namespace

std::vector<long> description_lines(InStream& description, const std::vector<Finding>& findings,
                                    std::string_view name) {
  if (findings.empty()) return {};
  LiteralsByText literals(findings);
  std::string written;  // the PostScript, which is not needed here
  OutStream out(&written);
  std::string messages;  // the translator has reported them already
  Diagnostics quiet("", &messages);
  Translator translator("", quiet, &literals);
  translator.translate(description, out, CoverType::cassette, Mode::translate, name);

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
