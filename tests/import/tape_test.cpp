// Fitting the tape: lengths, the side split, overruns and running times.
#include "tape.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportTape, TapeLengths) {
  struct Case {
    const char* text;
    bool dat;
    long side_seconds;  // 0: refused
  };
  const Case cases[] = {
      {"C46", false, 23 * 60},  {"c60", false, 30 * 60}, {"C90", false, 45 * 60},
      {"C120", false, 60 * 60}, {"64", false, 32 * 60},  {"45", false, 22 * 60 + 30},
      {"C74", false, 37 * 60},  {"c100", false, 50 * 60}, {"C010", false, 5 * 60},
      {"C", false, 0},          {"C0", false, 0},        {"CC90", false, 0},
      {"C12345", false, 0},     {"C90m", false, 0},      {"0", false, 0},
      {"-5", false, 0},
      {"12345", false, 0},      {"", false, 0},          {"90m", false, 0},
      {"120", true, 120 * 60},  {"C90", true, 0},        {"0", true, 0},
  };
  for (const Case& c : cases) {
    auto tape = c.dat ? dat_tape(c.text) : cassette_tape(c.text);
    if (c.side_seconds == 0) {
      EXPECT_FALSE(tape) << c.text;
    } else {
      ASSERT_TRUE(tape) << c.text;
      EXPECT_EQ(tape->side_seconds(), c.side_seconds) << c.text;
      EXPECT_EQ(tape->dat, c.dat) << c.text;
      // A cassette named by C and minutes keeps the name, as the shops write it.
      std::string name = c.text[0] == 'C' || c.text[0] == 'c'
                             ? "C" + std::to_string(c.side_seconds / 30)
                             : "";
      EXPECT_EQ(tape->label, name) << c.text;
    }
  }
}

TEST(ImportTape, ClockTimes) {
  struct Case {
    long seconds;
    const char* text;
  };
  const Case cases[] = {{0, "0:00"},     {59, "0:59"},      {61, "1:01"},      {2700, "45:00"},
                        {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {36000, "10:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(clock_time(c.seconds), c.text) << c.seconds;
}

// The split for a table of track lengths on a C90 (45:00 a side), with what
// runs over on either side.
TEST(ImportTape, SideSplitAndOverruns) {
  constexpr long kSide = 2700;
  struct Case {
    std::vector<long> seconds;
    std::size_t side_a;
    long over_a, over_b;  // seconds over; 0 when the side fits
    std::size_t first_over_a, first_over_b;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0, 0},     // nothing at all
      {{100}, 1, 0, 0, 0, 0},  // equal longer side: more on A
      {{100, 100}, 1, 0, 0, 0, 0},
      {{100, 100, 100}, 2, 0, 0, 0, 0},               // 200/100 ties 100/200
      {{300, 100, 100, 100}, 1, 0, 0, 0, 0},          // 300/300 beats 400/200
      {{100, 0, 100}, 2, 0, 0, 0, 0},                 // an unknown length counts 0
      {{1350, 1350, 1350, 1350}, 2, 0, 0, 0, 0},      // every track fits exactly
      {{2700, 2700}, 1, 0, 0, 0, 0},                  // a side each, exactly
      {{3000}, 1, 300, 0, 0, 0},                      // one track longer than a side
      {{60, 3000, 60}, 2, 360, 0, 1, 0},              // 3060 either way: A takes it
      {{2000, 1000, 1000, 2000}, 2, 300, 300, 1, 3},  // both sides over
  };
  for (const Case& c : cases) {
    std::size_t k = side_a_count(c.seconds);
    EXPECT_EQ(k, c.side_a);
    auto a = side_overrun(c.seconds, 0, k, kSide);
    auto b = side_overrun(c.seconds, k, c.seconds.size(), kSide);
    EXPECT_EQ(a ? a->seconds_over : 0, c.over_a);
    EXPECT_EQ(b ? b->seconds_over : 0, c.over_b);
    if (a) {
      EXPECT_EQ(a->first, c.first_over_a);
      EXPECT_EQ(a->end, k);
    }
    if (b) {
      EXPECT_EQ(b->first, c.first_over_b);
      EXPECT_EQ(b->end, c.seconds.size());
    }
  }
}

// Where side B begins when no album may be cut: the boundary whose side A
// runs nearest to the balanced split's.
TEST(ImportTape, SplitAtAlbumBoundaries) {
  struct Case {
    std::vector<long> seconds;
    std::vector<std::size_t> boundaries;
    std::size_t side_a;
  };
  const Case cases[] = {
      // Balanced: 2 (300/300); the only boundary is after track 3.
      {{100, 200, 100, 200}, {3}, 3},
      // Two albums of three and two tracks: balanced is after track 2
      // (600/600 beside 900/300); boundary 3 is 300 s from it.
      {{300, 300, 300, 150, 150}, {3}, 3},
      // Boundaries 1 (A 100) and 3 (A 400) about the balanced 2 (A 250): 150 s
      // each side of it; 400/150 has the shorter longer side.
      {{100, 150, 150, 150}, {1, 3}, 3},
      // An even tie in distance and balance: the later boundary.
      {{100, 100, 100, 100}, {1, 3}, 3},
      // No boundary, or none inside: the balanced split.
      {{100, 100, 100}, {}, 2},
      {{100, 100, 100}, {0, 3}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(side_a_count_at_boundary(c.seconds, c.boundaries), c.side_a);
  }
}

}  // namespace
