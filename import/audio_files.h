// Audio files and folders of them, read with TagLib: tags and running times.
#pragma once

#include <optional>
#include <string>

#include "diagnostics.h"
#include "track.h"

// What reading one file gave.
struct AudioFile {
  // missing: no file of that name; cannot_read: there, but not to be read.
  enum class Status { ok, missing, cannot_read, not_regular, not_audio };
  Status status = Status::cannot_read;
  Track track;                            // with Status::ok
  std::optional<long long> milliseconds;  // the running time, when TagLib finds one
  bool title_from_name = false;           // no title tag: the title is the file name
  std::string problem;                    // otherwise: what went wrong, for a message
};

// Reads the tags and the running time of the file at `path`. A file
// without a title tag takes its file name, without the extension, as title.
AudioFile read_audio_file(const std::string& path);

// The running time of the audio file at `path` in milliseconds, or none
// when it cannot be read as audio.
std::optional<long long> audio_milliseconds(const std::string& path);

// The audio files below the folder `path`, in the order they play: by disc
// number, then folder, then track number, then file name (numbers in names
// compared by value). Only files with an extension TagLib knows are read;
// hidden files and folders (names beginning with a dot) are passed over.
// Each file that cannot be read as audio is reported to `diag`.
TrackList read_folder(const std::string& path, Diagnostics& diag);

// The last part of `path` without its extension, as UTF-8.
std::string file_title(const std::string& path);
