// M3U and M3U8 playlists: the files they list, with their #EXTINF data.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "text.h"
#include "track.h"

struct PlaylistEntry {
  std::string location;  // the line as written, bytes as in the playlist
  int line = 0;          // its line number, from 1
  bool has_extinf = false;
  std::optional<long> seconds;  // from #EXTINF; none when unknown (-1)
  std::string artist, title;    // from #EXTINF "Artist - Title", as UTF-8
};

// The entries of a playlist, in order. Every line that is neither empty nor
// a '#' line names an entry; an #EXTINF line describes the entry after it.
std::vector<PlaylistEntry> parse_playlist(std::string_view text, const TextDecoder& decode);

// The track an entry stands for when its file cannot be read: its #EXTINF
// data, the title taken from the location when #EXTINF gives none.
Track extinf_track(const PlaylistEntry& entry, const TextDecoder& decode);

// Reads the playlist at `path`: for each entry the tags of its file, or,
// where the file cannot be read, its #EXTINF data. An entry with neither
// is reported to `diag` and skipped.
TrackList read_playlist(const std::string& path, Diagnostics& diag);
