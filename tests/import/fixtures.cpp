// WAV files of known running times, tagged through TagLib.
#include "fixtures.h"

#include <taglib/id3v2tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

void put_le(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void write_wav(const std::string& path, long tenths) {
  constexpr std::uint32_t kRate = 10;                       // samples per second, one byte each
  std::uint32_t data = static_cast<std::uint32_t>(tenths);  // at 10 Hz, a byte per tenth
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  put_le(out, 36 + data + (data & 1), 4);
  out.write("WAVEfmt ", 8);
  put_le(out, 16, 4);     // format chunk size
  put_le(out, 1, 2);      // PCM
  put_le(out, 1, 2);      // mono
  put_le(out, kRate, 4);  // sample rate
  put_le(out, kRate, 4);  // bytes per second
  put_le(out, 1, 2);      // block align
  put_le(out, 8, 2);      // bits per sample
  out.write("data", 4);
  put_le(out, data, 4);
  std::string silence(data + (data & 1), '\x80');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void tag_wav(const std::string& path, const Tags& tags) {
  TagLib::RIFF::WAV::File file(path.c_str());
  TagLib::PropertyMap map;
  auto put = [&](const char* key, const std::string& value) {
    if (!value.empty()) map.insert(key, TagLib::String(value, TagLib::String::UTF8));
  };
  put("TITLE", tags.title);
  put("ARTIST", tags.artist);
  put("ALBUM", tags.album);
  put("ALBUMARTIST", tags.album_artist);
  if (tags.year != 0) put("DATE", std::to_string(tags.year));
  if (tags.track != 0) put("TRACKNUMBER", std::to_string(tags.track));
  if (tags.disc != 0) put("DISCNUMBER", std::to_string(tags.disc));
  file.ID3v2Tag()->setProperties(map);
  if (!file.save(TagLib::RIFF::WAV::File::ID3v2)) throw std::runtime_error("cannot tag " + path);
}

void tagged_wav(const std::string& path, long seconds, const Tags& tags) {
  write_wav(path, seconds * 10);
  tag_wav(path, tags);
}
