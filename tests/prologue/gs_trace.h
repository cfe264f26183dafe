// Runs PostScript behind the cover prologue in Ghostscript and reads back
// what it did, through the instrumentation in tests/prologue/trace.ps.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "finding_lines.h"
#include "support.h"

// One Ghostscript run (null output device, -dSAFER) with a time bound.
struct GsRun : RunResult {
  // True when Ghostscript reported a PostScript error, failed or hung.
  bool failed() const;
  // Status, time-out and the first error lines, for failure messages.
  std::string summary() const;
};

// Runs gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=nullpage on `files`, in
// order; kills it after `seconds`.
GsRun run_gs(const std::vector<std::string>& files, double seconds = 20);

// A string shown by `show`.
struct Shown {
  double x = 0, y = 0;    // start, in the coordinates current at the show
  double px = 0, py = 0;  // start on the page, default coordinates (points)
  double ex = 0, ey = 0;  // end, current coordinates
  double size = 0;        // font size, points
  std::string asked;      // font name given to findfont for the current font
  std::string font;       // FontName of the current font
  std::string text;

  double width() const { return ex - x; }
  double centre() const { return (x + ex) / 2; }
};

// One line of the report, other than a shown string: its first word and the
// words after it.
struct Event {
  std::string kind;
  std::vector<std::string> words;
  double num(std::size_t i) const;
};

struct Point {
  double x = 0, y = 0;    // current coordinates (TracePoint) or none (TraceMap)
  double px = 0, py = 0;  // on the page
};

struct Trace {
  GsRun run;
  std::vector<Shown> shows;
  std::vector<Shown> texts;              // by ShowText, after TraceShowText
  std::vector<Event> events;             // in order, shown strings excluded
  std::vector<FindingLine> findings;     // the prologue's finding lines, in order
  std::map<std::string, Point> points;   // TracePoint and TraceMap, by label
  std::map<std::string, double> values;  // TraceValue, by label
  int count = -1;                        // operand stack depth at the end
  int pages = 0;

  // The n-th shown string with this text (0 first); fails the test when
  // there is none.
  const Shown& shown(const std::string& text, int n = 0) const;
  // The same for the strings shown by ShowText.
  const Shown& text(const std::string& text, int n = 0) const;
  bool has_shown(const std::string& text) const;
  const Point& point(const std::string& label) const;
  double value(const std::string& label) const;
  // Font sizes made current by setfont, in order.
  std::vector<double> font_sizes() const;
};

// The translator's prologue, as embedded in the programs, in a file that
// lives as long as the test program.
const std::string& cover_prologue_file();
// The same for the prepender's variant.
const std::string& prepender_prologue_file();

// Runs trace.ps, the translator's prologue and `program`, then prints the
// operand stack depth.
Trace run_traced(const std::string& program);
// The same behind another prologue, `prologue_file` (an older one, say).
Trace run_traced(const std::string& program, const std::string& prologue_file);

// Success when Ghostscript ran the program without an error and the operand
// stack was empty at its end.
testing::AssertionResult ran_cleanly(const Trace& t);

// The geometry of one cover type, in points, from its inch values.
struct Shape {
  const char* select;  // the procedure that selects it
  double right_marg, top_marg, top_title, bott_title, bott_tab, mid_vert, corner;
  double start_xl, start_yl, shift;  // shift: StartXC = StartXR
};
inline const Shape kCassette{"CassCover", 4 * 72.0,  6.30 * 72, 5.65 * 72, 5.15 * 72, 4.85 * 72,
                             2.525 * 72,  0.25 * 72, 1 * 72.0,  10 * 72.0, 5 * 72.0};
inline const Shape kDat{"DatCover", 2.84 * 72, 5.14 * 72, 4.63 * 72,  4.15 * 72, 4.85 * 72,
                        2.00 * 72,  0.50 * 72, 1 * 72.0,  10.25 * 72, 3.5 * 72};

// Hundredths of a point.
constexpr double kTol = 0.01;
