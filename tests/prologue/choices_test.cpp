// What the prologue does where a description would otherwise stop the job
// or hang the interpreter: starting margins and fold band, a pen on every
// fresh page, a bound on shrinking, and a fold band that a tiny pitch
// cannot cross. See docs/prologue-choices.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gs_trace.h"

namespace {

// Song lines and OldLine before any side: the cover type gave LM, RM and an
// empty fold band, and LeftCover left the pen where a song column begins,
// at (LeftMarg, SongsTop): the tab line on a cassette, the title box's
// lower fold on a DAT cover, whose tab line is in the flap.
TEST(StartingValues, SongsWithoutASideRunDownPastTheFold) {
  for (const Shape* shape : {&kCassette, &kDat}) {
    SCOPED_TRACE(shape->select);
    std::string program = std::string(shape->select) + " LeftCover\n";
    for (int k = 1; k <= 30; ++k) program += "(S" + std::to_string(k) + ")LeftSong\n";
    Trace t = run_traced(program);
    ASSERT_TRUE(ran_cleanly(t));
    // In the cover's Helvetica 10: 13.3 apart, from there down, nothing
    // skipped.
    const double top = std::min(shape->bott_tab, shape->bott_title);
    for (int k = 1; k <= 30; ++k) {
      const Shown& s = t.shown("S" + std::to_string(k));
      EXPECT_NEAR(s.x, 10, kTol);
      EXPECT_NEAR(s.y, top - 13.3 * (k - 1), kTol) << k;
    }
  }
}

TEST(StartingValues, OldLineAndMarginsBeforeAnyField) {
  Trace t = run_traced(
      "CassCover LeftCover (start) TracePoint OldLine (up) TracePoint GoRight (right) "
      "TracePoint (x)CenterLine");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.point("start").x, 0, kTol);
  EXPECT_NEAR(t.point("start").y, 349.2, kTol);
  EXPECT_NEAR(t.point("up").y, 349.2 + 13.3, kTol);
  EXPECT_NEAR(t.point("right").x, 288, kTol);
  EXPECT_NEAR(t.shown("x").centre(), 144, kTol);
}

// After WrapUp the pen stands at the page's origin, so song lines between
// a wrapup and the next cover print there instead of stopping the job.
TEST(FreshPage, SongsAfterWrapUpDoNotStopTheJob) {
  Trace t = run_traced(
      "CassCover LeftCover (T)FullTitle WrapUp (after) TracePoint (s)LeftSong (t)CenterSong "
      "(u)RightSong NewLine OldLine GoCenter WrapUp");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_EQ(t.pages, 2);
  EXPECT_NEAR(t.point("after").px, 0, kTol);
  EXPECT_NEAR(t.point("after").py, 0, kTol);
  // LM is still the title's 0: the song starts 10 right of the corner.
  EXPECT_NEAR(t.shown("s").px, 10, kTol);
  EXPECT_NEAR(t.shown("s").py, 0, kTol);
}

// A field that nothing fits into: LM + INDENT beyond RM. Shrinking stops
// below a hundredth of a point; PS comes back to its starting value.
TEST(ShrinkBound, FieldWithNoRoomEndsTheShrinking) {
  Trace t = run_traced(
      "CassCover LeftCover /INDENT 300 def (Title)FullTitle PS (ps) TraceValue\n"
      "/INDENT 200 def RightSide (Song)CenterSong\n");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& title = t.shown("Title");
  EXPECT_LT(title.size, 0.01);
  EXPECT_GE(title.size, 0.008);
  EXPECT_NEAR(title.centre(), 144, kTol);
  EXPECT_NEAR(t.value("ps"), 12, 1e-3);
  // Every size tried is 0.8 of the one before; the last one tried is the
  // first below 0.01.
  std::vector<double> sizes = t.font_sizes();
  std::size_t first = 1;  // sizes[0] is the cover's Helvetica 10
  ASSERT_NEAR(sizes[first], 12, kTol);
  std::size_t last = first;
  while (last + 1 < sizes.size() && sizes[last + 1] < sizes[last]) ++last;
  for (std::size_t i = first + 1; i <= last; ++i) {
    EXPECT_NEAR(sizes[i], sizes[i - 1] * 0.8, 1e-4 * sizes[i - 1]);
  }
  EXPECT_LT(sizes[last], 0.01);
  EXPECT_GE(sizes[last - 1], 0.01);
  EXPECT_TRUE(t.has_shown("Song"));
}

// A pitch of 0, or one far too small to leave the fold band, moves straight
// to the band's edge; a small pitch that leaves it within a hundred lines
// keeps the line-by-line behaviour.
TEST(FoldBand, TinyPitchDoesNotLoopInTheBand) {
  struct Row {
    const char* ps;
    double new_y_low, new_y_high, old_y_low, old_y_high;
  };
  // Band after LeftSide: 173.8 to 181.8; the pen starts at 178.
  const Row rows[] = {
      {"0", 173.8, 173.8, 181.8, 181.8},
      {"0.000001", 173.8, 173.8, 181.8, 181.8},
      {"-1", 173.8, 173.8, 181.8, 181.8},  // moves against the pitch
      // Pitch 0.0665: 4.2 down takes 64 lines, 3.8 up 58: both line by line.
      {"0.05", 173.8 - 0.0665, 173.8, 181.8, 181.8 + 0.0665},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("PS ") + r.ps);
    Trace t = run_traced(std::string("CassCover LeftCover LeftSide /PS ") + r.ps +
                         " def\n"
                         "0 178 moveto NewLine (new) TracePoint\n"
                         "0 178 moveto OldLine (old) TracePoint\n");
    ASSERT_TRUE(ran_cleanly(t));
    EXPECT_NEAR(t.point("new").x, 10, kTol);
    EXPECT_GE(t.point("new").y, r.new_y_low - 1e-4);
    EXPECT_LE(t.point("new").y, r.new_y_high + 1e-4);
    EXPECT_NEAR(t.point("old").x, 0, kTol);
    EXPECT_GE(t.point("old").y, r.old_y_low - 1e-4);
    EXPECT_LE(t.point("old").y, r.old_y_high + 1e-4);
  }
}

}  // namespace
