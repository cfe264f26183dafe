// Writing the cover description: the cover's texts, the two sides (or the
// one side of a DAT) and their running times.
#pragma once

#include <cstddef>
#include <functional>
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

// Where side A ends.
enum class SplitRule {
  balance,      // the longer side as short as it can be
  album,        // at the end of an album or disc, nearest to the balanced split
  after_track,  // after a given track
};
struct Split {
  SplitRule rule = SplitRule::balance;
  std::size_t side_a_tracks = 0;  // with SplitRule::after_track: the last track of side A
};

// How the description is laid out, beyond the cover's texts.
struct Layout {
  Split split;
  bool side_times = false;  // each side's running time on its tab label
  // The name of the one playlist or folder that the tracks come from: the
  // cover's title where the tracks share no album. Empty when none.
  std::string collection;
  // The cover picture of tracks [first, end) of one album: the file name
  // its picture line gives, or none. No pictures when empty.
  std::function<std::optional<std::string>(const TrackList& tracks, std::size_t first,
                                           std::size_t end)>
      picture;
};

struct Description {
  std::string text;                   // the description, lines ended by '\n'
  // One message per side that runs over, and one for a split past the end.
  std::vector<std::string> overruns;
};

// The description for `tracks` (at least one) on `tape`.
//
// The cover's artist is the one every track gives (its album artist, else
// its artist); else, where every track is of one album and names the same
// leading artist before a guest ("A feat. B"), that artist; else "Various
// Artists", with each song that names an artist written "Artist – Title".
// Its title is the album every track gives, else the collection's name;
// its date the year every track gives. On a cassette whose two sides hold
// one album each, the two albums stand side by side (left and right
// artist and title) and each side's tab label is its album's title.
//
// A tape of one album gets that album's picture on its front, two albums
// a side each get theirs on their halves; tracks are one album when they
// give the same album title, or, untagged, lie in one folder. The picture
// lines come just before the sides, which then begin below the song fold:
// the front shows the picture, the songs are inside.
Description describe(const TrackList& tracks, const Tape& tape, const CoverTexts& cover,
                     const Layout& layout = {});
