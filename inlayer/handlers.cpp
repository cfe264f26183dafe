// What each command writes: prologue calls, definitions, user code.
#include "handlers.h"

#include "postscript_text.h"

namespace {

// Ends every call line: the procedure name goes after the arguments already written, on the same
// line, and the line feed closes it.
void write_call_end(OutStream& out, std::string_view procedure) {
  out.write(procedure);
  out.put('\n');
}

// Reports through diagnostics.report, not report_without_name as the handlers below do, as "<text>
// (<line>)".
void report_line(HandlerContext& context, std::string_view text, const LineBuffer& line) {
  context.diagnostics.report({text, " (", line.view(), ")"});
}

// The common shape of set and newfont: a first word, white space, the rest.
// Writes "<prefix><first> <rest> <procedure>"; reports `nothing` when the
// data part is empty and `no_second` when the line ends after the first
// word, and writes nothing then.
void write_definition(HandlerContext& context, const Command& command, const CommandLine& line,
                      std::string_view prefix, std::string_view nothing,
                      std::string_view no_second) {
  std::string_view data = line.data;
  if (data.empty()) return report_line(context, nothing, line.line);
  // The first word runs from the first non-white byte to the next white one. A data part of only
  // white space leaves begin and end at its size, so it is reported as `no_second`, not `nothing`.
  const std::size_t begin = skip_white(data, 0);
  std::size_t end = begin;
  while (end < data.size() && !is_white(data[end])) ++end;
  // A first word that reaches the end of the data has nothing after it, e.g. data "margin" alone.
  if (end == data.size()) return report_line(context, no_second, line.line);
  OutStream& out = context.out;
  out.write(prefix);
  out.write(data.substr(begin, end - begin));
  out.put(' ');
  // The rest starts behind the white space after the first word and is copied with any trailing
  // white space. Data "margin 10" with prefix "/" and procedure def writes "/margin 10 def".
  out.write(data.substr(skip_white(data, end)));
  out.put(' ');
  write_call_end(out, command.procedures.for_variation(line.variation));
}

// write_call with these arguments, telling the translation's watch, where
// it has one, of the literals.
template <typename... Arguments>
void write_watched_call(const HandlerContext& context, Arguments&&... arguments) {
  // Without a watch the arguments go to write_call as given; with one, the watch is added as its
  // last argument.
  if (context.literals == nullptr) return write_call(arguments...);
  write_call(arguments..., *context.literals);
}

// The text of a song line: behind the tab or space that makes it one, and
// the white space that follows.
std::string_view song_text(std::string_view line) {
  // Precondition: the line holds at least one byte, the tab or space that made it a song line.
  line.remove_prefix(1);
  return without_leading_white(line);
}

std::string_view song_procedure(const HandlerContext& context) {
  // Chosen by the justification set earlier in the translation, not by anything on the song line
  // itself.
  return kSongProcedures.for_variation(context.state.song_justification);
}

void write_banner(OutStream& out, std::string_view title) {
  constexpr std::string_view kRule = "%%%%%%%%%%%%%%%%%%%%%%\n";  // 22 signs
  out.write(kRule);
  out.write(title);
  out.write(kRule);
}

}  // namespace

void write_text_call(HandlerContext& context, const Command& command, CommandLine& line) {
  write_watched_call(context, without_leading_white(line.data),
                     command.procedures.for_variation(line.variation), context.out,
                     SourceLine{line.line.view(), line.encoding});
}

void write_plain_call(HandlerContext& context, const Command& command, CommandLine& line) {
  write_call_end(context.out, command.procedures.for_variation(line.variation));
}

void open_side(HandlerContext& context, const Command& command, CommandLine& line) {
  write_plain_call(context, command, line);
  context.state.song_justification = Variation::left;
}

void set_song_justification(HandlerContext& context, const Command&, CommandLine& line) {
  Variation& songs = context.state.song_justification;
  // Songs have no full form, so full is stored as centre, and the comment then names centre.
  songs = line.variation == Variation::full ? Variation::center : line.variation;
  context.out.write("% Song justification: ");
  write_justification_word(songs, context.out, context.diagnostics);
  context.out.put('\n');
}

void place_cover(HandlerContext& context, const Command& command, CommandLine& line) {
  switch (line.variation) {
    // A left cover starts a new page, so begin_page also closes the previous page with WrapUp.
    case Variation::left: return begin_page(context.out, context.state);
    case Variation::full: return report_line(context, "Invalid cover type", line.line);
    default: return write_plain_call(context, command, line);
  }
}

void write_setting(HandlerContext& context, const Command& command, CommandLine& line) {
  write_definition(context, command, line, "/", "Nothing following set command",
                   "No value given for set command");
}

void write_font_change(HandlerContext& context, const Command& command, CommandLine& line) {
  write_definition(context, command, line, "", "No font name given for newfont command",
                   "No font size given for newfont command");
}

void write_double_song(HandlerContext& context, const Command& command, CommandLine& line) {
  Diagnostics& diagnostics = context.diagnostics;
  if (line.data.empty()) {
    return diagnostics.report_without_name(
        {"No song titles given for double song (", line.line.view(), ")"});
  }
  const SourceLine source{line.line.view(), line.encoding};  // whole, before the cut below
  std::string_view left = without_leading_white(line.data);
  // Only the first tab splits the titles; later tabs stay in the right text, and white space
  // before the tab stays in the left one.
  const std::size_t tab = left.find('\t');
  std::string_view right;
  if (tab != std::string_view::npos) {
    // The right title starts behind the tab and any white space after it: "Intro\t 3:45" gives
    // "Intro" and "3:45".
    right = left.substr(skip_white(left, tab));
    left = left.substr(0, tab);
    // The line, as messages show it, now ends where the tab stood.
    line.line.length = static_cast<std::size_t>(left.data() + tab - line.line.text);
  }
  // Reached with no tab at all, or with only white space after it.
  if (right.empty()) {
    // This message shows the line as cut above, ending where the tab stood.
    return diagnostics.report_without_name(
        {"No second string given for double song (", line.line.view(), ")"});
  }
  write_watched_call(context, left, right, command.procedures.for_variation(line.variation),
                     context.out, source);
}

void copy_user_code(HandlerContext& context, const Command&, CommandLine& line) {
  OutStream& out = context.out;
  write_banner(out, "%% BEGIN USER CODE\n");
  // Each user code line is read into the command line's own buffer, replacing it, and is copied
  // unchanged. The banners are written even when the block holds no lines.
  while (context.user_code.next_user_code_line(line.line)) {
    out.write(line.line.view());
    out.put('\n');
  }
  write_banner(out, "%% END USER CODE\n");
}

void report_stray_user_code_end(HandlerContext& context, const Command&, CommandLine&) {
  context.diagnostics.report_without_name({"EndCode without a BegCode!"});
}

void write_song_line(HandlerContext& context, std::string_view line, LineEncoding encoding) {
  write_call(song_text(line), song_procedure(context), context.out, {line, encoding});
}

void write_song_line(HandlerContext& context, std::string_view line, LineEncoding encoding,
                     const LiteralWatch& watch) {
  write_call(song_text(line), song_procedure(context), context.out, {line, encoding}, watch);
}

void write_comment_line(OutStream& out, std::string_view line) {
  // "% a\fb" comes out as "% a\f%b". A form feed that is the last byte, or one followed by '%',
  // gets nothing added.
  for (std::size_t ff; (ff = line.find('\f')) != std::string_view::npos;) {
    out.write(line.substr(0, ff + 1));
    line.remove_prefix(ff + 1);
    if (!line.empty() && line.front() != '%') out.put('%');
  }
  out.write(line);
  out.put('\n');
}

void report_unrecognized(Diagnostics& diagnostics, std::string_view error, const LineBuffer& line) {
  diagnostics.report_without_name({"Error: ", error, " (", line.view(), ")"});
}

void begin_page(OutStream& out, TranslationState& state) {
  // The first page has no page before it to close.
  if (state.pages_begun > 0) out.write("WrapUp\n");
  ++state.pages_begun;
  out.write("%%Page: ");
  // The same number is written twice, as the label and as the ordinal. The second call writes
  // "WrapUp", then "%%Page: 2 2".
  out.write_number(state.pages_begun);
  out.put(' ');
  out.write_number(state.pages_begun);
  out.write("\nLeftCover\n");
}
