// Fuzz target: the picture readers on arbitrary bytes. The format is told
// from the first bytes; the JPEG marker reader, the PNG reader (libpng) and
// the EPS header reader each run on every input whatever it shows, so that
// each sees bytes made for the others too. What a reader accepts must be
// placeable: a JPEG or PNG within the pixel limit with a sane number of
// components, an orientation matrix that covers the stored picture, an
// EPS whose PostScript lies inside the file under a bounding box of
// positive size. A broken rule aborts the run with the reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "picture_formats.h"
#include "png_picture.h"
#include "stream.h"

namespace {

[[noreturn]] void violation(const char* what) {
  std::fprintf(stderr, "\n*** %s\n", what);
  std::abort();
}

void check_size(long width, long height) {
  if (width <= 0 || height <= 0) violation("an accepted picture without pixels");
  if (!pixel_limit_error(width, height).empty()) violation("an accepted picture over the limit");
}

void check_jpeg(std::string_view bytes) {
  InStream in(bytes);
  const JpegReading jpeg = read_jpeg_header(in);
  jpeg_ends(bytes.substr(bytes.size() > 512 ? bytes.size() - 512 : 0));
  if (!jpeg.error.empty()) return;
  const JpegHeader& h = jpeg.header;
  check_size(h.width, h.height);
  if (h.components != 1 && h.components != 3 && h.components != 4) {
    violation("a JPEG accepted with an odd number of components");
  }
  if (h.orientation < 1 || h.orientation > 8) violation("an orientation outside 1 to 8");
  const PictureMatrix m = orientation_matrix(h.orientation, h.width, h.height);
  if (m.shown_width * m.shown_height != h.width * h.height) {
    violation("an orientation that changes the picture's size");
  }
  // The matrix maps the shown box onto the stored pixels: its linear part
  // is a signed permutation, its corners land on stored corners.
  const auto& a = m.matrix;
  const long x = a[0] * m.shown_width + a[2] * m.shown_height + a[4];
  const long y = a[1] * m.shown_width + a[3] * m.shown_height + a[5];
  if ((x != 0 && x != h.width) || (y != 0 && y != h.height)) {
    violation("an orientation matrix off the stored picture");
  }
}

void check_png(std::string_view bytes) {
  if (!png_supported()) return;
  // Counts the compressed bytes it is handed.
  struct Counted final : DeflatedSink {
    std::size_t bytes = 0;
    void deflated(std::string_view data) override { bytes += data.size(); }
  };
  InStream in(bytes);
  const PngPicture png = read_png_picture(in);
  if (!png.error.empty()) return;
  check_size(png.width, png.height);
  if (png.components != 1 && png.components != 3) violation("a PNG of odd components");
  // Read again with the samples: as the check found it, and with data.
  Counted counted;
  InStream again(bytes);
  const PngPicture written = read_png_picture(again, &counted);
  if (!written.error.empty() || written.width != png.width || written.height != png.height) {
    violation("a PNG read differently the second time");
  }
  if (counted.bytes == 0) violation("a PNG accepted without data");
}

void check_eps(std::string_view bytes) {
  const EpsReading eps = read_eps(bytes);
  if (!eps.error.empty()) return;
  if (eps.begin > bytes.size() || eps.length > bytes.size() - eps.begin) {
    violation("an EPS program outside the file");
  }
  if (!(eps.urx > eps.llx) || !(eps.ury > eps.lly)) violation("an EPS box without area");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  picture_format(bytes.substr(0, 16));
  check_jpeg(bytes);
  check_png(bytes);
  check_eps(bytes);
  return 0;
}
