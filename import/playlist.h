// Playlists: M3U and M3U8 (with their #EXT lines), PLS and XSPF; the files
// they list, with the data they hold about each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "text.h"
#include "track.h"

struct PlaylistEntry {
  std::string location;  // the file or URL as written, bytes as in the playlist
  int line = 0;          // its line number, from 1
  bool has_extinf = false;      // the list says something of it beyond where it is
  std::optional<long> seconds;  // its running time; none when unknown
  std::string artist, title;    // as UTF-8, from "Artist - Title" or the list's own fields
  std::string album, album_artist;  // #EXTALB and #EXTART, an XSPF album; UTF-8
  bool location_is_uri = false;     // an XSPF location: %XX escapes to undo
};

struct PlaylistText {
  std::vector<PlaylistEntry> entries;  // in order
  std::string name;                    // #PLAYLIST: or an XSPF title, UTF-8; empty when none
};

// An M3U playlist. Every line that is neither empty nor a '#' line names an
// entry; an #EXTINF line describes the entry after it, #EXTALB and #EXTART
// (album and album artist) every entry after them. Lines end in LF, CR LF
// or CR alone.
PlaylistText parse_m3u(std::string_view text, const TextDecoder& decode);

// A PLS playlist: FileN, TitleN and LengthN keys under [playlist], entries
// in the order of N.
PlaylistText parse_pls(std::string_view text, const TextDecoder& decode);

// The track an entry stands for when its file cannot be read: its own
// data, the title taken from the location when it gives none.
Track extinf_track(const PlaylistEntry& entry, const TextDecoder& decode);

// True when `path` is named as a playlist that can be read (.m3u, .m3u8,
// .pls, .xspf).
bool is_playlist_name(const std::string& path);
// The kind of a list of tracks that cannot be read, named by its
// extension ("WPL"); empty for any other name.
std::string unsupported_list_kind(const std::string& path);

struct Playlist {
  TrackList tracks;
  std::string name;  // the list's own name, else its file name without the extension
};

// Reads the playlist at `path`: for each entry the tags of its file, or,
// where the file cannot be read, the list's data about it; an entry that
// is a playlist itself is followed, once. An entry with neither file nor
// data is reported to `diag` and skipped.
Playlist read_playlist(const std::string& path, Diagnostics& diag);
