// A source named on the command line: an audio file, a folder of them, a
// CUE sheet or a playlist, told apart by what it is and its extension.
#pragma once

#include <string>

#include "diagnostics.h"
#include "track.h"

struct Source {
  TrackList tracks;  // in order
  // A folder's name, or a playlist's own (#PLAYLIST:, an XSPF title) or
  // its file name without the extension; empty for other sources. UTF-8.
  std::string name;
};

// The tracks of one source; its problems reported to `diag`. A source that
// gives no track at all is reported too.
Source read_source(const std::string& source, Diagnostics& diag);
