// The running time of an MPEG audio file (MP3) by its frames.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What a 4-byte MPEG audio frame header says: the frame's length in bytes
// and the samples it holds at its sample rate. None when `header` (at
// least 4 bytes) is no frame header.
struct MpegFrame {
  int bytes = 0;
  int samples = 0;
  int sample_rate = 0;
};
std::optional<MpegFrame> mpeg_frame(std::string_view header);

// The running time in milliseconds of the frames of `audio`, read one
// after the other from its start until what follows is no frame; none when
// it does not begin with one.
std::optional<long long> mpeg_frames_milliseconds(std::string_view audio);

// The same for the file at `path`, its first frame at `first_frame`.
std::optional<long long> mpeg_milliseconds(const std::string& path, long long first_frame);
