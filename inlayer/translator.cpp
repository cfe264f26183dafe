// The translation loop: reads lines, classifies them, dispatches them.
#include "translator.h"

#include "command_table.h"
#include "handlers.h"
#include "line_reader.h"
#include "picture_command.h"
#include "recognize.h"

namespace {

// A translation that nobody watches: its lines go uncounted.
struct Unwatched {
  static constexpr bool kWatched = false;
  void line_read(const LineReader&) {}
};

// A watched translation: the lines of the file are counted for the watch,
// a line longer than 511 bytes once, however many pieces it is read in.
class Watched {
 public:
  static constexpr bool kWatched = true;
  explicit Watched(LiteralWatch& watch) : watch_(watch) {}
  void line_read(const LineReader& lines) {
    if (!continued_) watch_.observer.line_begun(++watch_.file_line);
    continued_ = lines.continues_line();
  }

 private:
  LiteralWatch& watch_;
  bool continued_ = false;  // the line read last goes on in the next
};

// The input of one description, which also hands out the lines of a user
// code block to its handler.
template <typename Watch>
class DescriptionInput final : public UserCodeSource {
 public:
  DescriptionInput(InStream& in, Watch watch, DescriptionPlace& place)
      : lines_(in), watch_(watch), place_(place) {}

  bool next_line(InputLine& line) {
    if (!lines_.next(line)) return false;
    watch_.line_read(lines_);
    if (!continued_) ++place_.line;
    continued_ = lines_.continues_line();
    return true;
  }

  bool next_user_code_line(LineBuffer& line) override {
    InputLine input;
    if (!next_line(input)) return false;
    line.assign(input.text);
    // Recognition lowers the first word in place, and PostScript names are
    // case-sensitive: the end is looked for in a copy, and the line itself
    // is copied as it was written.
    probe_.assign(input.text);
    const Recognition r = recognize(probe_);
    return r.command == nullptr || !ends_user_code(*r.command);
  }

 private:
  LineReader lines_;
  Watch watch_;
  DescriptionPlace& place_;
  bool continued_ = false;  // the line read last goes on in the next
  LineBuffer probe_;
};

bool is_comment_line(std::string_view line) { return line.empty() || line[0] == '%'; }
bool is_song_line(std::string_view line) { return line[0] == '\t' || line[0] == ' '; }

// Test-mode report of a song line.
void report_song_line(OutStream& out, std::string_view line) {
  out.write("Copying line: ");
  out.write(line);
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

// Reads the lines of `input` and writes their PostScript to the context's
// output, or in test mode the report on them. Watched, the context's watch
// is told of every literal; unwatched, song lines, which are most of a
// description, go without a look for a watch.
template <typename Watch>
void translate_lines(DescriptionInput<Watch>& input, HandlerContext& context, bool translating) {
  OutStream& out = context.out;
  InputLine input_line;
  LineBuffer line;  // a command line, which recognition changes
  while (input.next_line(input_line)) {
    const std::string_view text = input_line.text;
    if (is_comment_line(text)) {
      if (translating) {
        write_comment_line(out, text);
      } else {
        out.write(text);
        out.put('\n');
      }
    } else if (is_song_line(text)) {
      if (!translating) {
        report_song_line(out, text);
      } else if constexpr (Watch::kWatched) {
        write_song_line(context, text, input_line.encoding, *context.literals);
      } else {
        write_song_line(context, text, input_line.encoding);
      }
    } else {
      line.assign(text);
      const Recognition r = recognize(line);
      if (!translating) {
        report_command_line(out, line, r);
      } else if (r.command == nullptr) {
        report_unrecognized(context.diagnostics, error_text(r.error), line);
      } else {
        CommandLine command_line{line, r.variation, r.data, input_line.encoding};
        r.command->handler(context, *r.command, command_line);
      }
    }
  }
}

// True when the description that `in` begins with is marked as one of DAT
// covers: its first line is the mark, ended by a line end or the input's end.
bool marked_dat(InStream& in) {
  const std::string_view start = in.peek(kDatMark.size() + 1);
  if (start.substr(0, kDatMark.size()) != kDatMark) return false;
  return start.size() == kDatMark.size() || start.back() == '\n' || start.back() == '\r';
}

}  // namespace

void Translator::translate(InStream& in, OutStream& out, CoverType cover, Mode mode,
                           std::string_view name, std::optional<std::string_view> folder_given) {
  const std::string folder =
      folder_given ? std::string(*folder_given) : folder_of_description(name);
  DescriptionPlace place{name, folder};
  skip_byte_order_mark(in);
  const bool translating = mode == Mode::translate;
  if (cover == CoverType::as_marked) cover = marked_dat(in) ? CoverType::dat : CoverType::cassette;
  if (translating) {
    out.write(prologue_);
    out.write(cover == CoverType::cassette ? "CassCover\n" : "DatCover\n");
    state_.pages_begun = 0;
    begin_page(out, state_);
  } else {
    out.write(diagnostics_.program());
    out.write(": Testing input cassette file ...\n");
  }

  if (observer_ == nullptr) {
    DescriptionInput<Unwatched> input(in, Unwatched{}, place);
    HandlerContext context{out, diagnostics_, state_, input, nullptr, place};
    translate_lines(input, context, translating);
  } else {
    LiteralWatch watch{*observer_};
    DescriptionInput<Watched> input(in, Watched(watch), place);
    HandlerContext context{out, diagnostics_, state_, input, &watch, place};
    translate_lines(input, context, translating);
  }
}
