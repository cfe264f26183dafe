// The marks at the start of each kind of audio file.
#include "audio_start.h"

#include <cerrno>
#include <cstdio>

namespace {

// A kind of file by its extensions (separated and surrounded by spaces),
// and the marks that it begins with: any one of them, at its offset.
struct Mark {
  std::size_t offset;
  std::string_view bytes;
};
struct Kind {
  std::string_view extensions;
  Mark marks[7];
};

// An ID3v2 tag may stand ahead of the audio in these kinds.
constexpr Mark kId3 = {0, "ID3"};

constexpr Kind kKinds[] = {
    {" flac ", {{0, "fLaC"}, kId3}},
    {" ogg oga opus spx ", {{0, "OggS"}}},
    {" wav ", {{0, "RIFF"}}},
    {" aif aiff aifc afc ", {{0, "FORM"}}},
    {" m4a m4r m4b m4p mp4 3g2 m4v ",
     {{4, "ftyp"}, {4, "moov"}, {4, "mdat"}, {4, "free"}, {4, "skip"}, {4, "wide"}, {4, "pnot"}}},
    {" wma asf ", {{0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"}}},
    {" mpc ", {{0, "MPCK"}, {0, "MP+"}, kId3}},
    {" wv ", {{0, "wvpk"}}},
    {" tta ", {{0, "TTA1"}, kId3}},
    {" ape ", {{0, "MAC "}, kId3}},
    {" s3m ", {{44, "SCRM"}}},
    {" it ", {{0, "IMPM"}}},
    {" xm ", {{0, "Extended Module: "}}},
    {" dsf ", {{0, "DSD "}}},
    {" dff ", {{0, "FRM8"}}},
};

// MPEG audio: an ID3v2 tag, or a frame's sync word (eleven bits set)
// among the first bytes; other data may stand ahead of the first frame.
bool begins_like_mpeg_audio(std::string_view start) {
  if (start.substr(0, 3) == "ID3") return true;
  for (std::size_t i = 0; i + 1 < start.size(); ++i) {
    if (static_cast<unsigned char>(start[i]) == 0xFF &&
        (static_cast<unsigned char>(start[i + 1]) & 0xE0) == 0xE0) {
      return true;
    }
  }
  return false;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::optional<std::string> file_start(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string start(kAudioStartBytes, '\0');
  start.resize(std::fread(start.data(), 1, start.size(), f));
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) {
    errno = error;
    return std::nullopt;
  }
  return start;
}

bool begins_like_audio(std::string_view extension, std::string_view start) {
  const std::string ext = lowered(extension);
  if (ext.empty() || ext.find(' ') != std::string::npos) return true;
  if (ext == "mp3" || ext == "mp2") return begins_like_mpeg_audio(start);
  const std::string listed = " " + ext + " ";
  for (const Kind& kind : kKinds) {
    if (kind.extensions.find(listed) == std::string_view::npos) continue;
    for (const Mark& mark : kind.marks) {
      if (!mark.bytes.empty() && start.size() >= mark.offset + mark.bytes.size() &&
          start.substr(mark.offset, mark.bytes.size()) == mark.bytes) {
        return true;
      }
    }
    return false;
  }
  return true;
}
