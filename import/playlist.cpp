// M3U and M3U8 playlists.
#include "playlist.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "audio_files.h"
#include "list_file.h"

namespace {

constexpr std::string_view kExtinf = "#EXTINF:";

std::string_view trimmed(std::string_view s) {
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

// "#EXTINF:123,Artist - Title" (the number may carry a fraction, and
// attributes may stand between it and the comma).
void read_extinf(std::string_view rest, const TextDecoder& decode, PlaylistEntry& entry) {
  entry.has_extinf = true;
  std::size_t comma = rest.find(',');
  std::string_view number = trimmed(rest.substr(0, comma));
  number = number.substr(0, number.find_first_of(" \t"));
  std::string digits(number);
  char* end = nullptr;
  double value = std::strtod(digits.c_str(), &end);
  if (!digits.empty() && end == digits.c_str() + digits.size() && value >= 0 && value < 1e7) {
    entry.seconds = std::lround(value);
  }
  if (comma == std::string_view::npos) return;
  std::string text = one_line(decode(rest.substr(comma + 1)));
  std::size_t dash = text.find(" - ");
  if (dash == std::string::npos) {
    entry.title = text;
  } else {
    entry.artist = one_line(text.substr(0, dash));
    entry.title = one_line(text.substr(dash + 3));
  }
}

bool starts_with_ignoring_case(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The local file a location names: a path, or a file:// URL with its
// %XX escapes undone. None for other URLs (streams).
std::optional<std::string> local_file(std::string_view location) {
  constexpr std::string_view kFileUrl = "file://";
  if (starts_with_ignoring_case(location, kFileUrl)) {
    std::string_view rest = location.substr(kFileUrl.size());
    std::size_t path_start = rest.find('/');  // after an optional host
    if (path_start == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(path_start);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      int hi, lo;
      if (rest[i] == '%' && i + 2 < rest.size() && (hi = hex_value(rest[i + 1])) >= 0 &&
          (lo = hex_value(rest[i + 2])) >= 0) {
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
      } else {
        path += rest[i];
      }
    }
    return path;
  }
  std::size_t scheme = location.find("://");
  if (scheme != std::string_view::npos && scheme > 0 &&
      location.substr(0, scheme).find_first_of("/\\") == std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(location);
}

// Tag data first; what the file's tags lack comes from #EXTINF.
void fill_from_extinf(Track& track, const Track& extinf, bool title_from_tags) {
  if (!title_from_tags && !extinf.title.empty()) track.title = extinf.title;
  if (one_line(track.artist).empty()) track.artist = extinf.artist;
  if (!track.seconds) track.seconds = extinf.seconds;
}

}  // namespace

std::vector<PlaylistEntry> parse_playlist(std::string_view text, const TextDecoder& decode) {
  std::vector<PlaylistEntry> entries;
  PlaylistEntry next;
  int line_number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (line.empty()) continue;
    if (line.front() == '#') {
      if (starts_with_ignoring_case(line, "#extinf:")) {
        next = PlaylistEntry{};
        read_extinf(line.substr(kExtinf.size()), decode, next);
      }
      continue;
    }
    next.location = std::string(line);
    next.line = line_number;
    entries.push_back(std::move(next));
    next = PlaylistEntry{};
  }
  return entries;
}

Track extinf_track(const PlaylistEntry& entry, const TextDecoder& decode) {
  Track track;
  track.title = entry.title;
  track.artist = entry.artist;
  track.seconds = entry.seconds;
  if (track.title.empty()) {
    std::string name = local_file(entry.location).value_or(entry.location);
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    track.title = decode(name);
  }
  return track;
}

TrackList read_playlist(const std::string& path, Diagnostics& diag) {
  std::optional<std::string> bytes = read_list_file(path, diag);
  if (!bytes) return {};
  std::string_view text = without_bom(*bytes);
  TextDecoder decode(text);
  TrackList tracks;
  for (const PlaylistEntry& entry : parse_playlist(text, decode)) {
    std::optional<std::string> file = local_file(entry.location);
    AudioFile audio;
    audio.problem = "a stream, not a file";
    if (file) {
      // As written; with Windows separators turned round; as UTF-8.
      std::vector<std::string> tries = {*file};
      if (file->find('\\') != std::string::npos) {
        std::string slashed = *file;
        for (char& c : slashed) c = c == '\\' ? '/' : c;
        tries.push_back(slashed);
      }
      if (!decode.file_is_utf8()) tries.push_back(decode(tries.back()));
      for (const std::string& name : tries) {
        audio = read_audio_file(beside_list(path, name));
        if (audio.status != AudioFile::Status::missing) break;
      }
    }
    if (audio.status == AudioFile::Status::ok) {
      fill_from_extinf(audio.track, extinf_track(entry, decode), !audio.title_from_name);
      tracks.push_back(std::move(audio.track));
      continue;
    }
    // A missing file or a stream is what #EXTINF data stands in for; a
    // file that is there but cannot be read as audio is bad input.
    bool absent = !file || audio.status == AudioFile::Status::missing;
    if (!absent || !entry.has_extinf) {
      diag.report({shown_name(path), ":", std::to_string(entry.line), ": ",
                   shown_name(entry.location), ": ", audio.problem,
                   entry.has_extinf ? "; its #EXTINF line is used" : ", and no #EXTINF line"});
    }
    if (entry.has_extinf) tracks.push_back(extinf_track(entry, decode));
  }
  return tracks;
}
