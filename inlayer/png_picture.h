// PNG pictures, decoded with libpng and compressed again with zlib for the
// interpreter's Flate filter: every colour type and depth, interlaced or
// not, with transparency laid over white.
#pragma once

#include <string>
#include <string_view>

#include "stream.h"

struct PngPicture {
  long width = 0;
  long height = 0;
  int components = 0;  // 1 grey, 3 RGB
  std::string error;   // empty when the picture can be placed
};

// Takes the compressed samples as they are made.
class DeflatedSink {
 public:
  virtual void deflated(std::string_view bytes) = 0;

 protected:
  ~DeflatedSink() = default;
};

// True when this build reads PNG pictures (libpng and zlib were found).
bool png_supported();

// Reads the PNG that `in` holds, every row of it. With a sink, its 8-bit
// samples, row after row, are compressed for the interpreter's Flate filter
// and handed to the sink as they come; without one, the picture is only
// checked. A picture larger than the pixel limit is refused from its
// header, before any pixel is decoded; an interlaced one is held whole
// while it is decoded, any other one row at a time. Samples of 16 bits are
// rounded to 8. Where the data proves bad partway, the sink has had part of
// it: check the picture first where that matters.
PngPicture read_png_picture(InStream& in, DeflatedSink* sink = nullptr);
