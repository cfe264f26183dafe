// A source named on the command line: an audio file, a folder of them, a
// CUE sheet or a playlist, told apart by what it is and its extension.
#pragma once

#include <string>

#include "diagnostics.h"
#include "track.h"

// The tracks of one source, in order; its problems reported to `diag`. A
// source that gives no track at all is reported too.
TrackList read_source(const std::string& source, Diagnostics& diag);
