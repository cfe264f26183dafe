// WAV files of known running times, tagged through TagLib.
#include "fixtures.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

// Writes the low `bytes` bytes of `value`, least significant first: 16 over 4 bytes gives 10 00 00
// 00; higher bytes are dropped when `bytes` is under 4.
void put_le(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// Each tenth of a second is one byte at 10 Hz, so a reader's length, data bytes over the byte
// rate, is exact: 900 tenths give 900 bytes, 1:30.
void write_wav(const std::string& path, long tenths) {
  constexpr std::uint32_t kRate = 10;                       // samples per second, one byte each
  std::uint32_t data = static_cast<std::uint32_t>(tenths);  // at 10 Hz, a byte per tenth
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // 36 counts WAVE, the fmt chunk's 8-byte header and 16 bytes, and the data chunk's 8-byte
  // header; an odd data size adds its pad byte, so 901 tenths give 938.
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
  // The data chunk states its unpadded size; only the RIFF size and the bytes written include the
  // pad.
  put_le(out, data, 4);
  // 0x80 is the midpoint of unsigned 8-bit samples; the pad byte is written too, so a chunk
  // appended later starts on an even offset.
  std::string silence(data + (data & 1), '\x80');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

// Maps Tags to TagLib property names, skipping empty texts and zero numbers, so a year, track or
// disc of 0 never becomes a tag.
TagLib::PropertyMap property_map(const Tags& tags) {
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
  return map;
}

}  // namespace

// Appends `more_artists` to the ARTIST values after the first, then saves with the ID3v2 tag type
// selected.
static void tag_wav_with(const std::string& path, const Tags& tags,
                         const std::vector<std::string>& more_artists) {
  TagLib::RIFF::WAV::File file(path.c_str());
  TagLib::PropertyMap map = property_map(tags);
  for (const std::string& more : more_artists) {
    map["ARTIST"].append(TagLib::String(more, TagLib::String::UTF8));
  }
  file.ID3v2Tag()->setProperties(map);
  if (!file.save(TagLib::RIFF::WAV::File::ID3v2)) throw std::runtime_error("cannot tag " + path);
}

void tag_wav(const std::string& path, const Tags& tags) { tag_wav_with(path, tags, {}); }

void tagged_wav(const std::string& path, long seconds, const Tags& tags,
                const std::vector<std::string>& more_artists) {
  // Seconds become tenths for write_wav: 61 s gives 610 bytes of data.
  write_wav(path, seconds * 10);
  tag_wav_with(path, tags, more_artists);
}

// Appends a LIST chunk after write_wav's data, which already ends on an even offset, then rewrites
// the RIFF size.
void write_wav_with_info(const std::string& path, long tenths,
                         const std::vector<std::pair<std::string, std::string>>& info) {
  write_wav(path, tenths);
  std::string list = "INFO";
  for (const auto& [id, text] : info) {
    std::string value = text + '\0';  // a zero-terminated text, padded to an even size
    if (value.size() % 2 != 0) value += '\0';
    std::string size;
    // Each subchunk is its four-character id, a little-endian size counting the padding, then the
    // text: Ann becomes Ann plus a zero, size 4; Outdoors takes 9 bytes plus a pad, size 10.
    for (int i = 0; i < 4; ++i) size += static_cast<char>((value.size() >> (8 * i)) & 0xFF);
    list += id + size + value;
  }
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write("LIST", 4);
  put_le(out, static_cast<std::uint32_t>(list.size()), 4);
  out.write(list.data(), static_cast<std::streamsize>(list.size()));
  out.close();
  // The RIFF size covers the new chunk.
  std::fstream riff(path, std::ios::binary | std::ios::in | std::ios::out);
  // The file length after the append, less the 8 bytes of RIFF and its size field, goes at offset
  // 4.
  riff.seekg(0, std::ios::end);
  const auto total = static_cast<std::uint32_t>(riff.tellg());
  riff.seekp(4);
  for (int i = 0; i < 4; ++i) riff.put(static_cast<char>(((total - 8) >> (8 * i)) & 0xFF));
  if (!riff) throw std::runtime_error("cannot write " + path);
}

// A layer III frame is 1152 samples, 24 ms at 48 kHz, so 2500 frames last 60 s; its size is 144 ×
// kbit/s × 1000 / 48000, 3 bytes a kbit/s: 384 at 128, 96 at 32.
void write_mp3(const std::string& path, int frames, int first_kbps, int rest_kbps,
               const Tags& tags) {
  // MPEG 1 layer III bit rate indexes; a frame at 48 kHz is 3 bytes a kbit/s.
  auto index = [](int kbps) {
    constexpr int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    // Starts at 1, so the 0 entry never matches; 128 is index 9, making the third header byte
    // 0x94; a rate not in the table throws.
    for (int i = 1; i < 15; ++i) {
      if (kRates[i] == kbps) return i;
    }
    throw std::runtime_error("no such bit rate");
  };
  std::ofstream out(path, std::ios::binary);
  for (int f = 0; f < frames; ++f) {
    const int kbps = f == 0 ? first_kbps : rest_kbps;
    std::string frame(static_cast<std::size_t>(kbps * 3), '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';                                  // MPEG 1, layer III, no CRC
    frame[2] = static_cast<char>(index(kbps) << 4 | 1 << 2);  // 48 kHz, no padding
    frame[3] = '\xC4';                                  // mono
    out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
  }
  // Closed before TagLib opens the file, so every frame is on disk when the tag is added.
  out.close();
  TagLib::MPEG::File file(path.c_str());
  file.ID3v2Tag(true)->setProperties(property_map(tags));
  if (!file.save(TagLib::MPEG::File::ID3v2)) throw std::runtime_error("cannot tag " + path);
}

// Running time is samples over the 8 kHz rate: 600 s gives 4,800,000 samples, which must fit the
// 36-bit field.
void write_flac(const std::string& path, long seconds) {
  const unsigned long long samples = static_cast<unsigned long long>(seconds) * 8000;
  std::string info;
  // Big-endian, most significant byte first, as FLAC metadata needs, unlike put_le.
  auto bytes = [&](unsigned long long value, int count) {
    for (int i = count - 1; i >= 0; --i) info += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes(4096, 2);  // smallest and largest block, in samples
  bytes(4096, 2);
  bytes(0, 3);  // smallest and largest frame: unknown
  bytes(0, 3);
  // 20 bits of sample rate, 3 of channels less one, 5 of bits less one,
  // 36 of samples.
  const unsigned long long packed = (8000ULL << 44) | (0ULL << 41) | (15ULL << 36) | samples;
  // Channels less one is 0, mono; bits less one is 15, 16 bits; the samples fill the low 36 bits.
  bytes(packed, 8);
  info += std::string(16, '\0');  // no MD5 signature
  std::ofstream out(path, std::ios::binary);
  out.write("fLaC", 4);
  out.put('\x80');  // the last metadata block, of type 0: stream information
  out.put(0);
  out.put(0);
  // The block length takes three big-endian bytes; info is 34 bytes (2+2+3+3+8+16), so only the
  // last is non-zero.
  out.put(static_cast<char>(info.size()));
  out.write(info.data(), static_cast<std::streamsize>(info.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Frames are all added before one save; each type passes through as a number, with a MIME type of
// image/jpeg whatever the bytes hold.
void add_mp3_pictures(const std::string& path, const std::vector<EmbeddedArt>& pictures) {
  TagLib::MPEG::File file(path.c_str());
  for (const EmbeddedArt& art : pictures) {
    auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(art.type));
    frame->setMimeType("image/jpeg");
    frame->setPicture(TagLib::ByteVector(art.bytes.data(), static_cast<unsigned>(art.bytes.size())));
    file.ID3v2Tag(true)->addFrame(frame.release());  // the tag owns its frames
  }
  if (!file.save(TagLib::MPEG::File::ID3v2)) throw std::runtime_error("cannot tag " + path);
}

// Sets the file's properties from `tags`, adds pictures in the order given, then one save writes
// both.
void tag_flac(const std::string& path, const Tags& tags, const std::vector<EmbeddedArt>& pictures) {
  TagLib::FLAC::File file(path.c_str());
  file.setProperties(property_map(tags));
  for (const EmbeddedArt& art : pictures) {
    auto picture = std::make_unique<TagLib::FLAC::Picture>();
    picture->setType(static_cast<TagLib::FLAC::Picture::Type>(art.type));
    picture->setMimeType("image/jpeg");
    picture->setData(TagLib::ByteVector(art.bytes.data(), static_cast<unsigned>(art.bytes.size())));
    file.addPicture(picture.release());  // the file owns its pictures
  }
  if (!file.save()) throw std::runtime_error("cannot tag " + path);
}
