// Writing the cover description: the cover's texts, the two sides (or the
// one side of a DAT) and their running times.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tape.h"
#include "track.h"

// What the command line says about the cover; each text given takes the
// place of what the tracks say, and an empty one leaves its line out.
struct CoverTexts {
  std::optional<std::string> artist, title, date, noise;
};

struct Description {
  std::string text;                   // the description, lines ended by '\n'
  std::vector<std::string> overruns;  // one message per side that runs over
};

// The description for `tracks` (at least one) on `tape`.
Description describe(const TrackList& tracks, const Tape& tape, const CoverTexts& cover);
