// Telling the kinds of source apart and reading each.
#include "sources.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "audio_files.h"
#include "cue_sheet.h"
#include "folder.h"
#include "playlist.h"
#include "text.h"

namespace {

// Lowercases the extension byte by byte, dot included, so that ".M3U" and ".Cue" match the
// lowercase names tested below. A name without an extension gives an empty string. Each byte goes
// through unsigned char first, so bytes above 0x7F never reach tolower as negative values.
std::string lower_extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The name of a folder as its user calls it: "." and "album/" are named
// after the folder itself.
std::string folder_name(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec).lexically_normal();
  // When the absolute path cannot be had, the normalized path as given is used instead.
  if (ec) p = std::filesystem::path(path).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return as_utf8(p.filename().string());
}

}  // namespace

Source read_source(const std::string& source, Diagnostics& diag) {
  Source result;
  struct stat st {};
  // A source that stat cannot reach is reported with the system's reason, and the result stays
  // empty before any kind is tested.
  if (::stat(source.c_str(), &st) != 0) {
    diag.report({shown_name(source), ": cannot read it (", std::strerror(errno), ")"});
    return result;
  }
  int problems_before = diag.reports();
  TrackList& tracks = result.tracks;
  std::string ext = lower_extension(source);
  // The folder test comes before the extension tests, so a folder named "x.cue" is still read as a
  // folder.
  if (S_ISDIR(st.st_mode)) {
    tracks = read_folder(source, diag);
    result.name = folder_name(source);
  } else if (ext == ".cue") {
    tracks = read_cue_sheet(source, diag);
  } else if (is_playlist_name(source)) {
    Playlist list = read_playlist(source, diag);
    tracks = std::move(list.tracks);
    result.name = std::move(list.name);
  } else if (std::string kind = unsupported_list_kind(source); !kind.empty()) {
    diag.report({shown_name(source), ": a ", kind,
                 " playlist, a kind that cannot be read (save it as M3U, PLS or XSPF)"});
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
  return result;
}
