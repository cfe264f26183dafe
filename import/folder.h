// Folders of audio files: what they hold, in the order it plays.
#pragma once

#include <string>

#include "diagnostics.h"
#include "track.h"

// The audio files below the folder `path`, in the order they play: each
// album (title and album artist) together, the albums in the order of
// their first file names; inside an album by disc number, then folder,
// then track number, then file name (numbers in names compared by value),
// a file without a disc or track number after the numbered ones. Only
// files with an extension TagLib knows are read; hidden files and folders
// (names beginning with a dot) are passed over. A disc image that a CUE
// sheet beside it names is read through the sheet, one track for each of
// the sheet's. Each file that cannot be read as audio is reported to `diag`.
TrackList read_folder(const std::string& path, Diagnostics& diag);
