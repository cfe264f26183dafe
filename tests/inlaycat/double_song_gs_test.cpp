// Two-part song lines behind the prepender's prologue, run in Ghostscript:
// both parts stay in the song font, and the right part goes through
// RightLine from the line where the left part ended.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

// A string shown, as trace.ps reports it ("S cx cy px py ex ey size asked
// font |text"): start and end in cover coordinates, the size and the name
// that findfont was asked for.
struct Shown {
  double x = 0, y = 0, ex = 0, ey = 0, size = 0;
  std::string asked;
  std::string text;
};

struct Traced {
  RunResult gs;
  std::vector<Shown> shows;
  std::vector<std::string> fonts_set;  // names made current by setfont, in order
};

// Puts `program` behind the prologue with the built prepender and runs the
// result in Ghostscript behind the show and font instrumentation.
Traced run_behind_prologue(const std::string& program) {
  ScratchDir d;
  std::string in = d.write("covers.ps", program);
  std::string out = d.file("job.ps");
  RunResult cat = run_program({inlaycat_path(), "-o", out, in});
  EXPECT_EQ(cat.status, 0) << cat.err;
  Traced r;
  r.gs = run_ghostscript({source_path("tests/prologue/trace.ps"), out});
  std::istringstream lines(r.gs.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "S") {
      Shown s;
      double px, py;
      std::string font;
      words >> s.x >> s.y >> px >> py >> s.ex >> s.ey >> s.size >> s.asked >> font;
      s.text = line.substr(line.find('|') + 1);
      r.shows.push_back(s);
    } else if (kind == "F") {
      std::string name;
      words >> name;
      r.fonts_set.push_back(name);
    }
  }
  return r;
}

// The first shown string with this text; fails the test when there is none.
const Shown& shown(const Traced& r, const std::string& text) {
  for (const Shown& s : r.shows) {
    if (s.text == text) return s;
  }
  ADD_FAILURE() << "(" << text << ") was not shown";
  static const Shown none;
  return none;
}

constexpr double kTol = 0.01;

// The cassette's left song column: LM 0, RM = MidHoriz - INDENT = 144 - 10,
// first baseline BottTab - 1.33 x 8 = 349.2 - 10.64.
constexpr double kRM = 134;
constexpr double kPitch = 1.33 * 8;
constexpr double kFirst = 349.2 - kPitch;

std::string column(const std::string& left, const std::string& right) {
  return "CassCover\nLeftCover\nLeftSide\n(" + left + ")(" + right +
         ")DoubleSong\n(Next)LeftSong\nWrapUp\n";
}

void expect_song_font(const Traced& r) {
  for (const Shown& s : r.shows) {
    EXPECT_EQ(s.asked, "Palatino-Bold") << s.text;
    EXPECT_NEAR(s.size, 8, kTol) << s.text;
  }
  for (const std::string& f : r.fonts_set) EXPECT_NE(f, "Palatino-Italic");
}

TEST(PrependerDoubleSong, BothPartsOnOneLineInTheSongFont) {
  Traced r = run_behind_prologue(column("Left", "Right"));
  ASSERT_EQ(r.gs.status, 0) << r.gs.err << r.gs.out;
  expect_song_font(r);
  const Shown& left = shown(r, "Left");
  EXPECT_NEAR(left.x, 10, kTol);
  EXPECT_NEAR(left.y, kFirst, kTol);
  const Shown& right = shown(r, "Right");
  EXPECT_NEAR(right.ex, kRM, kTol);
  EXPECT_NEAR(right.y, kFirst, kTol);
  EXPECT_NEAR(right.ey, kFirst, kTol);
  const Shown& next = shown(r, "Next");
  EXPECT_NEAR(next.x, 10, kTol);
  EXPECT_NEAR(next.y, kFirst - 10.64, kTol);
}

TEST(PrependerDoubleSong, RightPartTestedFromTheLeftMargin) {
  // The right part does not fit behind the left one, but does from
  // LM + INDENT: it is right-aligned on the same line, over the left part.
  Traced r = run_behind_prologue(column("Leftpartofalongsongname", "Live at the Hall"));
  ASSERT_EQ(r.gs.status, 0) << r.gs.err << r.gs.out;
  expect_song_font(r);
  const Shown& left = shown(r, "Leftpartofalongsongname");
  const Shown& right = shown(r, "Live at the Hall");
  ASSERT_NEAR(left.y, kFirst, kTol);
  double width = right.ex - right.x;
  ASSERT_GE(left.ex + width, kRM) << "the fixture's right part would fit behind the left one";
  EXPECT_NEAR(right.ex, kRM, kTol);
  EXPECT_NEAR(right.y, kFirst, kTol);
  EXPECT_NEAR(shown(r, "Next").y, kFirst - kPitch, kTol);
}

TEST(PrependerDoubleSong, RightPartTooWideIsWrappedFromTheSameLine) {
  // Wider than the column: LeftLine wraps it, starting at LM + INDENT of the
  // line the left part stands on, continuing at LM + 2 x INDENT below.
  Traced r =
      run_behind_prologue(column("Left", "the right part of this line is much too long to fit"));
  ASSERT_EQ(r.gs.status, 0) << r.gs.err << r.gs.out;
  expect_song_font(r);
  const Shown& first = shown(r, "the");
  EXPECT_NEAR(first.x, 10, kTol);
  EXPECT_NEAR(first.y, kFirst, kTol);
  const Shown* wrapped = nullptr;
  for (const Shown& s : r.shows) {
    if (s.y < kFirst - kTol) {
      wrapped = &s;
      break;
    }
  }
  ASSERT_NE(wrapped, nullptr) << "the right part was not wrapped";
  EXPECT_NE(wrapped->text, " ");
  EXPECT_NEAR(wrapped->x, 20, kTol);
  EXPECT_NEAR(wrapped->y, kFirst - kPitch, kTol);
  EXPECT_NEAR(shown(r, "fit").y, kFirst - kPitch, kTol);
  const Shown& next = shown(r, "Next");
  EXPECT_NEAR(next.x, 10, kTol);
  EXPECT_NEAR(next.y, kFirst - 2 * kPitch, kTol);
}

}  // namespace
