// The importer benchmark's helper: makes a folder of tagged WAV files, and
// reads the tags and properties of files with TagLib alone, as the importer
// reads them, for the baseline.
//   import_tags make DIR COUNT [BYTES]
//                                 COUNT files in DIR/CD1 .. DIR/CD4; with
//                                 BYTES, each holds a front cover picture
//                                 of that many bytes (a JPEG's first bytes)
//   import_tags read LIST         the files named in LIST, one per line
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Three seconds of 8 kHz mono silence, in 8 bits.
void write_wav(const std::string& path) {
  constexpr std::uint32_t kData = 3 * 8000;
  auto le = [](std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  le(out, 36 + kData, 4);
  out.write("WAVEfmt ", 8);
  le(out, 16, 4);
  le(out, 1, 2);
  le(out, 1, 2);
  le(out, 8000, 4);
  le(out, 8000, 4);
  le(out, 1, 2);
  le(out, 8, 2);
  out.write("data", 4);
  le(out, kData, 4);
  std::string silence(kData, '\x80');
  out.write(silence.data(), kData);
}

int make(const std::string& dir, int count, int picture_bytes) {
  for (int i = 0; i < count; ++i) {
    int disc = 1 + i * 4 / count, track = 1 + i % (count / 4 + 1);
    std::string folder = dir + "/CD" + std::to_string(disc);
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + std::to_string(track) + " - Song.wav";
    write_wav(path);
    TagLib::RIFF::WAV::File file(path.c_str());
    TagLib::PropertyMap map;
    map.insert("TITLE", TagLib::String("Song number " + std::to_string(i + 1)));
    map.insert("ARTIST", TagLib::String("The Benchmark Orchestra"));
    map.insert("ALBUM", TagLib::String("A Thousand Songs"));
    map.insert("ALBUMARTIST", TagLib::String("The Benchmark Orchestra"));
    map.insert("DATE", TagLib::String("2026"));
    map.insert("TRACKNUMBER", TagLib::String(std::to_string(track)));
    map.insert("DISCNUMBER", TagLib::String(std::to_string(disc)));
    file.ID3v2Tag()->setProperties(map);
    if (picture_bytes > 0) {
      TagLib::ByteVector picture(static_cast<unsigned>(picture_bytes), static_cast<char>(i));
      picture[0] = '\xFF';
      picture[1] = '\xD8';
      picture[2] = '\xFF';
      auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
      frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
      frame->setMimeType("image/jpeg");
      frame->setPicture(picture);
      file.ID3v2Tag()->addFrame(frame.release());  // the tag owns its frames
    }
    if (!file.save(TagLib::RIFF::WAV::File::ID3v2)) return 1;
  }
  return 0;
}

// What the importer asks TagLib for each file, and no more.
int read(const std::string& list) {
  std::ifstream in(list);
  std::string path;
  unsigned long long sink = 0;  // keeps the reads from being optimised away
  while (std::getline(in, path)) {
    TagLib::FileRef ref(path.c_str(), true, TagLib::AudioProperties::Average);
    if (ref.isNull()) return 1;
    const TagLib::Tag* tag = ref.tag();
    sink += tag->title().size() + tag->artist().size() + tag->album().size() + tag->year() +
            tag->track();
    TagLib::PropertyMap properties = ref.file()->properties();
    sink += properties["ALBUMARTIST"].size() + properties["DISCNUMBER"].size();
    const TagLib::AudioProperties* audio = ref.audioProperties();
    sink += audio->channels() + audio->sampleRate() + audio->lengthInMilliseconds();
  }
  std::printf("%llu\n", sink);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && (argc == 4 || argc == 5)) {
    return make(argv[2], std::stoi(argv[3]), argc == 5 ? std::stoi(argv[4]) : 0);
  }
  if (mode == "read" && argc == 3) return read(argv[2]);
  std::cerr << "usage: import_tags make DIR COUNT [BYTES] | import_tags read LIST\n";
  return 2;
}
