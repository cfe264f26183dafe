// Telling the kinds of source apart and reading each.
#include "sources.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "audio_files.h"
#include "cue_sheet.h"
#include "playlist.h"
#include "text.h"

namespace {

std::string lower_extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

TrackList read_source(const std::string& source, Diagnostics& diag) {
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) {
    diag.report({shown_name(source), ": cannot read it (", std::strerror(errno), ")"});
    return {};
  }
  int problems_before = diag.reports();
  TrackList tracks;
  std::string ext = lower_extension(source);
  if (S_ISDIR(st.st_mode)) {
    tracks = read_folder(source, diag);
  } else if (ext == ".cue") {
    tracks = read_cue_sheet(source, diag);
  } else if (ext == ".m3u" || ext == ".m3u8") {
    tracks = read_playlist(source, diag);
  } else {
    AudioFile file = read_audio_file(source);
    if (file.status == AudioFile::Status::ok) {
      tracks.push_back(std::move(file.track));
    } else {
      diag.report({shown_name(source), ": ", file.problem});
    }
  }
  if (tracks.empty() && diag.reports() == problems_before) {
    diag.report({shown_name(source),
                 S_ISDIR(st.st_mode) ? ": no audio files in this folder" : ": no tracks in it"});
  }
  return tracks;
}
