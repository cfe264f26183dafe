// The translation loop: reads lines, classifies them, dispatches them.
#include "translator.h"

#include "command_table.h"
#include "handlers.h"
#include "line_reader.h"
#include "recognize.h"

namespace {

// The input of one description, which also hands out the lines of a user
// code block to its handler.
class DescriptionInput final : public UserCodeSource {
 public:
  explicit DescriptionInput(InStream& in) : in_(in) {}

  bool next_line(LineBuffer& line) { return read_line(in_, line); }

  bool next_user_code_line(LineBuffer& line) override {
    if (!read_line(in_, line)) return false;
    // Recognition lowers the first word in place, and PostScript names are
    // case-sensitive: the end is looked for in a copy, and the line itself
    // is copied as it was written.
    probe_.assign(line.view());
    const Recognition r = recognize(probe_);
    return r.command == nullptr || !ends_user_code(*r.command);
  }

 private:
  InStream& in_;
  LineBuffer probe_;
};

bool is_comment_line(const LineBuffer& line) { return line.length == 0 || line.text[0] == '%'; }
bool is_song_line(const LineBuffer& line) { return line.text[0] == '\t' || line.text[0] == ' '; }

// Test-mode report of a song line.
void report_song_line(OutStream& out, const LineBuffer& line) {
  out.write("Copying line: ");
  out.write(line.view());
  out.put('\n');
}

// Test-mode report of a command line, as recognition left it, with the
// command word or the error found.
void report_command_line(OutStream& out, const LineBuffer& line, const Recognition& r) {
  out.write("Command found (");
  out.write(r.command != nullptr ? r.command->word : error_text(r.error));
  out.write(") >>");
  out.write(line.view());
  out.write("<<\n");
}

}  // namespace

void Translator::translate(InStream& in, OutStream& out, CoverType cover, Mode mode) {
  DescriptionInput input(in);
  HandlerContext context{out, diagnostics_, state_, input};
  const bool translating = mode == Mode::translate;
  if (translating) {
    out.write(prologue_);
    out.write(cover == CoverType::cassette ? "CassCover\n" : "DatCover\n");
    state_.pages_begun = 0;
    begin_page(out, state_);
  } else {
    out.write(diagnostics_.program());
    out.write(": Testing input cassette file ...\n");
  }

  LineBuffer line;
  while (input.next_line(line)) {
    if (is_comment_line(line)) {
      if (translating) {
        write_comment_line(out, line.view());
      } else {
        out.write(line.view());
        out.put('\n');
      }
    } else if (is_song_line(line)) {
      if (translating) {
        write_song_line(context, line);
      } else {
        report_song_line(out, line);
      }
    } else {
      const Recognition r = recognize(line);
      if (!translating) {
        report_command_line(out, line, r);
      } else if (r.command == nullptr) {
        report_unrecognized(diagnostics_, error_text(r.error), line);
      } else {
        CommandLine command_line{line, r.variation, r.data};
        r.command->handler(context, *r.command, command_line);
      }
    }
  }
}
