// The text that moved, and nothing else: today's prologue against the one
// before (kept in tests/prologue/before_overlaps/), both read back from
// Ghostscript on the same calls, for both cover types. The date stands
// clear of the noise note (on a DAT cover in the flap, beside it); on a DAT
// cover a song column begins below the title box, not at the tab line in
// the flap. Every other string stands where it stood, at the same size in
// the same font, and every line is drawn where it was.
//
// Where the moved text must stand comes from the geometry: on a cassette
// the date's baseline is a line of 1.33 x DateSize (10) above the note's,
// TopTitle + TextUp = 411.8, so 425.1, from LeftMarg + INDENT; on a DAT
// cover it is the note's, 338.36, and the date ends INDENT short of the cut
// corner at DateSize above it: 204.48 - 10 - (338.36 + 10 - 334.08) =
// 180.2. A DAT song column places its lines exactly as the prologue before
// did with the tab line moved onto the title box's lower fold (the shipped
// example's own remedy), fold band and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gs_trace.h"
#include "support.h"

namespace {

// Song texts, none of which holds the text of another field.
std::vector<std::string> song_texts() {
  std::vector<std::string> songs = {
      "Alpha",     "a much longer entry that wraps at its spaces twice",
      "Centred",   "Right",
      "Left part", "3:45"};
  for (int k = 1; k <= 18; ++k) songs.push_back("Track " + std::to_string(k));
  return songs;
}

// The calls of a job of every kind of text on two pages, three covers on
// the first (on a cassette page the third falls below the page).
std::string calls(const char* shape) {
  std::string p = std::string(shape) + " LeftCover\n";
  p += "(12 May 1990)PrintDate (Dolby B)PrintNoise (The Artist)FullArtist (The Title)FullTitle\n";
  p += "(One)LeftTab (Two)RightTab (C90)TapeNo\n";
  p += "LeftSide (Alpha)LeftSong (a much longer entry that wraps at its spaces twice)LeftSong\n";
  p += "(Centred)CenterSong (Right)RightSong (Left part)(3:45)DoubleSong\n";
  p += "RightSide\n";
  for (int k = 1; k <= 18; ++k) p += "(Track " + std::to_string(k) + ")LeftSong\n";
  p += "CenterCover (Second)LeftTitle (Half)RightTitle (Art L)LeftArtist (Art R)RightArtist\n";
  p += "(Full tab)FullTab FullSide [(Track 1) (Track 2)] PrintSongs (Centred)CenterLine\n";
  p += "RightCover (Third)FullTitle (22 Jun 1991)PrintDate (Dolby C)PrintNoise\n";
  p += "WrapUp LeftCover (Page two)FullTitle LeftSide (Alpha)LeftSong WrapUp\n";
  return p;
}

bool is_song(const std::string& text) {
  for (const std::string& song : song_texts()) {
    if (song.find(text) != std::string::npos) return true;
  }
  return false;
}

bool is_date(const std::string& text) {
  return text == "Date: " || text == "12 May 1990" || text == "22 Jun 1991";
}

// Same place, size and font.
void expect_same(const Shown& now, const Shown& before) {
  EXPECT_NEAR(now.x, before.x, kTol);
  EXPECT_NEAR(now.y, before.y, kTol);
  EXPECT_NEAR(now.px, before.px, kTol);
  EXPECT_NEAR(now.py, before.py, kTol);
  EXPECT_NEAR(now.ex, before.ex, kTol);
  EXPECT_NEAR(now.size, before.size, kTol);
  EXPECT_EQ(now.font, before.font);
}

// The lines drawn (lineto), with their page coordinates.
std::vector<std::vector<std::string>> lines_drawn(const Trace& t) {
  std::vector<std::vector<std::string>> lines;
  for (const Event& e : t.events) {
    if (e.kind == "L" || e.kind == "STROKE" || e.kind == "FILL") lines.push_back(e.words);
  }
  return lines;
}

TEST(MovedText, OnlyTheDateAndDatSongColumnsMove) {
  const std::string before = source_path("tests/prologue/before_overlaps/cover_prologue.ps");
  for (const char* text : {"Dolby B", "The Artist", "The Title", "One", "Two", "C90", "Second",
                           "Half", "Art L", "Art R", "Full tab", "Third", "Page two", "N.R."}) {
    ASSERT_FALSE(is_song(text)) << "fixture: a field's text within a song: " << text;
  }
  for (const Shape* shape : {&kCassette, &kDat}) {
    SCOPED_TRACE(shape->select);
    const bool dat = shape == &kDat;
    Trace now = run_traced(calls(shape->select));
    Trace then = run_traced(calls(shape->select), before);
    // The songs' oracle: the prologue before, with the tab line on the
    // title box's lower fold.
    Trace moved_tab = run_traced(std::string(shape->select) + " /BottTab { BottTitle } def\n" +
                                     calls(shape->select).substr(std::string(shape->select).size()),
                                 before);
    ASSERT_TRUE(ran_cleanly(now));
    ASSERT_TRUE(ran_cleanly(then));
    ASSERT_TRUE(ran_cleanly(moved_tab));
    ASSERT_EQ(now.shows.size(), then.shows.size());
    ASSERT_EQ(now.shows.size(), moved_tab.shows.size());

    int dates = 0, songs = 0;
    for (std::size_t i = 0; i < now.shows.size(); ++i) {
      const Shown& s = now.shows[i];
      SCOPED_TRACE(std::to_string(i) + " (" + s.text + ")");
      ASSERT_EQ(s.text, then.shows[i].text);
      if (is_date(s.text)) {
        ++dates;
        EXPECT_NEAR(s.y, dat ? 338.36 : 425.1, kTol);
        EXPECT_NEAR(s.size, 10, kTol);
        EXPECT_EQ(s.font, "Times-Bold");
        if (s.text == "Date: ") {
          const Shown& date = now.shows[i + 1];
          EXPECT_NEAR(date.x, s.ex, kTol);
          if (dat) {
            EXPECT_NEAR(date.ex, 180.2, kTol);
          } else {
            EXPECT_NEAR(s.x, 10, kTol);
          }
        }
      } else if (is_song(s.text)) {
        ++songs;
        expect_same(s, (dat ? moved_tab : then).shows[i]);
      } else {
        expect_same(s, then.shows[i]);
      }
    }
    EXPECT_EQ(dates, 4);
    EXPECT_GT(songs, 30);
    // On a DAT cover the songs did move: the first stands a line below the
    // title box's fold, 298.8 - 10.64, where it stood a line below the tab
    // line, 349.2 - 10.64.
    EXPECT_NEAR(now.shown("Alpha").y, dat ? 288.16 : 338.56, kTol);
    EXPECT_NEAR(then.shown("Alpha").y, 338.56, kTol);
    EXPECT_EQ(lines_drawn(now), lines_drawn(then));
  }
}

}  // namespace
