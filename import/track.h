// The track model: what every source yields for one song on the tape.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One track as a source describes it. Texts are UTF-8 as read, not yet
// made safe for a description; an empty text is one the source lacks.
struct Track {
  std::string title;
  std::string artist;
  std::string album;
  std::string album_artist;
  std::string year;
  std::optional<long> seconds;  // running time, whole seconds; none when unknown
  int disc = 0;                 // disc and track number; 0 when untagged
  int number = 0;
  // The audio file it was read from, or that its sheet names, or where its
  // playlist places it when it is missing there; empty when none.
  std::string file;
  // The pictures its file holds, as far as the source looked.
  enum class Art { unknown, none, other, front };
  Art art = Art::unknown;
};

using TrackList = std::vector<Track>;

// Rounds a running time in `units` per second to whole seconds, to nearest.
// A negative time is unknown.
inline std::optional<long> rounded_seconds(long long amount, long long units) {
  if (amount < 0 || units <= 0) return std::nullopt;
  return static_cast<long>((amount + units / 2) / units);
}
