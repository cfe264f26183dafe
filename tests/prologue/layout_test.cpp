// Text layout read back from Ghostscript: where every field, song line and
// two-part line stands, in cover coordinates (points from the cover's lower
// left corner), with the default settings. Expected heights are worked out
// from the cover geometry: a line pitch is 1.33 x the text size, text starts
// INDENT (10) right of the field's left margin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gs_trace.h"

namespace {

std::string songs(int n, const std::string& call = "LeftSong") {
  std::string s;
  for (int k = 1; k <= n; ++k) s += "(S" + std::to_string(k) + ")" + call + "\n";
  return s;
}

// ---------------------------------------------------------------- fields

struct FieldCase {
  const Shape* shape;
  double date_y, date_end;  // date_end 0: the date starts at LeftMarg + INDENT
  double noise_y, artist_y, title_y, tab_y;
  double tapeno_x, tapeno_y;    // cover coordinates
  double tapeno_px, tapeno_py;  // on the page, first cover
  double centre;                // middle of the full width
  double song_y;                // a line of 8 points below the tab line or the title box
};

class TextFields : public testing::TestWithParam<FieldCase> {};

TEST_P(TextFields, StandWhereTheGeometryPutsThem) {
  const FieldCase& c = GetParam();
  Trace t = run_traced(std::string(c.shape->select) +
                       " LeftCover\n"
                       "(1 May 1990)PrintDate\n"
                       "(Dolby B)PrintNoise\n"
                       "(Ab)FullArtist\n"
                       "(Cd)FullTitle\n"
                       "(Ef)FullTab\n"
                       "(7)TapeNo (after tapeno) TracePoint\n"
                       "LeftSide (Gh)LeftSong\n");
  ASSERT_TRUE(ran_cleanly(t));

  // Date: in the flap, clear of the noise note.
  const Shown& label = t.shown("Date: ");
  if (c.date_end == 0) {
    EXPECT_NEAR(label.x, 10, kTol);
  }
  EXPECT_NEAR(label.y, c.date_y, kTol);
  EXPECT_EQ(label.asked, "Times-Bold");
  EXPECT_NEAR(label.size, 10, kTol);
  const Shown& date = t.shown("1 May 1990");
  EXPECT_NEAR(date.x, label.ex, kTol);
  EXPECT_NEAR(date.y, c.date_y, kTol);
  if (c.date_end != 0) {
    EXPECT_NEAR(date.ex, c.date_end, kTol);
  }

  // Noise note: the label and the note with no space between them.
  const Shown& nr = t.shown("N.R.");
  EXPECT_NEAR(nr.x, 10, kTol);
  EXPECT_NEAR(nr.y, c.noise_y, kTol);
  EXPECT_EQ(nr.asked, "Times-Bold");
  EXPECT_NEAR(nr.size, 10, kTol);
  const Shown& note = t.shown("Dolby B");
  EXPECT_NEAR(note.x, nr.ex, kTol);
  EXPECT_NEAR(note.y, c.noise_y, kTol);

  const Shown& artist = t.shown("Ab");
  EXPECT_NEAR(artist.y, c.artist_y, kTol);
  EXPECT_NEAR(artist.centre(), c.centre, kTol);
  EXPECT_EQ(artist.asked, "Helvetica-Bold");
  EXPECT_NEAR(artist.size, 12, kTol);

  const Shown& title = t.shown("Cd");
  EXPECT_NEAR(title.y, c.title_y, kTol);
  EXPECT_NEAR(title.centre(), c.centre, kTol);
  EXPECT_EQ(title.asked, "Helvetica");
  EXPECT_NEAR(title.size, 12, kTol);

  const Shown& tab = t.shown("Ef");
  EXPECT_NEAR(tab.y, c.tab_y, kTol);
  EXPECT_NEAR(tab.centre(), c.centre, kTol);
  EXPECT_EQ(tab.asked, "Helvetica-Narrow");
  EXPECT_NEAR(tab.size, 10, kTol);

  // The tape number reads upwards: in its quarter-turned coordinates the
  // start is (BottTitle + 2, -(RightMarg - 2)), and on the page it runs to
  // the right from the same point.
  const Shown& tapeno = t.shown("7");
  EXPECT_NEAR(tapeno.x, c.tapeno_y, kTol);
  EXPECT_NEAR(tapeno.y, -c.tapeno_x, kTol);
  EXPECT_NEAR(tapeno.ey, tapeno.y, kTol);
  EXPECT_GT(tapeno.ex, tapeno.x);
  EXPECT_NEAR(tapeno.px, c.tapeno_px, kTol);
  EXPECT_NEAR(tapeno.py, c.tapeno_py, kTol);
  EXPECT_EQ(tapeno.asked, "Palatino-Bold");
  EXPECT_NEAR(tapeno.size, 8, kTol);
  // The pen ends where the number began, in the cover's own orientation.
  const Point& after = t.point("after tapeno");
  EXPECT_NEAR(after.x, c.tapeno_x, kTol);
  EXPECT_NEAR(after.y, c.tapeno_y, kTol);
  EXPECT_NEAR(after.px, c.tapeno_px, kTol);
  EXPECT_NEAR(after.py, c.tapeno_py, kTol);

  const Shown& song = t.shown("Gh");
  EXPECT_NEAR(song.x, 10, kTol);
  EXPECT_NEAR(song.y, c.song_y, kTol);
  EXPECT_EQ(song.asked, "Palatino-Bold");
  EXPECT_NEAR(song.size, 8, kTol);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFields,
                         // Cassette: the date a line of 1.33 x DateSize above the
                         // note, 411.8 + 13.3. DAT: on the note's line, ending
                         // INDENT short of the cut corner at DateSize above its
                         // baseline: 204.48 - 10 - (338.36 + 10 - 334.08).
                         testing::Values(FieldCase{&kCassette, 425.1, 0, 411.8, 392.4, 375.8, 354.2,
                                                   286, 372.8, 444.8, 434, 144, 338.56},
                                         FieldCase{&kDat, 338.36, 180.2, 338.36, 318.96, 303.8,
                                                   354.2, 202.48, 300.8, 372.8, 535.52, 102.24,
                                                   288.16}),
                         [](const testing::TestParamInfo<FieldCase>& info) {
                           return std::string(info.param.shape->select);
                         });

// The half-width fields centre on their half; all of them at the baseline
// of their kind.
TEST(TextFields, HalvesCentreOnTheirHalf) {
  struct Row {
    const char* call;
    double cass_centre, dat_centre, cass_y, dat_y;
  };
  const Row rows[] = {
      {"LeftTitle", 72, 72, 375.8, 303.8},      {"RightTitle", 216, 174.24, 375.8, 303.8},
      {"LeftArtist", 72, 72, 392.4, 318.96},    {"RightArtist", 216, 174.24, 392.4, 318.96},
      {"LeftTab", 72, 72, 354.2, 354.2},        {"RightTab", 216, 174.24, 354.2, 354.2},
      {"FullTitle", 144, 102.24, 375.8, 303.8}, {"FullArtist", 144, 102.24, 392.4, 318.96},
      {"FullTab", 144, 102.24, 354.2, 354.2},
  };
  for (const Shape* shape : {&kCassette, &kDat}) {
    std::string program = std::string(shape->select) + " LeftCover\n";
    for (const Row& r : rows) program += std::string("(") + r.call + ")" + r.call + "\n";
    Trace t = run_traced(program);
    ASSERT_TRUE(ran_cleanly(t)) << shape->select;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(shape->select) + " " + r.call);
      const Shown& s = t.shown(r.call);
      EXPECT_NEAR(s.centre(), shape == &kCassette ? r.cass_centre : r.dat_centre, kTol);
      EXPECT_NEAR(s.y, shape == &kCassette ? r.cass_y : r.dat_y, kTol);
    }
  }
}

TEST(TextFields, ArtistTitlePrintsTheTitleBelowTheArtist) {
  Trace t = run_traced("CassCover LeftCover (The Band)(Greatest Hits)ArtistTitle");
  ASSERT_TRUE(ran_cleanly(t));
  ASSERT_EQ(t.shows.size(), 2u);
  EXPECT_EQ(t.shows[0].text, "Greatest Hits");
  EXPECT_NEAR(t.shows[0].y, 375.8, kTol);
  EXPECT_NEAR(t.shows[0].centre(), 144, kTol);
  EXPECT_EQ(t.shows[0].asked, "Helvetica");
  EXPECT_EQ(t.shows[1].text, "The Band");
  EXPECT_NEAR(t.shows[1].y, 392.4, kTol);
  EXPECT_NEAR(t.shows[1].centre(), 144, kTol);
  EXPECT_EQ(t.shows[1].asked, "Helvetica-Bold");
}

// ------------------------------------------------------------ centring

TEST(CenterLine, NarrowTitleIsCentredOn144AtFullSize) {
  Trace t = run_traced("CassCover LeftCover (Winter Mixtape)FullTitle");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& s = t.shown("Winter Mixtape");
  EXPECT_NEAR(s.size, 12, kTol);
  EXPECT_LT(s.width(), 278);
  EXPECT_NEAR(s.centre(), 144, kTol);
  EXPECT_NEAR(s.y, 375.8, kTol);
}

TEST(CenterLine, WideTitleShrinksBy08UntilItFits) {
  // 355 points wide at 12 points: 0.8 of that (at 9.6) still leaves no room
  // in 288 - 10, 0.64 of it (at 7.68) fits.
  const std::string title = "Greatest Hits of the Sixties, Seventies, Eighties and Nineties Vol. 2";
  Trace t = run_traced("CassCover LeftCover (" + title +
                       ")FullTitle\n"
                       "(reduced) show\n"
                       "PS (ps) TraceValue\n"
                       "(12 May)PrintDate\n");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& s = t.shown(title);
  const double width12 = s.width() / 0.64;
  ASSERT_GE(10 + 0.8 * width12, 288) << "fixture must not fit at 9.6 points";
  ASSERT_LT(10 + 0.64 * width12, 288) << "fixture must fit at 7.68 points";

  // Fonts selected: the cover's 10, the title's 12, then 9.6 and 7.68.
  std::vector<double> sizes = t.font_sizes();
  ASSERT_GE(sizes.size(), 4u);
  EXPECT_NEAR(sizes[1], 12, kTol);
  EXPECT_NEAR(sizes[2], 9.6, kTol);
  EXPECT_NEAR(sizes[3], 7.68, kTol);
  EXPECT_NEAR(s.size, 7.68, kTol);
  EXPECT_NEAR(s.centre(), 144, kTol);
  EXPECT_NEAR(s.y, 375.8, kTol);

  // The reduced font stays current, PS is back at 12, and the date stands
  // where it always does, a line of 1.33 x 10 above the note's baseline.
  EXPECT_NEAR(t.shown("reduced").size, 7.68, kTol);
  EXPECT_NEAR(t.value("ps"), 12, 1e-4);
  EXPECT_NEAR(t.shown("Date: ").y, 411.8 + 13.3, kTol);
}

TEST(CenterLine, ShrunkSongKeepsItsFontButNotItsPitch) {
  const std::string wide = "Greatest Hits of the Sixties, Seventies, Eighties and Nineties";
  Trace t = run_traced("CassCover LeftCover LeftSide (" + wide + ")CenterSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& c = t.shown(wide);
  EXPECT_LT(c.size, 8);
  EXPECT_LT(10 + c.width(), 134);
  EXPECT_NEAR(c.centre(), 67, kTol);  // the field runs from 0 to 144 - 10
  EXPECT_NEAR(c.y, 338.56, kTol);
  const Shown& next = t.shown("Next");
  EXPECT_NEAR(next.size, c.size, kTol);
  EXPECT_NEAR(next.y, 338.56 - 10.64, kTol);
  EXPECT_NEAR(next.x, 10, kTol);
}

// ----------------------------------------------------------- song columns

struct ColumnCase {
  const char* name;
  const char* sides;
  double x;
};

class CassetteColumn : public testing::TestWithParam<ColumnCase> {};

// 15 songs above the fold; line position 16 (178.96) lies in the band from
// 181.8 - 8 to 181.8 and is skipped; 16 more down to 8.72; the 32nd at -1.92.
TEST_P(CassetteColumn, Holds31SongsAndSkipsTheFold) {
  Trace t = run_traced(std::string("CassCover LeftCover ") + GetParam().sides + "\n" + songs(32));
  ASSERT_TRUE(ran_cleanly(t));
  for (int k = 1; k <= 32; ++k) {
    SCOPED_TRACE("song " + std::to_string(k));
    int position = k <= 15 ? k : k + 1;
    const Shown& s = t.shown("S" + std::to_string(k));
    EXPECT_NEAR(s.y, 349.2 - 10.64 * position, kTol);
    EXPECT_NEAR(s.x, GetParam().x, kTol);
    EXPECT_EQ(s.asked, "Palatino-Bold");
    EXPECT_NEAR(s.size, 8, kTol);
  }
  EXPECT_NEAR(t.shown("S1").y, 338.56, kTol);
  EXPECT_NEAR(t.shown("S15").y, 189.6, kTol);
  EXPECT_NEAR(t.shown("S16").y, 168.32, kTol);
  EXPECT_NEAR(t.shown("S31").y, 8.72, kTol);
  EXPECT_NEAR(t.shown("S32").y, -1.92, kTol);
  for (const Shown& s : t.shows) EXPECT_GT(std::fabs(s.y - 178.96), kTol) << s.text;
}

INSTANTIATE_TEST_SUITE_P(Sides, CassetteColumn,
                         testing::Values(ColumnCase{"Left", "LeftSide", 10},
                                         ColumnCase{"Full", "FullSide", 10},
                                         ColumnCase{"RightAfterLeft", "LeftSide RightSide", 154}),
                         [](const testing::TestParamInfo<ColumnCase>& info) {
                           return std::string(info.param.name);
                         });

// DAT: the tab line (349.2) lies in the flap, so the column begins below
// the title box's lower fold (298.8); the band is 136 to 144, and position
// 15 (139.2) is skipped.
TEST(DatColumn, SkipsPosition15AndStartsBelowTheTitleBox) {
  Trace t = run_traced("DatCover LeftCover LeftSide\n" + songs(21));
  ASSERT_TRUE(ran_cleanly(t));
  for (int k = 1; k <= 21; ++k) {
    SCOPED_TRACE("song " + std::to_string(k));
    int position = k <= 14 ? k : k + 1;
    EXPECT_NEAR(t.shown("S" + std::to_string(k)).y, 298.8 - 10.64 * position, kTol);
  }
  EXPECT_NEAR(t.shown("S1").y, 288.16, kTol);
  EXPECT_NEAR(t.shown("S14").y, 149.84, kTol);
  EXPECT_NEAR(t.shown("S15").y, 128.56, kTol);
  for (const Shown& s : t.shows) EXPECT_GT(std::fabs(s.y - 139.2), kTol) << s.text;
}

TEST(LineMovement, OldLineSkipsTheBandUpwardsAndNeverIndents) {
  // After 15 songs the pen stands at position 17 (168.32); one line up is
  // 178.96, in the band, so OldLine goes on to 189.6, at LM.
  Trace t = run_traced("CassCover LeftCover LeftSide\n" + songs(15) +
                       "(below) TracePoint\n"
                       "OldLine (up) TracePoint\n"
                       "NewLine (down) TracePoint\n"
                       "OldLine OldLine (two up) TracePoint\n");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.point("below").x, 10, kTol);
  EXPECT_NEAR(t.point("below").y, 168.32, kTol);
  EXPECT_NEAR(t.point("up").x, 0, kTol);
  EXPECT_NEAR(t.point("up").y, 189.6, kTol);
  EXPECT_NEAR(t.point("down").x, 10, kTol);
  EXPECT_NEAR(t.point("down").y, 168.32, kTol);
  EXPECT_NEAR(t.point("two up").x, 0, kTol);
  EXPECT_NEAR(t.point("two up").y, 200.24, kTol);
}

// With a pitch of 0 the line procedures stay on the line they test, so the
// band's edges can be hit exactly: neither edge belongs to the band.
TEST(LineMovement, BandEdgesAreNotSkipped) {
  Trace t = run_traced(
      "CassCover LeftCover LeftSide /PS 0 def\n"
      "0 181.8 moveto NewLine (new at top) TracePoint\n"
      "0 173.8 moveto NewLine (new at bottom) TracePoint\n"
      "0 181.8 moveto OldLine (old at top) TracePoint\n"
      "0 173.8 moveto OldLine (old at bottom) TracePoint\n");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.point("new at top").y, 181.8, kTol);
  EXPECT_NEAR(t.point("new at top").x, 10, kTol);
  EXPECT_NEAR(t.point("new at bottom").y, 173.8, kTol);
  EXPECT_NEAR(t.point("old at top").y, 181.8, kTol);
  EXPECT_NEAR(t.point("old at top").x, 0, kTol);
  EXPECT_NEAR(t.point("old at bottom").y, 173.8, kTol);
}

// CheckFold reads HotZone only below MidVert; BackFold reads it always.
TEST(LineMovement, HotZoneIsReadOnlyBelowTheFoldOnTheWayDown) {
  const std::string setup = "/MidVert { 181.8 } def /LM 0 def /PS 8 def 0 300 moveto\n";
  Trace above = run_traced(setup + "NewLine (p) TracePoint");
  ASSERT_TRUE(ran_cleanly(above));
  EXPECT_NEAR(above.point("p").y, 300 - 10.64, kTol);
  EXPECT_NEAR(above.point("p").x, 10, kTol);

  Trace back = run_traced(setup + "OldLine");
  EXPECT_TRUE(back.run.failed());
  EXPECT_NE(back.run.out.find("/undefined in HotZone"), std::string::npos) << back.run.out;
}

TEST(LineMovement, GoCenterStandsOneIndentRightOfTheMiddle) {
  Trace t = run_traced(
      "CassCover LeftCover (T)FullTitle\n"
      "GoCenter (center) TracePoint GoLeft (left) TracePoint GoRight (right) TracePoint\n"
      "(T)RightTitle GoCenter (right half) TracePoint\n");
  ASSERT_TRUE(ran_cleanly(t));
  // On the right half: 144 + 10 + (288 - 144) / 2.
  EXPECT_NEAR(t.point("right half").x, 226, kTol);
  EXPECT_NEAR(t.point("center").x, 154, kTol);
  EXPECT_NEAR(t.point("center").y, 375.8, kTol);
  EXPECT_NEAR(t.point("left").x, 10, kTol);
  EXPECT_NEAR(t.point("right").x, 288, kTol);
}

// ------------------------------------------------------ alignment, wrapping

TEST(SongLines, RightSongEndsAtRMOrWrapsFromTheLeft) {
  const std::string wide = "Counterrevolutionaries Incomprehensibilities";
  Trace t = run_traced("CassCover LeftCover LeftSide (Short)RightSong (" + wide +
                       ")RightSong (After)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& s = t.shown("Short");
  EXPECT_NEAR(s.ex, 134, kTol);  // RM of the left column: 144 - 10
  EXPECT_NEAR(s.y, 338.56, kTol);
  // Too wide for one line: wrapped like a left-aligned song.
  const Shown& w1 = t.shown("Counterrevolutionaries");
  EXPECT_NEAR(w1.x, 10, kTol);
  EXPECT_NEAR(w1.y, 327.92, kTol);
  const Shown& w2 = t.shown("Incomprehensibilities");
  EXPECT_NEAR(w2.x, 20, kTol);
  EXPECT_NEAR(w2.y, 317.28, kTol);
  EXPECT_NEAR(t.shown("After").y, 306.64, kTol);
}

TEST(SongLines, WrapsAtSpacesWithDoubleIndent) {
  // Alpha and Beta fit on the first line; Counterrevolutionaries (85
  // points) does not fit behind them but does on a line of its own, and
  // the short last word follows it there.
  Trace t = run_traced(
      "CassCover LeftCover LeftSide (Alpha Beta Counterrevolutionaries x)LeftSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  std::vector<std::string> texts;
  for (const Shown& s : t.shows) texts.push_back(s.text);
  // Each word is followed by the space that ended it.
  EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", " ", "Beta", " ", "Counterrevolutionaries",
                                             " ", "x", "Next"}));
  ASSERT_EQ(t.shows.size(), 8u);
  const Shown& alpha = t.shows[0];
  const Shown& beta = t.shows[2];
  const Shown& third = t.shows[4];
  EXPECT_NEAR(alpha.x, 10, kTol);
  EXPECT_NEAR(alpha.y, 338.56, kTol);
  EXPECT_NEAR(beta.x, t.shows[1].ex, kTol);
  EXPECT_NEAR(beta.y, 338.56, kTol);
  EXPECT_NEAR(t.shows[3].x, beta.ex, kTol);
  ASSERT_GE(t.shows[3].ex + third.width(), 134) << "fixture: the third word must not fit";
  EXPECT_NEAR(third.x, 20, kTol);
  EXPECT_NEAR(third.y, 327.92, kTol);
  EXPECT_NEAR(t.shows[5].x, third.ex, kTol);
  EXPECT_NEAR(t.shows[6].x, t.shows[5].ex, kTol);
  EXPECT_NEAR(t.shows[6].y, 327.92, kTol);
  const Shown& next = t.shows[7];
  EXPECT_NEAR(next.x, 10, kTol);
  EXPECT_NEAR(next.y, 317.28, kTol);
}

TEST(SongLines, FirstWordTooWideLeavesTheFirstLineEmpty) {
  const std::string word = "Unbelievablylongsongtitlewithoutspaces";
  Trace t = run_traced("CassCover LeftCover LeftSide (" + word + ")LeftSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  ASSERT_EQ(t.shows.size(), 2u);
  const Shown& w = t.shown(word);
  ASSERT_GE(10 + w.width(), 134) << "fixture: the word must not fit";
  EXPECT_NEAR(w.x, 20, kTol);
  EXPECT_NEAR(w.y, 327.92, kTol);
  EXPECT_NEAR(t.shown("Next").y, 317.28, kTol);
}

// ------------------------------------------------------- two-part lines

TEST(DoubleSong, RightPartInItalic6EndsAtRM) {
  Trace t = run_traced("CassCover LeftCover LeftSide (Intro)(3:45)DoubleSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& left = t.shown("Intro");
  EXPECT_NEAR(left.x, 10, kTol);
  EXPECT_NEAR(left.y, 338.56, kTol);
  EXPECT_EQ(left.asked, "Palatino-Bold");
  EXPECT_NEAR(left.size, 8, kTol);
  const Shown& right = t.shown("3:45");
  EXPECT_NEAR(right.ex, 134, kTol);
  EXPECT_NEAR(right.y, 338.56, kTol);
  EXPECT_EQ(right.asked, "Palatino-Italic");
  EXPECT_EQ(right.font, "Palatino-Italic");
  EXPECT_NEAR(right.size, 6, kTol);
  const Shown& next = t.shown("Next");
  EXPECT_NEAR(next.x, 10, kTol);
  EXPECT_NEAR(next.y, 327.92, kTol);
  EXPECT_EQ(next.asked, "Palatino-Bold");
  EXPECT_NEAR(next.size, 8, kTol);
}

TEST(DoubleSong, RightPartThatDoesNotFitMovesOneSmallLineDown) {
  const std::string left_text = "Midnight Train to Georgia, Live";
  const std::string right_text = "Remastered Edition 2003";
  Trace t = run_traced("CassCover LeftCover LeftSide (" + left_text + ")(" + right_text +
                       ")DoubleSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& left = t.shown(left_text);
  const Shown& right = t.shown(right_text);
  ASSERT_GE(left.ex + right.width(), 134) << "fixture: the right part must not fit";
  EXPECT_NEAR(left.y, 338.56, kTol);
  EXPECT_NEAR(right.y, 338.56 - 7.98, kTol);  // pitch of RightSongSize 6
  EXPECT_NEAR(right.ex, 134, kTol);
  EXPECT_NEAR(right.size, 6, kTol);
  const Shown& next = t.shown("Next");
  EXPECT_NEAR(next.y, 338.56 - 7.98 - 10.64, kTol);
  EXPECT_EQ(next.asked, "Palatino-Bold");
  EXPECT_NEAR(next.size, 8, kTol);
}

TEST(DoubleSong, FirstLeftPartUsesTheFontCurrentBeforeIt) {
  // RightSide keeps the title's Helvetica 12: the pen starts one 15.96 line
  // below BottTab at 154; the second two-part line is in LeftSongFont.
  Trace t =
      run_traced("CassCover LeftCover (T)FullTitle RightSide (A)(B)DoubleSong (C)(D)DoubleSong");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& a = t.shown("A");
  EXPECT_EQ(a.asked, "Helvetica");
  EXPECT_NEAR(a.size, 12, kTol);
  EXPECT_NEAR(a.x, 154, kTol);
  EXPECT_NEAR(a.y, 349.2 - 15.96, kTol);
  EXPECT_NEAR(t.shown("B").ex, 278, kTol);
  const Shown& c = t.shown("C");
  EXPECT_EQ(c.asked, "Palatino-Bold");
  EXPECT_NEAR(c.size, 8, kTol);
  EXPECT_NEAR(c.y, 349.2 - 15.96 - 10.64, kTol);
}

// --------------------------------------------------------- state carried

TEST(FontState, TapeNoLeavesTheSongFontCurrent) {
  Trace t =
      run_traced("CassCover LeftCover (T)FullTitle (12)TapeNo (Line)LeftLine (Title)FullTitle");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& line = t.shown("Line");
  EXPECT_EQ(line.asked, "Palatino-Bold");
  EXPECT_NEAR(line.size, 8, kTol);
  // The pen stayed at the number's start, and the orientation is back.
  EXPECT_NEAR(line.x, 10, kTol);
  EXPECT_NEAR(line.y, 372.8, kTol);
  EXPECT_NEAR(line.px, 72 + 372.8, kTol);
  EXPECT_NEAR(line.py, 720 - 10, kTol);
  const Shown& title = t.shown("Title");
  EXPECT_EQ(title.asked, "Helvetica");
  EXPECT_NEAR(title.size, 12, kTol);
}

TEST(FontState, PrintDateStandsWhereverTheFontBeforeIt) {
  // Right after the cover (Helvetica 10) and after a title (12) alike: a
  // line of the date's size 10 above the note's baseline, 411.8 + 13.3.
  Trace t = run_traced(
      "CassCover LeftCover (first)PrintDate\n"
      "(T)FullTitle (second)PrintDate\n");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.shown("first").y, 425.1, kTol);
  EXPECT_NEAR(t.shown("second").y, 425.1, kTol);
  EXPECT_NEAR(t.shown("Date: ", 1).x, 10, kTol);
}

// Every name is looked up when it runs: settings and geometry written after
// the prologue (as the set command does) take effect at the next call.
TEST(FontState, LaterDefinitionsTakeEffectAtTheNextCall) {
  Trace t = run_traced(
      "CassCover LeftCover\n"
      "/TitleSize 14 def /TitleFont /Times-Bold def (A)FullTitle\n"
      "/INDENT 20 def LeftSide (B)LeftSong\n"
      "/TopTitle { 300 } def /DateSize 12 def (C)PrintDate\n");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_EQ(t.shown("A").asked, "Times-Bold");
  EXPECT_NEAR(t.shown("A").size, 14, kTol);
  EXPECT_NEAR(t.shown("B").x, 20, kTol);
  // The date stands a line of the new DateSize above the new TopTitle's
  // note line: 300 + 5 + 1.33 x 12.
  EXPECT_NEAR(t.shown("Date: ").y, 300 + 5 + 15.96, kTol);
  EXPECT_NEAR(t.shown("Date: ").size, 12, kTol);
  EXPECT_NEAR(t.shown("Date: ").x, 20, kTol);
}

TEST(PrintSongs, PrintsEachElementFromTheTopOfTheColumn) {
  // RightSide right after the cover: its field, in the cover's Helvetica;
  // PrintSongs selects the song font itself.
  Trace t = run_traced("CassCover LeftCover RightSide [(One) (Two)] PrintSongs");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& one = t.shown("One");
  EXPECT_NEAR(one.x, 154, kTol);
  EXPECT_NEAR(one.y, 338.56, kTol);
  EXPECT_EQ(one.asked, "Palatino-Bold");
  EXPECT_NEAR(t.shown("Two").y, 327.92, kTol);
}

}  // namespace
