// Placing pictures: finding the file, reading its header, writing its call
// and its data.
#include "picture_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "picture_data.h"
#include "picture_formats.h"
#include "png_picture.h"
#include "postscript_text.h"

namespace {

// The most of an EPS file that is read: it is held whole.
constexpr long kMostEpsBytes = 64L << 20;

bool is_regular_file(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Closes the picture file however the handler ends.
class OpenFile {
 public:
  explicit OpenFile(std::FILE* file) : file_(file) {}
  ~OpenFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

// A number as the call writes it: a whole number without a point.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

class PicturePlacer {
 public:
  PicturePlacer(HandlerContext& context, const Command& command, CommandLine& line)
      : context_(context), command_(command), line_(line),
        name_(without_leading_white(line.data)) {}

  void place() {
    if (name_.empty()) return refuse("no picture file named");
    const std::string path = path_of(name_);
    if (path.find('\0') != std::string::npos) return refuse("no such file");
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(std::strerror(EISDIR));
    if (!is_regular_file(path.c_str())) return refuse("not a file (a picture must be one)");
    OpenFile file(std::fopen(path.c_str(), "rb"));
    if (file.get() == nullptr) return refuse(std::strerror(errno));
    char first[16];
    const std::size_t got = std::fread(first, 1, sizeof first, file.get());
    std::rewind(file.get());
    switch (picture_format({first, got})) {
      case PictureFormat::jpeg: return place_jpeg(file.get());
      case PictureFormat::png: return place_png(file.get());
      case PictureFormat::eps:
      case PictureFormat::dos_eps: return place_eps(file.get());
      case PictureFormat::unknown: break;
    }
    refuse("not a picture (a JPEG, PNG or EPS file)");
  }

 private:
  std::string path_of(std::string_view name) const {
    return picture_path(context_.place.folder, name);
  }

  void refuse(std::string_view why) {
    const std::string line_number = std::to_string(context_.place.line);
    const std::string_view description =
        context_.place.name.empty() ? std::string_view("-") : context_.place.name;
    context_.diagnostics.report(
        {description, ":", line_number, ": Can't place picture ", name_, ": ", why});
  }

  // The start of the call: the picture's shown size, its drawing and the
  // procedure of its place; then its name and the procedure that reads
  // its data.
  void write_call_line(std::string_view size_and_drawing, std::string_view reader) {
    OutStream& out = context_.out;
    out.write(size_and_drawing);
    out.write(" /");
    out.write(command_.procedures.for_variation(line_.variation));
    out.put(' ');
    const SourceLine source{line_.line.view(), line_.encoding};
    if (context_.literals == nullptr) {
      write_call(name_, reader, out, source);
    } else {
      write_call(name_, reader, out, source, *context_.literals);
    }
  }

  // A translation watched for the lines of its literals, whose output is
  // not kept: the picture's call is written, its data left out. Everything
  // that can be reported about the picture is found before its data.
  bool watched() const { return context_.literals != nullptr; }

  void place_jpeg(std::FILE* file) {
    JpegReading reading;
    {
      InStream in(file);
      reading = read_jpeg_header(in);
    }
    if (!reading.error.empty()) return refuse(reading.error);
    // A file cut short has no end marker.
    char last[256];
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    const long tail = size < static_cast<long>(sizeof last) ? size : static_cast<long>(sizeof last);
    if (size < 0 || std::fseek(file, size - tail, SEEK_SET) != 0 ||
        std::fread(last, 1, static_cast<std::size_t>(tail), file) != static_cast<std::size_t>(tail)) {
      return refuse(std::strerror(errno));
    }
    if (!jpeg_ends({last, static_cast<std::size_t>(tail)})) {
      return refuse("a JPEG that is cut short (no end marker)");
    }
    const JpegHeader& h = reading.header;
    const PictureMatrix m = orientation_matrix(h.orientation, h.width, h.height);
    std::string call = std::to_string(m.shown_width) + " " + std::to_string(m.shown_height) + " {" +
                       std::to_string(h.width) + " " + std::to_string(h.height) + " 8 ";
    switch (h.components) {
      case 1: call += "/DeviceGray [0 1]"; break;
      case 3: call += "/DeviceRGB [0 1 0 1 0 1]"; break;
      default:
        call += h.inverted_cmyk ? "/DeviceCMYK [1 0 1 0 1 0 1 0]" : "/DeviceCMYK [0 1 0 1 0 1 0 1]";
    }
    call += " [";
    for (std::size_t i = 0; i < m.matrix.size(); ++i) {
      if (i > 0) call += ' ';
      call += std::to_string(m.matrix[i]);
    }
    call += "] /DCTDecode PictureKit /ImagePicture get exec}";
    std::rewind(file);
    write_call_line(call, "InlineImage");
    if (watched()) return;
    // The file goes through in blocks, as it is.
    Ascii85Lines data(context_.out);
    std::vector<char> block(1 << 16);
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), file)) > 0;) {
      data.write({block.data(), n});
    }
    data.finish();
  }

  // Hands the compressed samples on as ASCII85 lines.
  class Ascii85Sink final : public DeflatedSink {
   public:
    explicit Ascii85Sink(Ascii85Lines& lines) : lines_(lines) {}
    void deflated(std::string_view bytes) override { lines_.write(bytes); }

   private:
    Ascii85Lines& lines_;
  };

  // A PNG is read twice: once to check all of it, so that a bad one
  // writes nothing, then again to write its samples as they are decoded,
  // which keeps memory to a few rows (the whole picture, interlaced).
  void place_png(std::FILE* file) {
    PngPicture picture;
    {
      InStream in(file);
      picture = read_png_picture(in);
    }
    if (!picture.error.empty()) return refuse(picture.error);
    std::rewind(file);
    const std::string w = std::to_string(picture.width);
    const std::string h = std::to_string(picture.height);
    const std::string call =
        w + " " + h + " {" + w + " " + h + " 8 " +
        (picture.components == 1 ? "/DeviceGray [0 1]" : "/DeviceRGB [0 1 0 1 0 1]") + " [1 0 0 -1 0 " +
        h + "] /FlateDecode PictureKit /ImagePicture get exec}";
    write_call_line(call, "InlineImage");
    if (watched()) return;
    Ascii85Lines data(context_.out);
    Ascii85Sink sink(data);
    InStream in(file);
    read_png_picture(in, &sink);
    data.finish();
  }

  void place_eps(std::FILE* file) {
    std::string content;
    std::vector<char> block(1 << 16);
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), file)) > 0;) {
      if (content.size() + n > static_cast<std::size_t>(kMostEpsBytes)) {
        return refuse("an EPS larger than 64 MB");
      }
      content.append(block.data(), n);
    }
    if (std::ferror(file)) return refuse(std::strerror(errno));
    const EpsReading eps = read_eps(content);
    if (!eps.error.empty()) return refuse(eps.error);
    const std::string call = number_text(eps.urx - eps.llx) + " " + number_text(eps.ury - eps.lly) +
                             " {" + number_text(eps.llx) + " " + number_text(eps.lly) +
                             " PictureKit /EpsPicture get exec}";
    write_call_line(call, "InlinePicture");
    if (watched()) return;
    Ascii85Lines data(context_.out);
    data.write(std::string_view(content).substr(eps.begin, eps.length));
    data.finish();
  }

  HandlerContext& context_;
  const Command& command_;
  CommandLine& line_;
  std::string_view name_;
};

}  // namespace

std::string picture_path(std::string_view folder, std::string_view name) {
  if (name.empty() || name.front() == '/' || folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::string folder_of_description(std::string_view name) {
  if (name.empty() || name == "-") return {};
  if (name.substr(0, 5) == "/dev/" || name.substr(0, 6) == "/proc/") return {};
  const std::string path(name);
  if (!is_regular_file(path.c_str())) return {};
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

void place_picture(HandlerContext& context, const Command& command, CommandLine& line) {
  PicturePlacer(context, command, line).place();
}
