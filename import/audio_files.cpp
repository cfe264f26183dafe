// Audio files and folders of them, read with TagLib.
#include "audio_files.h"

#include <sys/stat.h>
#include <taglib/apetag.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "audio_start.h"
#include "cover_art.h"
#include "mpeg_frames.h"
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

// Every value of `key`, as one text: several artists joined by ", ". A
// value that joins names with its own separator ("A / B") keeps it.
std::string all_values(const TagLib::PropertyMap& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return {};
  std::string text;
  for (const TagLib::String& value : it->second) {
    std::string v = one_line(utf8_of(value));
    if (v.empty()) continue;
    if (!text.empty()) text += ", ";
    text += v;
  }
  return text;
}

// Adds to `map` the keys of `more` that it lacks.
void add_missing(TagLib::PropertyMap& map, const TagLib::PropertyMap& more) {
  for (const auto& [key, values] : more) {
    if (!map.contains(key) && !values.isEmpty()) map.insert(key, values);
  }
}

// The tags of a file through TagLib's property interface, from every kind
// of tag the format carries: a file's main interface gives one of them (a
// WAV file's ID3v2 tag, not its RIFF INFO), and what it lacks is taken
// from the others.
TagLib::PropertyMap all_properties(TagLib::File& file) {
  TagLib::PropertyMap map = file.properties();
  if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
    if (wav->hasID3v2Tag()) add_missing(map, wav->ID3v2Tag()->properties());
    if (wav->hasInfoTag()) add_missing(map, wav->InfoTag()->properties());
  } else if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
    if (mpeg->hasID3v2Tag()) add_missing(map, mpeg->ID3v2Tag()->properties());
    if (mpeg->hasAPETag()) add_missing(map, mpeg->APETag()->properties());
    if (mpeg->hasID3v1Tag()) add_missing(map, mpeg->ID3v1Tag()->properties());
  } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
    if (flac->hasXiphComment()) add_missing(map, flac->xiphComment()->properties());
    if (flac->hasID3v2Tag()) add_missing(map, flac->ID3v2Tag()->properties());
    if (flac->hasID3v1Tag()) add_missing(map, flac->ID3v1Tag()->properties());
  }
  return map;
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
  const TagLib::PropertyMap properties = all_properties(*ref.file());
  track.title = all_values(properties, "TITLE");
  track.artist = all_values(properties, "ARTIST");
  track.album = first_value(properties, "ALBUM");
  track.album_artist = all_values(properties, "ALBUMARTIST");
  if (int year = leading_number(first_value(properties, "DATE")); year > 0) {
    track.year = std::to_string(year);
  }
  track.number = leading_number(first_value(properties, "TRACKNUMBER"));
  track.disc = leading_number(first_value(properties, "DISCNUMBER"));
  track.art = art_of(*ref.file());
  if (one_line(as_utf8(track.title)).empty()) {
    track.title = file_title(path);
    result.title_from_name = true;
  }
  // Without a Xing or VBRI header, TagLib estimates an MP3's length from
  // its first frame, which is wrong for a variable bit rate: the frames are
  // counted.
  std::optional<long long> counted;
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file())) {
    if (mpeg->audioProperties() != nullptr && mpeg->audioProperties()->xingHeader() == nullptr) {
      counted = mpeg_milliseconds(path, mpeg->firstFrameOffset());
    }
  }
  if (counted && *counted > 0) {
    result.milliseconds = counted;
    track.seconds = rounded_seconds(*counted, 1000);
  } else if (int ms = audio->lengthInMilliseconds(); ms > 0) {
    result.milliseconds = ms;
    track.seconds = rounded_seconds(ms, 1000);
  }
  return result;
}

bool has_audio_extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  if (ext.size() < 2) return false;
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const TagLib::String& known : TagLib::FileRef::defaultFileExtensions()) {
    if (ext.compare(1, std::string::npos, known.to8Bit()) == 0) return true;
  }
  return false;
}

std::optional<long long> audio_milliseconds(const std::string& path) {
  return read_audio_file(path).milliseconds;
}

