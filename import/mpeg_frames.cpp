// Counting the frames of MPEG audio.
#include "mpeg_frames.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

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

namespace {

// The running time of the frames of `size` bytes of audio, read one after
// the other from its start; `header_at(at)` gives the 4 bytes at `at`
// (fewer at the end).
template <typename HeaderAt>
std::optional<long long> frames_milliseconds(unsigned long long size, HeaderAt header_at) {
  long long samples = 0;
  int sample_rate = 0;
  unsigned long long at = 0;
  while (at < size) {
    auto frame = mpeg_frame(header_at(at));
    if (!frame) break;
    // A stream keeps one sample rate: a header that says otherwise is data.
    if (sample_rate != 0 && frame->sample_rate != sample_rate) break;
    if (static_cast<unsigned long long>(frame->bytes) > size - at) break;  // cut short
    sample_rate = frame->sample_rate;
    samples += frame->samples;
    at += static_cast<unsigned long long>(frame->bytes);
  }
  if (sample_rate == 0) return std::nullopt;
  return (samples * 1000 + sample_rate / 2) / sample_rate;
}

// Closes a file however the count ends.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<long long> mpeg_frames_milliseconds(std::string_view audio) {
  return frames_milliseconds(audio.size(),
                             [&](unsigned long long at) { return audio.substr(at, 4); });
}

std::optional<long long> mpeg_milliseconds(const std::string& path, long long first_frame) {
  if (first_frame < 0) return std::nullopt;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file || ::fseeko(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long long end = ::ftello(file.get());
  if (end <= first_frame) return std::nullopt;
  // The file is read a block at a time, in order: memory stays the same
  // whatever its size. Every frame is far shorter than a block.
  constexpr std::size_t kBlock = 1 << 16;
  std::vector<char> block(kBlock);
  unsigned long long block_start = 0, block_size = 0;
  bool failed = false;
  auto header_at = [&](unsigned long long at) -> std::string_view {
    if (at < block_start || at + 4 > block_start + block_size) {
      block_start = at;
      block_size = 0;
      if (!failed && ::fseeko(file.get(), static_cast<off_t>(first_frame + static_cast<long long>(at)),
                              SEEK_SET) == 0) {
        block_size = std::fread(block.data(), 1, block.size(), file.get());
      }
      failed = block_size == 0;
    }
    const std::size_t offset = static_cast<std::size_t>(at - block_start);
    return std::string_view(block.data() + offset,
                            std::min<std::size_t>(4, static_cast<std::size_t>(block_size) - offset));
  };
  return frames_milliseconds(static_cast<unsigned long long>(end - first_frame), header_at);
}
