// PNG pictures, decoded with libpng and compressed again with zlib for the
// interpreter's Flate filter: every colour type and depth, interlaced or
// not, with transparency laid over white.
#pragma once

#include <string>

#include "stream.h"

struct PngPicture {
  long width = 0;
  long height = 0;
  int components = 0;    // 1 grey, 3 RGB
  std::string deflated;  // 8-bit samples, row after row, zlib-compressed
  std::string error;     // empty when the picture can be placed
};

// True when this build reads PNG pictures (libpng and zlib were found).
bool png_supported();

// Reads the PNG that `in` holds. A picture larger than the pixel limit is
// refused from its header, before any pixel is decoded. Samples of 16 bits
// are rounded to 8.
PngPicture read_png_picture(InStream& in);
