// What every translation must look like, whatever its input: the checks
// that the fuzz target applies to each run, shared with the bad-input tests.
//
// Each check returns an empty string when the output is well-formed, else
// one line saying what is wrong and where.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The names that `prologue` defines: every line that begins with "/Name"
// defines Name.
std::set<std::string, std::less<>> defined_names(std::string_view prologue);

// Translate mode, for the output of one translation routine run on `input`
// (without the driver's closing WrapUp; the driver's WrapUp line, being a
// call like any other, passes too):
// - it begins with the whole `prologue`, the cover type line of `cov_type`,
//   "%%Page: 1 1" and "LeftCover", and ends with a line feed;
// - every comment line stays a comment to its end: no carriage return, and a
//   '%' behind every form feed that more text follows;
// - every other line is a prologue call: string literals, each closed on the
//   same line, then one of `names`, with nothing between or behind them;
//   each literal holds UTF-8, which only a line longer than 511 bytes,
//   read in pieces, may leave cut at a literal's end;
//   except the lines that are raw PostScript by design: user code blocks
//   (between their banners), set lines ("/name value def") and newfont lines
//   ("font size NewFont").
std::string check_translation(std::string_view input, std::string_view output, int cov_type,
                              std::string_view prologue,
                              const std::set<std::string, std::less<>>& names);

// Test mode: the header with `prog`, then one report line per input line, in
// order, each holding that line as read (at most 511 bytes, cut at a
// carriage return), with only the letters of its command word and variation
// word lowered.
std::string check_test_report(std::string_view input, std::string_view output,
                              std::string_view prog);

// The messages of a translation on standard error: each one line of one of
// the forms that recognition and the handlers write, ended by a line feed;
// none an internal error.
std::string check_messages(std::string_view messages, std::string_view prog);

// A string literal that a watched translation told of, with its line.
struct ToldLiteral {
  long line;
  std::string literal;
};

// A watched translation, for the literals it told of: each one "(" to ")",
// standing in `output` behind the one told before it, at the start of a
// call (at the start of a line, or behind another literal); their lines
// never go down, and none lies beyond the lines of `input` (one more than
// its line feeds).
std::string check_told_literals(std::string_view input, std::string_view output,
                                const std::vector<ToldLiteral>& told);

// The input lines as the translator reads them: behind a UTF-8 byte order
// mark at the start, pieces of at most 511 bytes up to a line feed, each cut
// at its first carriage return.
std::vector<std::string_view> input_lines(std::string_view input);
