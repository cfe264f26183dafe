// Pictures of four coloured quadrants, made by the tests themselves: PNG
// files written through libpng, JPEG files through the distribution's
// encoders (cjpeg, convert), with Exif and Adobe markers set by hand.
#pragma once

#include <array>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// A picture stored `width` x `height` pixels whose quadrants, top left, top
// right, bottom left, bottom right, hold these colours.
struct Quadrants {
  int width;
  int height;
  std::array<Rgb, 4> colours;
};

// The colours of the tests: red, lime, blue and yellow.
inline constexpr std::array<Rgb, 4> kColours = {
    Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 0}};

// The PNG kinds the tests write.
enum class PngKind { palette, grey, grey_alpha, rgb, rgba, rgb16, interlaced };

// Writes a PNG of four quadrants to `path`. Grey kinds take the red value
// of each colour as their level; the alpha kinds give each quadrant the
// alpha of `alphas`. Returns false when it cannot be written.
bool write_png(const std::string& path, PngKind kind, const Quadrants& q,
               const std::array<int, 4>& alphas = {255, 255, 255, 255});

#ifdef INLAYER_TEST_HAVE_LIBJPEG
// Writes a CMYK JPEG of four quadrants through libjpeg: with an Adobe
// marker (transform 0) its samples are stored inverted, 255 for no ink, as
// Adobe applications store them; without one, as plain ink amounts.
bool write_cmyk_jpeg(const std::string& path, const Quadrants& q, bool adobe);
#endif

// Writes a binary PPM of four quadrants, the input of the JPEG encoders.
bool write_ppm(const std::string& path, const Quadrants& q);

// The bytes of a JPEG with an Exif segment giving `orientation` put
// behind its start marker.
std::string with_exif_orientation(const std::string& jpeg, int orientation);

// A PNG that claims `width` x `height` pixels and holds no pixel data:
// its header, an empty IDAT and its end.
std::string png_header_only(unsigned width, unsigned height);
