// CUE sheets, read with libcue: album and track titles and performers,
// running times from the INDEX 01 points.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "text.h"
#include "track.h"

struct CueTrack {
  std::string title, performer, file;  // bytes as the sheet holds them
  long start = 0;                      // INDEX 01, in frames of 1/75 s
};

struct CueSheet {
  std::string title, performer, date;
  std::vector<CueTrack> tracks;  // audio tracks only, in the sheet's order
};

// Parses the text of a CUE sheet; none when it does not parse or names no
// track. Quiet: nothing goes to standard error.
std::optional<CueSheet> parse_cue_sheet(std::string_view text);

// The running time in milliseconds of the audio file a sheet names, as
// written in the sheet; none when it cannot be read.
using AudioLength = std::function<std::optional<long long>(const std::string& file)>;

// The tracks of a parsed sheet. A track runs to the next one's INDEX 01 in
// the same file; the last one in a file to the end of that file, when
// `audio_length` knows it, else its length is unknown.
TrackList cue_tracks(const CueSheet& sheet, const TextDecoder& decode,
                     const AudioLength& audio_length);

// Reads the CUE sheet at `path`, its audio files named relative to the
// sheet's folder. A sheet that cannot be read or does not parse is
// reported to `diag` and gives no tracks. An audio file that is not there
// as named is looked for under the same name with another audio extension
// (a WAV file compressed since the sheet was written), and a note says
// which file is used; where none is found, a report says that the last
// track's length is unknown.
TrackList read_cue_sheet(const std::string& path, Diagnostics& diag);

// The audio files that the sheet at `path` names and that are there (as
// read_cue_sheet finds them), without a word to anyone; none when the
// sheet cannot be read.
std::vector<std::string> files_of_sheet(const std::string& path);
