/*
 * Writes the test pictures of four coloured quadrants: PNGs through libpng in several colour
 * types, CMYK JPEGs through libjpeg, and binary PPMs, each pixel coloured by the quadrant that
 * quadrant() finds for it. It also builds byte strings by hand: a JPEG with an Exif orientation
 * segment spliced in, and a PNG that has a header but no pixel data. The writers return false when
 * the file cannot be opened or closed; write_png also returns false when libpng reports an error.
 */
#include "fixtures.h"

#include <png.h>
#include <zlib.h>

#ifdef INLAYER_TEST_HAVE_LIBJPEG
#include <jpeglib.h>
#endif

#include <cstdio>
#include <vector>

namespace {

// The quadrant of pixel (x, y): 0 top left, 1 top right, 2 bottom left, 3 bottom right.
int quadrant(const Quadrants& q, int x, int y) {
  // The split falls at half the width and half the height. For 160 x 80, pixel (79, 39) is
  // quadrant 0 and (80, 40) is quadrant 3.
  return (y >= q.height / 2 ? 2 : 0) + (x >= q.width / 2 ? 1 : 0);
}

// Appends the low `bytes` bytes of `value`, most significant first, and drops any higher bits. For
// example, 0x0112 written with 2 bytes gives 0x01 then 0x12.
void put_big_endian(std::string& s, unsigned long value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool write_png(const std::string& path, PngKind kind, const Quadrants& q,
               const std::array<int, 4>& alphas) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on an error, so the write struct is destroyed and the file closed
  // before returning false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  int type = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  int channels = 3;
  switch (kind) {
    // The palette kind stores one 2-bit index per quadrant, so four pixels share each byte.
    case PngKind::palette: type = PNG_COLOR_TYPE_PALETTE, depth = 2, channels = 1; break;
    case PngKind::grey: type = PNG_COLOR_TYPE_GRAY, channels = 1; break;
    case PngKind::grey_alpha: type = PNG_COLOR_TYPE_GRAY_ALPHA, channels = 2; break;
    case PngKind::rgba: type = PNG_COLOR_TYPE_RGB_ALPHA, channels = 4; break;
    case PngKind::rgb16: depth = 16; break;
    case PngKind::rgb:
    case PngKind::interlaced: break;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(q.width), static_cast<png_uint_32>(q.height),
               depth, type,
               kind == PngKind::interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (kind == PngKind::palette) {
    png_color palette[4];
    for (int i = 0; i < 4; ++i) {
      palette[i] = {static_cast<png_byte>(q.colours[i][0]), static_cast<png_byte>(q.colours[i][1]),
                    static_cast<png_byte>(q.colours[i][2])};
    }
    png_set_PLTE(png, info, palette, 4);
  }
  png_write_info(png, info);
  // For Adam7, png_set_interlace_handling returns the pass count, and every pass writes every full
  // row while libpng picks that pass's pixels from it.
  const int passes = kind == PngKind::interlaced ? png_set_interlace_handling(png) : 1;
  const int sample_bytes = depth / 8;
  // The row is sized for two bytes per sample, which is enough for 16-bit depth.
  std::vector<png_byte> row(static_cast<std::size_t>(q.width * channels * 2 + 8));
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < q.height; ++y) {
      // The row is cleared for each row because the palette case ORs its index bits into it.
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < q.width; ++x) {
        const int k = quadrant(q, x, y);
        const Rgb& c = q.colours[k];
        if (kind == PngKind::palette) {
          // Indices fill each byte from the high end: x % 4 == 0 takes bits 6–7, and x % 4 == 3
          // takes bits 0–1.
          row[static_cast<std::size_t>(x / 4)] |= static_cast<png_byte>(k << (6 - 2 * (x % 4)));
          continue;
        }
        int samples[4] = {c[0], c[1], c[2], alphas[k]};
        // For grey kinds the level is the red value and the alpha becomes the second sample; plain
        // grey writes only the first sample.
        if (channels <= 2) samples[1] = alphas[k];  // grey, alpha
        for (int s = 0; s < channels; ++s) {
          // At 16 bits both bytes get the same 8-bit value, so 200 is stored as 0xC8C8 and 255 as
          // 0xFFFF.
          for (int b = 0; b < sample_bytes; ++b) {
            row[static_cast<std::size_t>((x * channels + s) * sample_bytes + b)] =
                static_cast<png_byte>(samples[s]);
          }
        }
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

#ifdef INLAYER_TEST_HAVE_LIBJPEG
bool write_cmyk_jpeg(const std::string& path, const Quadrants& q, bool adobe) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(q.width);
  cinfo.image_height = static_cast<JDIMENSION>(q.height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  // Red (255,0,0) has ink (0,255,255,0); with the Adobe marker it is stored inverted as
  // (255,0,0,255).
  cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(q.width) * 4);
  for (int y = 0; y < q.height; ++y) {
    for (int x = 0; x < q.width; ++x) {
      const Rgb& c = q.colours[quadrant(q, x, y)];
      // Ink: the complement of each primary, no black.
      const int ink[4] = {255 - c[0], 255 - c[1], 255 - c[2], 0};
      for (int s = 0; s < 4; ++s) {
        row[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(s)] =
            static_cast<JSAMPLE>(adobe ? 255 - ink[s] : ink[s]);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}
#endif

bool write_ppm(const std::string& path, const Quadrants& q) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", q.width, q.height);
  for (int y = 0; y < q.height; ++y) {
    for (int x = 0; x < q.width; ++x) {
      const Rgb& c = q.colours[quadrant(q, x, y)];
      for (int s = 0; s < 3; ++s) std::fputc(c[s], f);
    }
  }
  return std::fclose(f) == 0;
}

// Builds a big-endian TIFF: "MM", 42, and a first directory at offset 8. That directory has one
// SHORT entry for tag 0x0112 whose value sits in the first two bytes of its four-byte field,
// followed by a next-directory offset of 0.
std::string with_exif_orientation(const std::string& jpeg, int orientation) {
  std::string tiff("MM\0*", 4);
  put_big_endian(tiff, 8, 4);  // the first directory, behind this header
  put_big_endian(tiff, 1, 2);  // one entry
  put_big_endian(tiff, 0x0112, 2);
  put_big_endian(tiff, 3, 2);  // SHORT
  put_big_endian(tiff, 1, 4);
  put_big_endian(tiff, static_cast<unsigned long>(orientation), 2);
  put_big_endian(tiff, 0, 2);
  put_big_endian(tiff, 0, 4);  // no further directory
  std::string segment("\xFF\xE1", 2);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // The APP1 length counts its own two bytes and the payload, but not the marker.
  put_big_endian(segment, payload.size() + 2, 2);
  segment += payload;
  // The segment goes right after the two-byte start-of-image marker.
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string png_header_only(unsigned width, unsigned height) {
  std::string ihdr = "IHDR";
  put_big_endian(ihdr, width, 4);
  put_big_endian(ihdr, height, 4);
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string png = "\x89PNG\r\n\x1A\n";
  put_big_endian(png, 13, 4);
  png += ihdr;
  // The CRC covers the chunk type and data, not the length.
  put_big_endian(png, crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()),
                            static_cast<uInt>(ihdr.size())),
                 4);
  // An empty IDAT and the end: a reader stops at the first IDAT.
  for (const std::string chunk : {"IDAT", "IEND"}) {
    // Each of these chunks is a zero length, its type, and a CRC computed over the type alone.
    put_big_endian(png, 0, 4);
    png += chunk;
    put_big_endian(png, crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), 4), 4);
  }
  return png;
}
