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

// True when `path` ends in an extension that TagLib reads (".flac").
bool has_audio_extension(const std::string& path);


// The last part of `path` without its extension, as UTF-8.
std::string file_title(const std::string& path);
