// Finding the cover's picture and writing it beside the description.
#include "cover_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cover_art.h"
#include "text.h"

namespace fs = std::filesystem;

namespace {

// A picture found: its bytes, and the file it lies in when it is a file
// of its own.
struct Found {
  std::string bytes;
  std::string file;  // empty for a picture from the tags
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// True when `name` stands on a picture line as it is: the translator takes
// the rest of the line, leading white space dropped.
bool fits_a_line(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  if (name.size() > kMaxLineBytes - 20) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

constexpr std::string_view kPlaceable = "a JPEG, PNG or EPS picture";
constexpr std::string_view kMost = "50 MB";

// What a picture that a cover cannot hold is: "a GIF picture, not a JPEG,
// PNG or EPS picture", or "not a JPEG, PNG or EPS picture".
std::string what_it_is(std::string_view bytes) {
  std::string kind(unplaceable_kind(bytes));
  return (kind.empty() ? "" : kind + ", ") + "not " + std::string(kPlaceable);
}

// The first front cover of the files, else their first picture.
std::optional<Found> from_tags(const TrackList& tracks, std::size_t first, std::size_t end,
                               Diagnostics& diag, std::string& why_none) {
  std::vector<const Track*> files;
  for (std::size_t i = first; i < end; ++i) {
    const Track& t = tracks[i];
    if (t.file.empty() || t.art == Track::Art::none) continue;
    bool seen = false;
    for (const Track* f : files) seen = seen || f->file == t.file;
    if (!seen) files.push_back(&t);
  }
  // Files known to hold a front cover first, then those not yet looked
  // into, then those that hold another picture.
  std::stable_sort(files.begin(), files.end(), [](const Track* a, const Track* b) {
    auto rank = [](Track::Art art) {
      return art == Track::Art::front ? 0 : art == Track::Art::unknown ? 1 : 2;
    };
    return rank(a->art) < rank(b->art);
  });
  std::optional<EmbeddedPicture> other;
  std::string other_file;
  for (const Track* t : files) {
    EmbeddedPicture picture = embedded_picture(t->file);
    if (picture.art == Track::Art::none) continue;
    if (picture.art == Track::Art::other) {
      if (!other) {
        other = std::move(picture);
        other_file = t->file;
      }
      continue;
    }
    other = std::move(picture);
    other_file = t->file;
    break;
  }
  if (!other) return std::nullopt;
  if (other->size > kMostPictureBytes) {
    diag.report({shown_name(other_file), ": its picture is larger than ", kMost,
                 ", too large for a cover; left out"});
    return std::nullopt;
  }
  if (picture_kind(other->bytes) == PictureKind::other) {
    why_none = shown_name(other_file) + ": its picture is " + what_it_is(other->bytes) +
               "; the cover has none";
    return std::nullopt;
  }
  return Found{std::move(other->bytes), ""};
}

// The whole file at `path`, at most the most a picture may have; none when
// it cannot be read.
std::optional<std::string> read_picture_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  std::size_t n;
  while (bytes.size() <= kMostPictureBytes && (n = std::fread(block, 1, sizeof block, file)) > 0) {
    bytes.append(block, n);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

// A cover, folder or front picture beside the files.
std::optional<Found> beside(const TrackList& tracks, std::size_t first, std::size_t end,
                            Diagnostics& diag) {
  static constexpr std::string_view kNames[] = {"cover.jpg",  "cover.jpeg",  "cover.png",
                                                "folder.jpg", "folder.jpeg", "folder.png",
                                                "front.jpg",  "front.jpeg",  "front.png"};
  // The files' folders; then, for a disc's folder (CD1, Disc 2), the
  // album's folder above it.
  std::vector<fs::path> folders;
  auto add = [&](const fs::path& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  };
  for (std::size_t i = first; i < end; ++i) {
    if (!tracks[i].file.empty()) add(fs::path(tracks[i].file).parent_path());
  }
  for (std::size_t i = 0, count = folders.size(); i < count; ++i) {
    const std::string name = lower(folders[i].filename().string());
    const bool disc = name.rfind("cd", 0) == 0 || name.rfind("disc", 0) == 0 ||
                      name.rfind("disk", 0) == 0;
    if (disc) add(folders[i].parent_path());
  }
  for (const fs::path& folder : folders) {
    // Each name's file, matched without regard to case.
    std::vector<fs::path> named(std::size(kNames));
    std::error_code ec;
    const fs::path listed = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(listed, ec), stop; !ec && it != stop; it.increment(ec)) {
      const std::string name = lower(it->path().filename().string());
      for (std::size_t k = 0; k < std::size(kNames); ++k) {
        if (name == kNames[k] && named[k].empty()) named[k] = folder / it->path().filename();
      }
    }
    for (const fs::path& path : named) {
      if (path.empty()) continue;
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (static_cast<unsigned long long>(st.st_size) > kMostPictureBytes) {
        diag.report({shown_name(path.string()), ": larger than ", kMost,
                     ", too large for a cover picture; left out"});
        continue;
      }
      std::optional<std::string> bytes = read_picture_file(path.string());
      if (!bytes) {
        diag.report({shown_name(path.string()), ": cannot read it (", std::strerror(errno),
                     "); left out"});
        continue;
      }
      if (picture_kind(*bytes) == PictureKind::other) {
        diag.report({shown_name(path.string()), ": ", what_it_is(*bytes), "; left out"});
        continue;
      }
      return Found{std::move(*bytes), path.string()};
    }
  }
  return std::nullopt;
}

// True when the file at `path` holds exactly `bytes`.
bool holds(const std::string& path, const std::string& bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) != bytes.size()) {
    return false;
  }
  std::optional<std::string> there = read_picture_file(path);
  return there && *there == bytes;
}

// Writes `bytes` into `folder` as STEM.EXT, else STEM-2.EXT..., never over
// a file; a file that holds them already is taken. The name written, or
// none, reported.
std::optional<std::string> write_picture(const fs::path& folder, const std::string& stem,
                                         const std::string& bytes, Diagnostics& diag) {
  const std::string extension(picture_extension(picture_kind(bytes)));
  constexpr int kMostTries = 999;
  std::string name, path;
  for (int n = 1; n <= kMostTries; ++n) {
    name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    path = (folder / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) {
        if (holds(path, bytes)) return name;
        continue;
      }
      diag.report({"cannot write the picture ", shown_name(path), " (", std::strerror(errno),
                   "); the cover has none"});
      return std::nullopt;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (done == bytes.size() && closed) return name;
    ::unlink(path.c_str());
    diag.report({"cannot write the picture ", shown_name(path), " (", std::strerror(saved),
                 "); the cover has none"});
    return std::nullopt;
  }
  diag.report({"cannot write the picture ", shown_name((folder / (stem + extension)).string()),
               ": ", std::to_string(kMostTries), " files of its name are there; the cover has none"});
  return std::nullopt;
}

// An album's title as a file name: no slashes or control characters, not
// hidden, not too long; "cover" when nothing is left.
std::string file_stem(const std::string& album) {
  std::string stem = shortened(one_line(as_utf8(album)), 100);
  for (char& c : stem) {
    if (c == '/') c = '-';
  }
  stem.erase(0, std::min(stem.find_first_not_of(". "), stem.size()));
  return stem.empty() ? "cover" : stem;
}

}  // namespace

std::optional<std::string> cover_picture(const TrackList& tracks, std::size_t first,
                                         std::size_t end,
                                         const std::optional<std::string>& output,
                                         Diagnostics& diag) {
  std::string why_none;
  std::optional<Found> found = from_tags(tracks, first, end, diag, why_none);
  if (!found) found = beside(tracks, first, end, diag);
  if (!found) {
    if (!why_none.empty()) diag.report({why_none});
    return std::nullopt;
  }
  if (output) {
    fs::path out(*output);
    std::string stem = out.stem().string();
    if (!fits_a_line(stem) || stem == "." || stem == "..") stem = "cover";
    return write_picture(out.parent_path().empty() ? fs::path(".") : out.parent_path(), stem,
                         found->bytes, diag);
  }
  if (!found->file.empty() && fits_a_line(found->file)) return found->file;
  return write_picture(".", file_stem(tracks[first].album), found->bytes, diag);
}
