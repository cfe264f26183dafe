// The findings that the cover prologue prints while a job runs: text that
// falls off its cover or past the fold into an inside picture, runs past its
// column, is shrunk unreadably small, has a character the font cannot show,
// or prints over other text; pictures drawn over text; and pictures that
// print at too few pixels per inch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line "%%Finding: PAGE COVER KIND DETAIL CALL <HEX>" of the
// interpreter's standard output.
struct Finding {
  long page = 0;       // 1 for the first page of the job
  long cover = 0;      // 1 to 3 on its page; 0 before the page's first cover
  std::string kind;    // below, fold, wide, small, glyph, over, under or ppi
  std::string detail;  // a count, a length in points, a code point, a call and its text, or pixels per inch
  long call = 0;       // the layout call concerned: 1 for the first of the job
  std::string text;    // the whole text of the call, as the interpreter held it
};

// Reads a finding from `line`, which may carry other output in front of
// the finding's mark. Returns nothing when the line holds no finding in the
// fixed form.
std::optional<Finding> parse_finding(std::string_view line);

// Every finding in the interpreter's standard output, in the order printed.
std::vector<Finding> read_findings(std::string_view output);

// The call that the text of an "over" finding prints over, or that the
// picture of an "under" finding covers, from its detail "N<HEX>": its
// number and its whole text.
struct PrintedOver {
  long call = 0;
  std::string text;
};
std::optional<PrintedOver> printed_over(const Finding& finding);

// What a finding says about its text, in words: "shrunk to 4.92 pt to fit".
// An "over" finding names the line of the text it prints over, `over_line`,
// or where that is not known (0), the text. An "under" finding is said of
// the text covered: `over_line` is then the line of the picture, and where
// that is not known (0), the picture is named.
std::string describe(const Finding& finding, long over_line = 0);

// The text as it can be shown on one line of a terminal: control characters
// are written as backslash escapes, everything else as it stands.
std::string shown_text(std::string_view text);
