// The handlers of the command table, and the writers of the other kinds of
// line: songs, comments, page starts and recognition errors.
#pragma once

#include <string_view>

#include "command.h"
#include "diagnostics.h"
#include "stream.h"

// The song procedures, by the song justification or by the variation of a
// song or print command. Songs have no full form: full calls the centre one.
inline constexpr ProcedureNames kSongProcedures =
    per_variation("LeftSong", "RightSong", "CenterSong", "CenterSong");

// Command handlers (see Handler in command.h). Each writes one line unless
// it says otherwise. Texts go into string literals as UTF-8, converted from
// windows-1252 where the line reads so, and the context's watch, if any, is
// told of each literal; everything else is written with the bytes of the
// line.

// The data part, after its leading white space, as a string literal, then
// the command's procedure for the variation: "(Greatest Hits)LeftTitle".
void write_text_call(HandlerContext& context, const Command& command, CommandLine& line);
// The command's procedure for the variation alone: "WrapUp", "GoCenter".
void write_plain_call(HandlerContext& context, const Command& command, CommandLine& line);
// A plain call that opens a side of songs; song lines become left-justified.
void open_side(HandlerContext& context, const Command& command, CommandLine& line);
// Sets the justification of the song lines that follow (full becomes
// centre) and notes it in a comment: "% Song justification: Right".
void set_song_justification(HandlerContext& context, const Command& command, CommandLine& line);
// Left begins a new page, which holds the left cover; right and centre call
// the command's procedure; full is reported as an invalid cover type.
void place_cover(HandlerContext& context, const Command& command, CommandLine& line);
// "set NAME VALUE" writes "/NAME VALUE def".
void write_setting(HandlerContext& context, const Command& command, CommandLine& line);
// "newfont FONT SIZE" writes "FONT SIZE NewFont".
void write_font_change(HandlerContext& context, const Command& command, CommandLine& line);
// Two string literals, the texts before and after the first tab of the data
// part, then the command's procedure: "(Intro)(3:45)DoubleSong".
void write_double_song(HandlerContext& context, const Command& command, CommandLine& line);
// Copies the lines of a user code block between two banners.
void copy_user_code(HandlerContext& context, const Command& command, CommandLine& line);
// An end of user code outside a block: reported, nothing written.
void report_stray_user_code_end(HandlerContext& context, const Command& command, CommandLine& line);

// The call for a song line that reads in `encoding`, whose first byte (the
// tab or space that made it a song line) is dropped with any white space
// behind it: "(First Song)LeftSong" with the current song justification.
// Tells nobody of its literal: song lines are most of a description, so a
// watched translation calls the form below instead of looking for a watch
// here.
void write_song_line(HandlerContext& context, std::string_view line, LineEncoding encoding);
// The same, telling `watch` of the literal.
void write_song_line(HandlerContext& context, std::string_view line, LineEncoding encoding,
                     const LiteralWatch& watch);

// Copies a comment line, or an empty one, unchanged but for form feeds: in
// PostScript a form feed ends a comment as a line end does, so a '%' goes
// behind every form feed that text follows, and the whole line stays a
// comment with every byte of it kept.
void write_comment_line(OutStream& out, std::string_view line);

// Reports a line that recognition refused: "Error: <error> (<line>)".
void report_unrecognized(Diagnostics& diagnostics, std::string_view error, const LineBuffer& line);

// Ends the page begun before, if any, with "WrapUp", and begins the next
// one: "%%Page: N N", then "LeftCover".
void begin_page(OutStream& out, TranslationState& state);
