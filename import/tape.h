// Fitting the tape: cassette and DAT lengths, the split between the sides,
// and running times as the cover prints them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Tape {
  bool dat = false;   // one side only
  int minutes = 90;   // the whole tape
  std::string label;  // "C90", or empty when given in minutes
  long side_seconds() const { return dat ? minutes * 60L : minutes * 30L; }
};

// A "C" (either case) followed by whole minutes ("C46", "C74", "C100"), or
// whole minutes alone, from 1 to 9999: a cassette of two sides of half the
// length each.
std::optional<Tape> cassette_tape(std::string_view text);
// Whole minutes from 1 to 9999: a DAT, one side.
std::optional<Tape> dat_tape(std::string_view text);

// "m:ss", or "h:mm:ss" from an hour on.
std::string clock_time(long seconds);

// Where side B begins: the number of tracks on side A. Tracks keep their
// order; the split makes the longer side as short as it can be, and among
// equal splits puts the most on side A. `seconds` are the running times,
// unknown ones counted as 0.
std::size_t side_a_count(const std::vector<long>& seconds);

// Where side B begins when no album may be cut: of the places where one
// album or disc ends and the next begins (`boundaries`, each the number of
// tracks before it, between 1 and seconds.size() - 1), the one whose side A
// runs nearest in time to the balanced split's (side_a_count); among equally
// near ones the one with the shorter longer side, then the later one. The
// balanced split itself when there is no boundary.
std::size_t side_a_count_at_boundary(const std::vector<long>& seconds,
                                     const std::vector<std::size_t>& boundaries);

// The tracks of a side (positions [first, end) of the whole list) that do
// not fit in `side_seconds`: those that end past it. Empty when all fit.
struct Overrun {
  std::size_t first = 0, end = 0;  // positions, 0-based
  long seconds_over = 0;
};
std::optional<Overrun> side_overrun(const std::vector<long>& seconds, std::size_t first,
                                    std::size_t end, long side_seconds);
