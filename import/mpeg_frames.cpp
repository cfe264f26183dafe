// Counting the frames of MPEG audio.
#include "mpeg_frames.h"

#include <cstdint>
#include <cstdio>

namespace {

// Bit rates in kbit/s by the header's index 1 to 14.
constexpr int kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1, layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1, layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1, layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 and 2.5, I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 and 2.5, II, III
};
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000},  // MPEG 1
    {22050, 24000, 16000},  // MPEG 2
    {11025, 12000, 8000},   // MPEG 2.5
};

// The most a tape's worth of MPEG audio is read: far past any album side.
constexpr long long kMaxAudioBytes = 1LL << 30;

}  // namespace

std::optional<MpegFrame> mpeg_frame(std::string_view header) {
  if (header.size() < 4) return std::nullopt;
  const auto b1 = static_cast<std::uint8_t>(header[1]), b2 = static_cast<std::uint8_t>(header[2]);
  if (static_cast<std::uint8_t>(header[0]) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
  const int version_bits = (b1 >> 3) & 3;  // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
  const int layer_bits = (b1 >> 1) & 3;    // 1: layer III, 2: II, 3: I
  const int rate_index = b2 >> 4, sample_index = (b2 >> 2) & 3, padding = (b2 >> 1) & 1;
  if (version_bits == 1 || layer_bits == 0 || rate_index == 0 || rate_index == 15 ||
      sample_index == 3) {
    return std::nullopt;  // reserved values, or a free format this reader does not follow
  }
  const bool mpeg1 = version_bits == 3;
  const int layer = 4 - layer_bits;  // 1, 2 or 3
  const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  const long bit_rate = kBitRates[table][rate_index] * 1000L;
  MpegFrame frame;
  frame.sample_rate = kSampleRates[mpeg1 ? 0 : (version_bits == 2 ? 1 : 2)][sample_index];
  if (layer == 1) {
    frame.samples = 384;
    frame.bytes = static_cast<int>((12 * bit_rate / frame.sample_rate + padding) * 4);
  } else {
    frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
    frame.bytes = static_cast<int>(frame.samples / 8 * bit_rate / frame.sample_rate + padding);
  }
  return frame;
}

std::optional<long long> mpeg_frames_milliseconds(std::string_view audio) {
  long long samples = 0;
  int sample_rate = 0;
  std::size_t at = 0;
  while (auto frame = mpeg_frame(audio.substr(at, 4))) {
    // A stream keeps one sample rate: a header that says otherwise is data.
    if (sample_rate != 0 && frame->sample_rate != sample_rate) break;
    if (static_cast<std::size_t>(frame->bytes) > audio.size() - at) break;  // cut short
    sample_rate = frame->sample_rate;
    samples += frame->samples;
    at += static_cast<std::size_t>(frame->bytes);
  }
  if (sample_rate == 0) return std::nullopt;
  return (samples * 1000 + sample_rate / 2) / sample_rate;
}

std::optional<long long> mpeg_milliseconds(const std::string& path, long long first_frame) {
  if (first_frame < 0) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string audio;
  if (std::fseek(file, static_cast<long>(first_frame), SEEK_SET) == 0) {
    char block[1 << 16];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0 &&
           static_cast<long long>(audio.size()) < kMaxAudioBytes) {
      audio.append(block, n);
    }
  }
  std::fclose(file);
  return mpeg_frames_milliseconds(audio);
}
