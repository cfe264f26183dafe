// Telling picture files apart and reading their headers.
#include "picture_formats.h"

#include <cstdlib>
#include <cstring>

namespace {

// The four signatures are compared with the first bytes of a file by picture_format. The EPS one
// is also the required start of an EPS's PostScript in read_eps, and the DOS EPS one marks a
// binary header whose PostScript lies at an offset inside the file.
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
constexpr std::string_view kEpsStart = "%!PS-Adobe-";
constexpr std::string_view kDosEpsStart = "\xC5\xD0\xD3\xC6";

// The cast through unsigned char gives bytes at or above 0x80 as 128..255 rather than negative
// values, which would spoil the shifts in number.
unsigned byte_at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Reads exactly `count` bytes of `in` into `out`; false when it ends first.
bool read_exactly(InStream& in, std::size_t count, std::string& out) {
  // The string is sized first so that read_block fills its own storage. After a false return its
  // tail is unfilled and must not be used.
  out.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = in.read_block(out.data() + got, count - got);
    // A block of 0 bytes is taken as the end of the input. Partial blocks keep the loop going
    // until `count` bytes are in.
    if (n == 0) return false;
    got += n;
  }
  return true;
}

// A number of two or four bytes, most significant first or last.
unsigned long number(std::string_view s, std::size_t at, std::size_t size, bool big_endian) {
  unsigned long n = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // `k` sets the order. For example, bytes 01 02 with size 2 give 0x0102 big endian and 0x0201
    // little endian. There is no bounds check, so callers keep at + size within `s`.
    const std::size_t k = big_endian ? i : size - 1 - i;
    n = (n << 8) | byte_at(s, at + k);
  }
  return n;
}

// The Exif orientation in the payload of an APP1 segment; 1 where it has none.
int exif_orientation(std::string_view app1) {
  // The identifier includes two zero bytes, so its length is given explicitly; a plain literal
  // would end at the first zero.
  constexpr std::string_view kExif("Exif\0\0", 6);
  if (app1.substr(0, kExif.size()) != kExif) return 1;
  const std::string_view tiff = app1.substr(kExif.size());
  // Eight bytes hold the byte-order mark, its check value and the four-byte offset of the first
  // directory, which is read next.
  if (tiff.size() < 8) return 1;
  bool big;
  if (tiff.substr(0, 4) == std::string_view("MM\0*", 4)) {
    big = true;
  } else if (tiff.substr(0, 4) == std::string_view("II*\0", 4)) {
    big = false;
  } else {
    return 1;
  }
  const unsigned long ifd = number(tiff, 4, 4, big);
  // The offset is tested as size - ifd so that the test cannot overflow, and so that the two-byte
  // entry count lies inside the data.
  if (ifd > tiff.size() || tiff.size() - ifd < 2) return 1;
  const unsigned long entries = number(tiff, ifd, 2, big);
  for (unsigned long i = 0; i < entries; ++i) {
    // Each directory entry is 12 bytes: tag, type, count and value. A two-byte value sits at the
    // start of the value field, at + 8.
    const unsigned long at = ifd + 2 + 12 * i;
    // An entry count larger than the data stops at the end of the data instead of reading past it.
    if (at + 12 > tiff.size()) break;
    if (number(tiff, at, 2, big) != 0x0112) continue;
    if (number(tiff, at + 2, 2, big) != 3) return 1;  // not a SHORT
    const unsigned long value = number(tiff, at + 8, 2, big);
    // A value outside 1..8 falls back to 1, like a missing or mistyped entry.
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

// Why the process of a frame marker cannot be decoded; null when it can.
const char* unsupported_process(unsigned marker) {
  switch (marker) {
    case 0xC0:
    case 0xC1:
    case 0xC2: return nullptr;  // baseline, extended and progressive, Huffman coded
    case 0xC3: return "a lossless JPEG, which PostScript cannot decode";
    case 0xC5:
    case 0xC6:
    case 0xC7: return "a hierarchical JPEG, which PostScript cannot decode";
    default: return "an arithmetic-coded JPEG, which PostScript cannot decode";
  }
}

bool is_frame_marker(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
         marker != 0xCC;
}

JpegReading refused(std::string error) {
  JpegReading r;
  r.error = std::move(error);
  return r;
}

// The text of the first line of `s` from `at`, without its line end.
std::string_view line_at(std::string_view s, std::size_t at) {
  // With no line end after `at`, the rest of `s` is the line.
  const std::size_t end = s.find_first_of("\r\n", at);
  return s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// Reads four numbers from `text` into the reading's box.
bool read_box(std::string_view text, EpsReading& r) {
  // strtod needs a terminated string, hence the copy. It skips leading white space, so " 0 0 612
  // 792" gives 0, 0, 612, 792. Text after the fourth number is ignored.
  std::string copy(text);
  const char* p = copy.c_str();
  double* values[] = {&r.llx, &r.lly, &r.urx, &r.ury};
  for (double* v : values) {
    char* end = nullptr;
    *v = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
  }
  return true;
}

}  // namespace

PictureFormat picture_format(std::string_view first) {
  // A `first` shorter than a signature compares unequal, so a file too short for any signature is
  // unknown.
  if (first.substr(0, kJpegStart.size()) == kJpegStart) return PictureFormat::jpeg;
  if (first.substr(0, kPngSignature.size()) == kPngSignature) return PictureFormat::png;
  if (first.substr(0, kEpsStart.size()) == kEpsStart) return PictureFormat::eps;
  if (first.substr(0, kDosEpsStart.size()) == kDosEpsStart) return PictureFormat::dos_eps;
  return PictureFormat::unknown;
}

std::string pixel_limit_error(long width, long height) {
  if (width <= 0 || height <= 0) return "a picture without pixels";
  if (width > kMostPixelsASide || height > kMostPixelsASide ||
      width > kMostPixels / height) {
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the 50 megapixels (30000 a side) that a picture may have";
  }
  return {};
}

JpegReading read_jpeg_header(InStream& in) {
  std::string bytes;
  // The file must begin with exactly these two bytes; anything else is refused before any segment
  // is read.
  if (!read_exactly(in, 2, bytes) || bytes != "\xFF\xD8") return refused("not a JPEG");
  JpegReading r;
  bool adobe = false;
  bool framed = false;
  std::string segment;
  for (;;) {
    if (!read_exactly(in, 2, bytes)) return refused("a JPEG that ends before its picture data");
    if (byte_at(bytes, 0) != 0xFF) return refused("a corrupt JPEG (no marker where one belongs)");
    unsigned marker = byte_at(bytes, 1);
    // Any run of 0xFF fill bytes is skipped, and the byte after them is the marker.
    while (marker == 0xFF) {  // fill bytes
      if (!read_exactly(in, 1, bytes)) return refused("a JPEG that ends before its picture data");
      marker = byte_at(bytes, 0);
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0x00) {
      return refused("a corrupt JPEG (no picture data before its end)");
    }
    if (!read_exactly(in, 2, bytes)) return refused("a JPEG that ends before its picture data");
    // The length counts its own two bytes, so a length of 17 leaves 15 bytes of payload, and a
    // length under 2 cannot be valid.
    const unsigned long length = number(bytes, 0, 2, true);
    if (length < 2) return refused("a corrupt JPEG (a marker segment that is too short)");
    // The scan's payload is not read. The caller checks the file's end separately, through
    // jpeg_ends.
    if (marker == 0xDA) break;  // the first scan: the header is read
    if (!read_exactly(in, length - 2, segment)) {
      return refused("a JPEG that ends before its picture data");
    }
    if (is_frame_marker(marker)) {
      if (framed) return refused("a corrupt JPEG (two frame headers)");
      if (const char* why = unsupported_process(marker)) return refused(why);
      // The frame header payload holds precision (1 byte), height (2), width (2) and component
      // count (1).
      if (segment.size() < 6) return refused("a corrupt JPEG (a frame header that is too short)");
      if (byte_at(segment, 0) != 8) {
        return refused("a JPEG of " + std::to_string(byte_at(segment, 0)) +
                       "-bit samples; PostScript decodes 8-bit ones only");
      }
      r.header.height = static_cast<long>(number(segment, 1, 2, true));
      r.header.width = static_cast<long>(number(segment, 3, 2, true));
      r.header.components = static_cast<int>(byte_at(segment, 5));
      // A zero width is caught later, by pixel_limit_error.
      if (r.header.height == 0) return refused("a JPEG whose height is not in its header");
      if (r.header.components != 1 && r.header.components != 3 && r.header.components != 4) {
        return refused("a JPEG of " + std::to_string(r.header.components) +
                       " colour components; grey, RGB and CMYK ones can be placed");
      }
      framed = true;
    } else if (marker == 0xE1 && r.header.orientation == 1) {
      r.header.orientation = exif_orientation(segment);
    } else if (marker == 0xEE && segment.substr(0, 5) == "Adobe") {
      adobe = true;
    }
  }
  if (!framed) return refused("a corrupt JPEG (no frame header before its picture data)");
  // The Adobe segment matters only for four components; it selects the inverted decode array in
  // place_jpeg.
  r.header.inverted_cmyk = adobe && r.header.components == 4;
  if (std::string limit = pixel_limit_error(r.header.width, r.header.height); !limit.empty()) {
    return refused(std::move(limit));
  }
  return r;
}

bool jpeg_ends(std::string_view last) {
  // Some writers pad a file behind its end marker.
  return last.rfind("\xFF\xD9") != std::string_view::npos;
}

// The default case serves orientation 1 and any unknown value. Cases 5 to 8 swap the shown size,
// so orientation 6 at 4000 x 3000 shows as 3000 x 4000.
PictureMatrix orientation_matrix(int orientation, long w, long h) {
  switch (orientation) {
    case 2: return {{-1, 0, 0, -1, w, h}, w, h};  // mirrored left to right
    case 3: return {{-1, 0, 0, 1, w, 0}, w, h};   // turned half round
    case 4: return {{1, 0, 0, 1, 0, 0}, w, h};    // mirrored top to bottom
    case 5: return {{0, 1, -1, 0, w, 0}, h, w};   // mirrored across the diagonal
    case 6: return {{0, -1, -1, 0, w, h}, h, w};  // to be turned a quarter clockwise
    case 7: return {{0, -1, 1, 0, 0, h}, h, w};   // mirrored across the other diagonal
    case 8: return {{0, 1, 1, 0, 0, 0}, h, w};    // to be turned a quarter anticlockwise
    default: return {{1, 0, 0, -1, 0, h}, w, h};  // upright
  }
}

EpsReading read_eps(std::string_view file) {
  EpsReading r;
  std::string_view ps = file;
  if (file.substr(0, kDosEpsStart.size()) == kDosEpsStart) {
    if (file.size() < 12) {
      r.error = "a corrupt EPS (its binary header is cut short)";
      return r;
    }
    // The binary header gives the PostScript's offset and length as little-endian four-byte
    // numbers.
    const unsigned long begin = number(file, 4, 4, false);
    const unsigned long length = number(file, 8, 4, false);
    // The test is written so that begin + length cannot overflow.
    if (begin > file.size() || length > file.size() - begin) {
      r.error = "a corrupt EPS (its PostScript lies outside the file)";
      return r;
    }
    // For a plain EPS, begin stays 0 and the length is that of the whole file.
    r.begin = begin;
    ps = file.substr(begin, length);
  }
  r.length = ps.size();
  if (ps.substr(0, kEpsStart.size()) != kEpsStart) {
    r.error = "not an EPS (no %!PS-Adobe- line at the start of its PostScript)";
    return r;
  }
  constexpr std::string_view kBox = "%%BoundingBox:";
  // In the header comments, which end at the first line that is no
  // comment of the header; "(atend)" sends the reader to the trailer.
  std::string_view box;
  for (std::size_t at = 0; at < ps.size();) {
    const std::string_view line = line_at(ps, at);
    // Only lines starting "%%" or "%!" belong to the header comments; the first other line ends
    // the search.
    if (line.substr(0, 2) != "%%" && line.substr(0, 2) != "%!") break;
    if (line.substr(0, kBox.size()) == kBox) {
      box = line.substr(kBox.size());
      break;
    }
    if (line.substr(0, 13) == "%%EndComments") break;
    // The scan steps past the line and then past a CR, an LF or a CRLF.
    at += line.size();
    if (at < ps.size() && ps[at] == '\r') ++at;
    if (at < ps.size() && ps[at] == '\n') ++at;
  }
  if (box.find("(atend)") != std::string_view::npos) {
    box = {};
    // The search runs backward from the file's end, taking the last %%BoundingBox at a line start
    // that is not itself "(atend)".
    for (std::size_t at = ps.rfind(kBox); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : ps.rfind(kBox, at - 1)) {
      const bool line_start = at == 0 || ps[at - 1] == '\n' || ps[at - 1] == '\r';
      const std::string_view candidate = line_at(ps, at).substr(kBox.size());
      if (line_start && candidate.find("(atend)") == std::string_view::npos) {
        box = candidate;
        break;
      }
    }
  }
  if (box.empty() || !read_box(box, r)) {
    r.error = "an EPS without a %%BoundingBox";
    return r;
  }
  // The negated test also refuses NaN coordinates, which strtod can produce.
  if (!(r.urx > r.llx && r.ury > r.lly)) r.error = "an EPS whose %%BoundingBox is empty";
  return r;
}
