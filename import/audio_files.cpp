// Audio files and folders of them, read with TagLib.
#include "audio_files.h"

#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "audio_start.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

std::string utf8_of(const TagLib::String& s) { return s.to8Bit(true); }

// The leading number of a tag such as "2/3"; 0 when there is none.
int leading_number(const std::string& text) {
  int n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || n > 99999) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string first_value(const TagLib::PropertyMap& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->second.isEmpty()) return {};
  return utf8_of(it->second.front());
}

// Compares names as people number files: runs of digits by their value,
// everything else byte by byte.
bool natural_less(std::string_view a, std::string_view b) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      na.remove_prefix(std::min(na.find_first_not_of('0'), na.size()));
      nb.remove_prefix(std::min(nb.find_first_not_of('0'), nb.size()));
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
  return a < b;  // equal by value: "01" and "1" still get an order
}

bool hidden(const fs::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string file_title(const std::string& path) { return as_utf8(fs::path(path).stem().string()); }

AudioFile read_audio_file(const std::string& path) {
  AudioFile result;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) result.status = AudioFile::Status::missing;
    result.problem = std::string("cannot read it (") + std::strerror(errno) + ")";
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.status = AudioFile::Status::not_regular;
    result.problem = "not a regular file";
    return result;
  }
  // TagLib says only that a file is not valid; reading it first tells a
  // file we may not read from one that is not audio. A file that does not
  // begin as its kind does is no audio, known at once: TagLib would search
  // it to its end, which takes minutes for a big file of zeros.
  const std::optional<std::string> start = file_start(path);
  if (!start) {
    result.problem = std::string("cannot read it (") + std::strerror(errno) + ")";
    return result;
  }
  const std::string extension = fs::path(path).extension().string();
  if (!extension.empty() && !begins_like_audio(std::string_view(extension).substr(1), *start)) {
    result.status = AudioFile::Status::not_audio;
    result.problem = "not an audio file";
    return result;
  }
  TagLib::FileRef ref(path.c_str(), true, TagLib::AudioProperties::Average);
  // TagLib takes any file with a known extension, an empty one too; audio
  // has channels and a sample rate.
  const TagLib::AudioProperties* audio = ref.isNull() ? nullptr : ref.audioProperties();
  if (audio == nullptr || audio->channels() <= 0 || audio->sampleRate() <= 0) {
    result.status = AudioFile::Status::not_audio;
    result.problem = "not an audio file";
    return result;
  }
  result.status = AudioFile::Status::ok;
  Track& track = result.track;
  track.file = path;
  if (const TagLib::Tag* tag = ref.tag()) {
    track.title = utf8_of(tag->title());
    track.artist = utf8_of(tag->artist());
    track.album = utf8_of(tag->album());
    if (tag->year() != 0) track.year = std::to_string(tag->year());
    track.number = static_cast<int>(std::min(tag->track(), 99999u));
  }
  TagLib::PropertyMap properties = ref.file()->properties();
  track.album_artist = first_value(properties, "ALBUMARTIST");
  track.disc = leading_number(first_value(properties, "DISCNUMBER"));
  if (one_line(as_utf8(track.title)).empty()) {
    track.title = file_title(path);
    result.title_from_name = true;
  }
  if (int ms = audio->lengthInMilliseconds(); ms > 0) {
    result.milliseconds = ms;
    track.seconds = rounded_seconds(ms, 1000);
  }
  return result;
}

std::optional<long long> audio_milliseconds(const std::string& path) {
  return read_audio_file(path).milliseconds;
}

TrackList read_folder(const std::string& path, Diagnostics& diag) {
  std::set<std::string> extensions;
  for (const TagLib::String& ext : TagLib::FileRef::defaultFileExtensions()) {
    extensions.insert("." + lower(ext.to8Bit()));
  }

  struct Found {
    Track track;
    fs::path file;
  };
  std::vector<Found> found;
  // Folder by folder: one that cannot be listed is named, and the folders
  // beside it are still read. A link to a folder is not followed.
  std::vector<fs::path> folders = {fs::path(path)};
  while (!folders.empty()) {
    fs::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::directory_entry& entry = *it;
      if (hidden(entry.path())) continue;
      std::error_code type_ec;
      if (entry.is_directory(type_ec)) {
        if (!entry.is_symlink(type_ec)) folders.push_back(entry.path());
        continue;
      }
      if (!extensions.count(lower(entry.path().extension().string()))) continue;
      AudioFile file = read_audio_file(entry.path().string());
      if (file.status == AudioFile::Status::ok) {
        found.push_back({std::move(file.track), entry.path()});
      } else {
        diag.report({shown_name(entry.path().string()), ": ", file.problem});
      }
    }
    if (ec) diag.report({shown_name(folder.string()), ": cannot read it (", ec.message(), ")"});
  }

  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.track.disc != b.track.disc) return a.track.disc < b.track.disc;
    std::string da = a.file.parent_path().string(), db = b.file.parent_path().string();
    if (da != db) return natural_less(da, db);
    if (a.track.number != b.track.number) return a.track.number < b.track.number;
    return natural_less(a.file.filename().string(), b.file.filename().string());
  });
  TrackList tracks;
  for (Found& f : found) tracks.push_back(std::move(f.track));
  return tracks;
}
