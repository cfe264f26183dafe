// PostScript text made from description text: string literals, prologue
// calls and the justification words.
#pragma once

#include <string>
#include <string_view>

#include "command.h"
#include "diagnostics.h"
#include "literal_observer.h"
#include "stream.h"
#include "text_encoding.h"

// Writes `text` as one PostScript string literal, with no space or line end
// around it. Parentheses and braces are escaped with a backslash. A
// backslash stays as it is, so that users can write PostScript escapes such
// as octal codes, except where it would break the literal: a backslash in
// front of a parenthesis or another backslash already makes an escape pair
// and is written with it unchanged, and a lone backslash at the very end is
// doubled so that it cannot escape the closing parenthesis.
void write_string_literal(std::string_view text, OutStream& out);
// The same, appended to `out`.
void append_string_literal(std::string_view text, std::string& out);

// Writes a prologue call on a line of its own: the text as a string
// literal, then `procedure`, then a line end: "(Greatest Hits)LeftTitle".
// The text is a part of `source`. So that every literal holds UTF-8, the
// text of a line that reads as windows-1252 is written as UTF-8: its bytes
// from 128 up become characters of two or three bytes, the others are
// written as write_string_literal writes them. An unjudged line is judged
// when its first byte from 128 up is met, and only then.
void write_call(std::string_view text, std::string_view procedure, OutStream& out,
                const SourceLine& source = SourceLine{});
// The same with two texts: "(Intro)(3:45)DoubleSong".
void write_call(std::string_view first, std::string_view second, std::string_view procedure,
                OutStream& out, const SourceLine& source = SourceLine{});
// The same two, telling `watch` of each literal as it was written.
void write_call(std::string_view text, std::string_view procedure, OutStream& out,
                const SourceLine& source, const LiteralWatch& watch);
void write_call(std::string_view first, std::string_view second, std::string_view procedure,
                OutStream& out, const SourceLine& source, const LiteralWatch& watch);

// The justification word of a variation: "Left", "Right", "Full" or
// "Center"; empty for any other value.
std::string_view justification_word(Variation variation);

// Writes the justification word of `variation`. Any other value writes
// nothing and reports "<program>: Internal error - invalid justification
// (<value>)".
void write_justification_word(Variation variation, OutStream& out, Diagnostics& diagnostics);
