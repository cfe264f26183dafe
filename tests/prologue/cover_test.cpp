// Cover geometry, drawing and placement on the page, read back from
// Ghostscript. Page positions are in points from the page's lower left
// corner; the expected values are the inch figures of the cover table
// times 72.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gs_trace.h"

namespace {

constexpr double in = 72;

// ---------------------------------------------------------- placement

struct PlacementCase {
  const Shape* shape;
  // Page position of the corner (0, 0) and of (RightMarg, TopMarg) of the
  // first, second and third cover, in inches.
  double corners[3][4];
};

class Placement : public testing::TestWithParam<PlacementCase> {};

std::string map_corners(const std::string& label) {
  return "0 0 (" + label + " origin) TraceMap RightMarg TopMarg (" + label + " far) TraceMap\n";
}

TEST_P(Placement, CoversLieOnTheirSideDownThePage) {
  const PlacementCase& c = GetParam();
  const std::string select = c.shape->select;
  for (const char* second : {"CenterCover", "RightCover"}) {
    SCOPED_TRACE(second);
    Trace t = run_traced(select + " LeftCover\n" + map_corners("1") + second + "\n" +
                         map_corners("2") + "RightCover\n" + map_corners("3"));
    ASSERT_TRUE(ran_cleanly(t));
    for (int k = 0; k < 3; ++k) {
      const std::string n = std::to_string(k + 1);
      SCOPED_TRACE("cover " + n);
      EXPECT_NEAR(t.point(n + " origin").px, c.corners[k][0] * in, kTol);
      EXPECT_NEAR(t.point(n + " origin").py, c.corners[k][1] * in, kTol);
      EXPECT_NEAR(t.point(n + " far").px, c.corners[k][2] * in, kTol);
      EXPECT_NEAR(t.point(n + " far").py, c.corners[k][3] * in, kTol);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Placement,
    testing::Values(
        // Cassette: 1 to 7.30 across; 6 to 10, 1 to 5 and -4 to 0 up.
        PlacementCase{&kCassette, {{1, 10, 7.30, 6}, {1, 5, 7.30, 1}, {1, 0, 7.30, -4}}},
        // DAT: 1 to 6.14 across; upper edges at 10.25, 6.75 and 3.25.
        PlacementCase{&kDat,
                      {{1, 10.25, 6.14, 7.41}, {1, 6.75, 6.14, 3.91}, {1, 3.25, 6.14, 0.41}}}),
    [](const testing::TestParamInfo<PlacementCase>& info) {
      return std::string(info.param.shape->select);
    });

TEST(Placement, LeftCoverWithoutACoverTypeDrawsACassette) {
  Trace t = run_traced("LeftCover CovType (type) TraceValue\n" + map_corners("1"));
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_EQ(t.value("type"), 1);
  EXPECT_NEAR(t.point("1 far").px, 7.30 * in, kTol);
  EXPECT_NEAR(t.point("1 far").py, 6 * in, kTol);
}

TEST(Placement, SecondLeftCoverTurnsUpsideDown) {
  // Origin at (StartXL + StartYL, StartYL - StartXL): 11 and 9 inches; the
  // cover's x axis now runs to the left of the page, its y axis down.
  Trace t = run_traced(
      "CassCover LeftCover LeftCover 0 0 (o) TraceMap 10 0 (x) TraceMap 0 10 (y) TraceMap");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.point("o").px, 11 * in, kTol);
  EXPECT_NEAR(t.point("o").py, 9 * in, kTol);
  EXPECT_NEAR(t.point("x").px, 11 * in - 10, kTol);
  EXPECT_NEAR(t.point("x").py, 9 * in, kTol);
  EXPECT_NEAR(t.point("y").px, 11 * in, kTol);
  EXPECT_NEAR(t.point("y").py, 9 * in - 10, kTol);
}

TEST(Placement, FurtherCoverFirstOnAPageStandsUpright) {
  Trace cass = run_traced("CassCover CenterCover 0 0 (o) TraceMap 10 20 (p) TraceMap");
  ASSERT_TRUE(ran_cleanly(cass));
  EXPECT_NEAR(cass.point("o").px, 360, kTol);
  EXPECT_NEAR(cass.point("o").py, 0, kTol);
  EXPECT_NEAR(cass.point("p").px, 370, kTol);
  EXPECT_NEAR(cass.point("p").py, 20, kTol);
  Trace dat = run_traced("DatCover RightCover 0 0 (o) TraceMap");
  ASSERT_TRUE(ran_cleanly(dat));
  EXPECT_NEAR(dat.point("o").px, 252, kTol);
  EXPECT_NEAR(dat.point("o").py, 0, kTol);
}

TEST(Placement, SwitchingToDatMovesTheNextCoverByTheDatShift) {
  Trace t = run_traced("CassCover LeftCover DatCover CenterCover\n" + map_corners("2"));
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.point("2 origin").px, 72, kTol);
  EXPECT_NEAR(t.point("2 origin").py, 720 - 252, kTol);
  EXPECT_NEAR(t.point("2 far").px, 72 + 370.08, kTol);
  EXPECT_NEAR(t.point("2 far").py, 720 - 252 - 204.48, kTol);
}

TEST(Placement, FurtherCoverKeepsThePenWhereTheTextLeftIt) {
  Trace t = run_traced(
      "CassCover LeftCover (T)FullTitle (before) TracePoint CenterCover (after) TracePoint");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.point("after").px, t.point("before").px, kTol);
  EXPECT_NEAR(t.point("after").py, t.point("before").py, kTol);
  EXPECT_NEAR(t.point("after").x, t.point("before").x - 360, kTol);
}

// ----------------------------------------------------------- drawing

// One drawing event: kind and numbers, as trace.ps reports them.
struct Drawn {
  std::string kind;
  std::vector<double> nums;
};

std::vector<Drawn> drawing(const Trace& t) {
  std::vector<Drawn> out;
  for (const Event& e : t.events) {
    if (e.kind == "M" || e.kind == "L") {
      out.push_back({e.kind, {e.num(0), e.num(1)}});
    } else if (e.kind == "FILL" || e.kind == "STROKE") {
      std::vector<double> n;
      for (std::size_t i = 0; i < e.words.size(); ++i) n.push_back(e.num(i));
      out.push_back({e.kind, n});
    } else if (e.kind == "N" || e.kind == "Z") {
      out.push_back({e.kind, {}});
    }
  }
  return out;
}

void expect_drawing(const std::vector<Drawn>& got, const std::vector<Drawn>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("drawing event " + std::to_string(i) + " " + want[i].kind);
    EXPECT_EQ(got[i].kind, want[i].kind);
    ASSERT_EQ(got[i].nums.size(), want[i].nums.size());
    for (std::size_t k = 0; k < want[i].nums.size(); ++k) {
      EXPECT_NEAR(got[i].nums[k], want[i].nums[k], kTol);
    }
  }
}

class Shapes : public testing::TestWithParam<const Shape*> {};

TEST_P(Shapes, DrawShapeFillsTheFlapThenStrokesOutlineFoldsAndTabLine) {
  const Shape& s = *GetParam();
  Trace t = run_traced(std::string(s.select) +
                       " LeftCover\n"
                       "currentlinewidth (width) TraceValue currentgray (gray) TraceValue\n"
                       "(pen) TracePoint\n");
  ASSERT_TRUE(ran_cleanly(t));
  const double r = s.right_marg, top = s.top_marg, c = s.corner;
  std::vector<Drawn> want = {
      {"N", {}},
      {"M", {0, s.top_title}},
      {"L", {r, s.top_title}},
      {"L", {r, top - c}},
      {"L", {r - c, top}},
      {"L", {c, top}},
      {"L", {0, top - c}},
      {"Z", {}},
      {"FILL", {0.8}},
      {"N", {}},
      {"M", {0, 0}},
      {"L", {r, 0}},
      {"L", {r, top - c}},
      {"L", {r - c, top}},
      {"L", {c, top}},
      {"L", {0, top - c}},
      {"Z", {}},
      {"M", {0, s.top_title}},
      {"L", {r, s.top_title}},
      {"M", {0, s.bott_title}},
      {"L", {r, s.bott_title}},
      {"M", {0, s.mid_vert}},
      {"L", {r, s.mid_vert}},
      {"STROKE", {2, 0, 0, 0}},  // width 2, black, no dash
      // DashLine from (LeftMarg, BottTab) to (RightMarg, BottTab): drawn
      // from the second point, 0.3 wide, dash 0.3 on 1 off, offset 5.
      {"M", {r, s.bott_tab}},
      {"L", {0, s.bott_tab}},
      {"STROKE", {0.3, 0, 2, 0.3, 1, 5}},
      // LeftCover's own move: the pen where a song column begins, at
      // (LeftMarg, SongsTop), the lower of the tab line and the title
      // box's lower fold.
      {"M", {0, std::min(s.bott_tab, s.bott_title)}},
  };
  expect_drawing(drawing(t), want);
  // The graphics state came back: default width and colour.
  EXPECT_EQ(t.value("width"), 1);
  EXPECT_EQ(t.value("gray"), 0);
  EXPECT_NEAR(t.point("pen").x, 0, kTol);
  EXPECT_NEAR(t.point("pen").y, std::min(s.bott_tab, s.bott_title), kTol);
}

// The dotted lines stroked after the program's own newpath: each a move,
// a line and a stroke.
std::vector<Drawn> dotted_lines_after_mark(const Trace& t) {
  std::vector<Drawn> got = drawing(t);
  std::size_t mark = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].kind == "N") mark = i + 1;
  }
  std::vector<Drawn> lines;
  for (std::size_t i = mark; i < got.size(); ++i) {
    if (got[i].kind == "STROKE" && i >= mark + 2 && got[i - 2].kind == "M" &&
        got[i - 1].kind == "L") {
      lines.insert(lines.end(), {got[i - 2], got[i - 1], got[i]});
    } else if (got[i].kind == "STROKE" || got[i].kind == "FILL") {
      lines.push_back(got[i]);
    }
  }
  return lines;
}

TEST_P(Shapes, DividersOnlyOnTheLeft) {
  const Shape& s = *GetParam();
  Trace left = run_traced(std::string(s.select) + " LeftCover newpath (T)LeftTab LeftSide");
  ASSERT_TRUE(ran_cleanly(left));
  // The tab divider from (MidHoriz, BottTitle) to (MidHoriz, BottTab), the
  // column divider from (MidHoriz, BottMarg) to (MidHoriz, BottTab); both
  // drawn from their second point.
  expect_drawing(dotted_lines_after_mark(left), {{"M", {144, s.bott_tab}},
                                                 {"L", {144, s.bott_title}},
                                                 {"STROKE", {0.3, 0, 2, 0.3, 1, 5}},
                                                 {"M", {144, s.bott_tab}},
                                                 {"L", {144, 0}},
                                                 {"STROKE", {0.3, 0, 2, 0.3, 1, 5}}});

  Trace right = run_traced(std::string(s.select) +
                           " LeftCover newpath (T)RightTab (U)FullTab RightSide FullSide");
  ASSERT_TRUE(ran_cleanly(right));
  EXPECT_TRUE(dotted_lines_after_mark(right).empty());
}

INSTANTIATE_TEST_SUITE_P(Both, Shapes, testing::Values(&kCassette, &kDat),
                         [](const testing::TestParamInfo<const Shape*>& info) {
                           return std::string(info.param->select);
                         });

TEST(Pages, EmptyDescriptionPrintsOneOutlinedPage) {
  Trace t = run_traced("CassCover LeftCover WrapUp");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_EQ(t.pages, 1);
  EXPECT_TRUE(t.shows.empty());
}

TEST(Pages, StateCarriesOverToTheNextPage) {
  Trace t = run_traced(
      "DatCover LeftCover LeftSide (a)LeftSong WrapUp\n"
      "LeftCover (b)LeftSong (T)FullTitle WrapUp\n");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_EQ(t.pages, 2);
  // The margins of LeftSide carried over; PrintCover selected Helvetica
  // 10 and the pen starts at (LeftMarg, SongsTop), as on every new page:
  // on a DAT cover the title box's lower fold, below the tab line.
  const Shown& b = t.shown("b");
  EXPECT_EQ(b.asked, "Helvetica");
  EXPECT_NEAR(b.size, 10, kTol);
  EXPECT_NEAR(b.x, 10, kTol);
  EXPECT_NEAR(b.y, 4.15 * in, kTol);
  EXPECT_NEAR(t.shown("T").y, 4.15 * in + 5, kTol);
}

}  // namespace
