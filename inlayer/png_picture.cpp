// Decoding PNG through libpng, compressing through zlib.
#include "png_picture.h"

#include "picture_formats.h"

#ifdef INLAYER_HAVE_PNG

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// What libpng's callbacks share with the reader: the input, and the text
// of the first error it reports.
struct Reading {
  InStream* in;
  char error[200];
  bool too_large;  // the error is the pixel limit's, said as it stands
};

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  std::size_t got = 0;
  while (got < length) {
    const std::size_t n =
        reading->in->read_block(reinterpret_cast<char*>(data) + got, length - got);
    if (n == 0) png_error(png, "the file ends early");
    got += n;
  }
}

void on_error(png_structp png, png_const_charp message) {
  auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
  std::strncpy(reading->error, message, sizeof reading->error - 1);
  reading->error[sizeof reading->error - 1] = '\0';
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Compresses rows and hands the result to the sink as it comes; with no
// sink, does nothing.
class Deflater {
 public:
  explicit Deflater(DeflatedSink* sink) : sink_(sink) {
    std::memset(&z_, 0, sizeof z_);
    ok_ = sink_ == nullptr || deflateInit(&z_, kLevel) == Z_OK;
  }
  ~Deflater() {
    if (ok_ && sink_ != nullptr) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool add(const unsigned char* bytes, std::size_t size, bool last) {
    if (!ok_) return false;
    if (sink_ == nullptr) return true;
    z_.next_in = const_cast<unsigned char*>(bytes);
    z_.avail_in = static_cast<uInt>(size);
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    int status;
    do {
      z_.next_out = chunk_;
      z_.avail_out = sizeof chunk_;
      status = deflate(&z_, flush);
      if (status == Z_STREAM_ERROR) return false;
      if (z_.avail_out < sizeof chunk_) {
        sink_->deflated({reinterpret_cast<char*>(chunk_), sizeof chunk_ - z_.avail_out});
      }
    } while (z_.avail_out == 0 || (last && status != Z_STREAM_END));
    return true;
  }

 private:
  // Photographs compress hardly better at the higher levels, and far more
  // slowly (bench/picture_bench.sh).
  static constexpr int kLevel = 3;
  DeflatedSink* sink_;
  z_stream z_;
  unsigned char chunk_[1 << 15];
  bool ok_ = false;
};

// Lays a row of samples with alpha (`channels` each, the last alpha) over
// white, into `out` without alpha.
void over_white(const unsigned char* row, long width, int channels, unsigned char* out) {
  const int colours = channels - 1;
  for (long x = 0; x < width; ++x, row += channels) {
    const unsigned alpha = row[colours];
    for (int c = 0; c < colours; ++c) {
      *out++ = static_cast<unsigned char>((row[c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  }
}

// The part of the reading that libpng may leave by a long jump: it holds
// no object with a destructor. `rows` is sized here and owned by the
// caller. Returns false with the reading's error text set.
bool decode(png_structp png, png_infop info, PngPicture& picture,
            std::vector<unsigned char>& rows, std::vector<unsigned char>& shown, Deflater& deflater,
            Reading& reading) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);  // the header alone: nothing sized by the picture yet
  const long width = static_cast<long>(png_get_image_width(png, info));
  const long height = static_cast<long>(png_get_image_height(png, info));
  {
    const std::string limit = pixel_limit_error(width, height);
    if (!limit.empty()) {
      std::strncpy(reading.error, limit.c_str(), sizeof reading.error - 1);
      reading.too_large = true;
      return false;
    }
  }
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  const bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0;
  const int components = alpha ? channels - 1 : channels;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  const std::size_t shown_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
  picture.width = width;
  picture.height = height;
  picture.components = components;
  shown.resize(shown_bytes);

  // Interlaced rows come in several passes over the whole picture; others
  // one at a time.
  const bool whole = passes > 1;
  rows.resize(whole ? row_bytes * static_cast<std::size_t>(height) : row_bytes);
  for (int pass = 0; pass < passes; ++pass) {
    for (long y = 0; y < height; ++y) {
      unsigned char* row = rows.data() + (whole ? row_bytes * static_cast<std::size_t>(y) : 0);
      png_read_row(png, row, nullptr);
      if (whole && pass + 1 < passes) continue;
      const unsigned char* out = row;
      if (alpha) {
        over_white(row, width, channels, shown.data());
        out = shown.data();
      }
      if (!deflater.add(out, shown_bytes, y + 1 == height)) {
        std::strncpy(reading.error, "compression failed", sizeof reading.error - 1);
        return false;
      }
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool png_supported() { return true; }

PngPicture read_png_picture(InStream& in, DeflatedSink* sink) {
  PngPicture picture;
  Reading reading{&in, {}, false};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, on_error, on_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    picture.error = "out of memory";
    return picture;
  }
  png_set_read_fn(png, &reading, read_bytes);
  std::vector<unsigned char> rows;
  std::vector<unsigned char> shown;
  {
    auto deflater = std::make_unique<Deflater>(sink);
    if (!decode(png, info, picture, rows, shown, *deflater, reading)) {
      picture.error = reading.too_large
                          ? std::string(reading.error)
                          : std::string("a PNG that cannot be read (") + reading.error + ")";
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

#else

bool png_supported() { return false; }

PngPicture read_png_picture(InStream&, DeflatedSink*) {
  PngPicture picture;
  picture.error = "this inlayer was built without libpng and zlib, which PNG pictures need";
  return picture;
}

#endif
