// XSPF playlists, read with expat.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "playlist.h"

// The entries of an XSPF playlist: each track's first location, with its
// title, creator (artist), album and duration, and the playlist's title as
// its name. Locations are URIs, their %XX escapes left for the reader to
// undo. None, with what is wrong in `problem`, when the text is not XML
// that parses (or when the importer was built without expat).
std::optional<PlaylistText> parse_xspf(std::string_view text, std::string& problem);
