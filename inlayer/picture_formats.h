// The picture files that a cover can hold, told by their contents: JPEG,
// PNG and EPS. Reads what placing a picture needs to know from the first
// bytes of each (the markers of a JPEG up to its first scan, the bounding
// box of an EPS); the data itself goes into the output elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "stream.h"

enum class PictureFormat { jpeg, png, eps, dos_eps, unknown };

// The format that the first bytes of a file (sixteen are enough) show.
PictureFormat picture_format(std::string_view first_bytes);

// The largest picture placed: pixels on either side, and pixels in all.
inline constexpr long kMostPixelsASide = 30000;
inline constexpr long kMostPixels = 50'000'000;

// Why a picture of `width` x `height` pixels is refused; empty when it is not.
std::string pixel_limit_error(long width, long height);

// What the markers of a JPEG say, up to its first scan.
struct JpegHeader {
  long width = 0;
  long height = 0;
  int components = 0;         // 1 grey, 3 colour, 4 CMYK
  bool inverted_cmyk = false;  // CMYK written with its values inverted (an Adobe marker)
  int orientation = 1;        // as the Exif tag gives it, 1 to 8; 1 upright
};

struct JpegReading {
  JpegHeader header;
  std::string error;  // empty when the header can be placed
};

// Reads the markers of the JPEG `in` holds, from its start up to its first
// scan. Refuses what a PostScript interpreter cannot decode: arithmetic
// coding, lossless and hierarchical processes, samples of more than 8 bits.
JpegReading read_jpeg_header(InStream& in);

// True when the last bytes of a JPEG file (a few hundred are enough) hold
// its end marker: a file cut short does not.
bool jpeg_ends(std::string_view last_bytes);

// The matrix of the image operator for a picture stored `width` x `height`
// pixels that its Exif orientation turns or mirrors: it maps the box of
// the picture as it is seen, from (0, 0), its lower left corner, to
// (shown_width, shown_height), onto the stored rows, top row first.
struct PictureMatrix {
  std::array<long, 6> matrix;
  long shown_width;
  long shown_height;
};
PictureMatrix orientation_matrix(int orientation, long width, long height);

// What an EPS file says about itself: its bounding box, and where in the
// file its PostScript is.
struct EpsReading {
  double llx = 0, lly = 0, urx = 0, ury = 0;
  std::size_t begin = 0;  // the PostScript, as a part of the file
  std::size_t length = 0;
  std::string error;  // empty when it can be placed
};

// Reads the EPS that `file` holds whole, plain or in the binary wrapper
// that carries a preview beside the PostScript.
EpsReading read_eps(std::string_view file);
