// The cover's picture: found in the tracks' files or beside them, and
// written where the description can name it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "diagnostics.h"
#include "track.h"

// The picture of tracks [first, end) of one album: the first front cover
// their files hold, else the first picture of any type; else a file named
// cover, folder or front (.jpg, .jpeg or .png, in any case) in the folder
// of one of them. Returns the file name for the description's picture
// line, or none.
//
// With a description file `output`, the picture is written beside it,
// named after it (tape.cov: tape.jpg, else tape-2.jpg...; the extension
// from the picture's bytes). Without one (standard output), a picture file
// beside the audio is named where it lies, and a picture from the tags is
// written to the current folder, named after the album. An existing file
// is never overwritten; one that holds the same picture is named again.
// A picture too large, of a kind a cover cannot hold, or that cannot be
// written is reported to `diag` and left out.
std::optional<std::string> cover_picture(const TrackList& tracks, std::size_t first,
                                         std::size_t end,
                                         const std::optional<std::string>& output,
                                         Diagnostics& diag);
