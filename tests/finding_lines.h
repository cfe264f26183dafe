// The cover prologue's finding lines, read back from what Ghostscript printed.
//
// At the end of a page the prologue prints one line per finding:
// "%%Finding: PAGE COVER KIND DETAIL CALL <HEX>".
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct FindingLine {
  int page = 0;
  int cover = 0;
  std::string kind;    // below, wide, small, glyph or over
  std::string detail;  // as printed: 8, 12.40, U+1F600, 3<4F6E65> (see over_detail)
  int call = 0;        // the layout call of the job, from 1
  std::string text;    // the bytes that the hexadecimal text stands for

  bool operator==(const FindingLine& o) const {
    return page == o.page && cover == o.cover && kind == o.kind && detail == o.detail &&
           call == o.call && text == o.text;
  }
};

std::ostream& operator<<(std::ostream& out, const FindingLine& f);

// The finding on this line (without its line end), when the line is one in
// every detail: the literal start, single spaces, a page from 1, a cover, a
// known kind with a detail of its form, a call from 1, upper-case
// hexadecimal digits in pairs. Any other line gives nothing.
std::optional<FindingLine> parse_finding_line(const std::string& line);

// What Ghostscript printed, taken apart: the finding lines, in order, and
// every other line, in order and with its line end.
struct SplitOutput {
  std::vector<FindingLine> findings;
  std::string other;
};
SplitOutput split_findings(const std::string& printed);

// The detail of an over finding as the prologue prints it: the number of
// the call printed over, then its text in upper-case hexadecimal in angle
// brackets.
std::string over_detail(int call, const std::string& text);
