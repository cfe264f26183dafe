// Finding the description line behind each finding: the translator's own
// recognition and handlers run on every line into memory, and the string
// literals they write are read back as the interpreter reads them.
#include "description_lines.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "command_table.h"
#include "diagnostics.h"
#include "handlers.h"
#include "line_reader.h"
#include "recognize.h"
#include "string_value.h"

namespace {

// The lines of a description as the translator reads them (pieces of at
// most 511 bytes), each with the number of the line of the file it is on.
class NumberedLines {
 public:
  explicit NumberedLines(InStream& in) : in_(in) {}

  bool next(LineBuffer& line) {
    InputLine piece;
    while (!pieces_ || !pieces_->next(piece)) {
      if (!next_file_line()) return false;
    }
    line.assign(piece.text);
    encoding_ = piece.encoding;
    return true;
  }
  long number() const { return number_; }
  // How the line read last reads, as the translator judges it: a line of
  // the file is read whole, so a long one is judged as a whole, too.
  LineEncoding encoding() const { return encoding_; }

 private:
  // Takes the next line of the file, up to and including its line feed,
  // and hands it to a line reader of its own.
  bool next_file_line() {
    pieces_.reset();
    file_line_in_.reset();
    file_line_.clear();
    char block[4096];
    for (std::size_t got; (got = in_.read_line(block, sizeof block)) > 0;) {
      file_line_.append(block, got);
      if (block[got - 1] == '\n') break;
    }
    if (file_line_.empty()) return false;
    ++number_;
    file_line_in_.emplace(std::string_view(file_line_));
    pieces_.emplace(*file_line_in_);
    return true;
  }

  InStream& in_;
  std::string file_line_;
  std::optional<InStream> file_line_in_;
  std::optional<LineReader> pieces_;
  long number_ = 0;
  LineEncoding encoding_ = LineEncoding::unjudged;
};

// The lines of a user code block pass no text of the description's own.
// Reads past them, up to and including the line that ends the block.
class SkippedUserCode final : public UserCodeSource {
 public:
  explicit SkippedUserCode(NumberedLines& lines) : lines_(lines) {}
  bool next_user_code_line(LineBuffer& line) override {
    if (!lines_.next(line)) return false;
    const Recognition r = recognize(line);
    return r.command == nullptr || !ends_user_code(*r.command);
  }

 private:
  NumberedLines& lines_;
};

bool passes_text(const Command& command) {
  return command.handler == write_text_call || command.handler == write_double_song;
}

// The values of the string literals at the start of `written`, one after
// the other: "(Intro)(3:45)DoubleSong" gives Intro and 3:45.
template <typename Visit>
void for_each_literal(std::string_view written, Visit visit) {
  while (std::optional<StringLiteral> literal = read_string_literal(written)) {
    visit(literal->value);
    written.remove_prefix(literal->length);
  }
}

}  // namespace

std::vector<long> description_lines(InStream& description, const std::vector<Finding>& findings) {
  if (findings.empty()) return {};
  // The texts asked about, each with the lines that pass it, in order.
  std::map<std::string, std::vector<long>> holders;
  for (const Finding& f : findings) holders[f.text];

  skip_byte_order_mark(description);
  NumberedLines lines(description);
  SkippedUserCode user_code(lines);
  std::string written;
  OutStream out(&written);
  std::string messages;  // the translator has reported them already
  Diagnostics quiet("", &messages);
  TranslationState state;
  HandlerContext context{out, quiet, state, user_code};

  LineBuffer line;
  while (lines.next(line)) {
    const long number = lines.number();
    if (line.length == 0 || line.text[0] == '%') continue;  // a comment
    if (line.text[0] == '\t' || line.text[0] == ' ') {
      write_song_line(context, line.view(), lines.encoding());
    } else {
      const Recognition r = recognize(line);
      if (r.command == nullptr) continue;
      CommandLine command_line{line, r.variation, r.data, lines.encoding()};
      if (r.command->handler == copy_user_code) {
        // Read past the block: its strings are the user's own code.
        r.command->handler(context, *r.command, command_line);
        out.flush();
        written.clear();
        continue;
      }
      if (!passes_text(*r.command)) continue;
      r.command->handler(context, *r.command, command_line);
    }
    out.flush();
    for_each_literal(written, [&](const std::string& text) {
      if (auto found = holders.find(text); found != holders.end()) {
        found->second.push_back(number);
      }
    });
    written.clear();
  }

  std::vector<long> result;
  std::map<std::string, std::size_t> taken;
  for (const Finding& f : findings) {
    const std::vector<long>& lines_of_text = holders[f.text];
    std::size_t& k = taken[f.text];
    result.push_back(k < lines_of_text.size() ? lines_of_text[k++] : 0);
  }
  return result;
}
