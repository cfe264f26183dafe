// Naming the preview's outputs, guarding the input, and putting the
// outputs in place.
#include "outputs.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "render.h"

namespace fs = std::filesystem;

namespace {

// Any error, such as a path that does not exist, counts as not the same file.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Copies everything from `in` to `out`.
bool copy_all(int in, int out) {
  std::array<char, 1 << 16> block;
  for (;;) {
    const ssize_t got = ::read(in, block.data(), block.size());
    // A read interrupted by a signal is retried; zero means end of input and so success, and a
    // negative result means failure.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    // A write may take only part of the block, so it loops until all `got` bytes are out.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, block.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
  }
}

// The permissions of a file created now: readable and writable by all,
// less what the user's file creation mask takes away.
mode_t new_file_mode() {
  // The mask can only be read by setting it, so it is set and put straight back; a mask of 022
  // gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string PreviewFiles::picture(long page) const {
  return page == 1 ? base_ + ".png" : base_ + "-" + std::to_string(page) + ".png";
}

std::string PreviewFiles::overwritten_input(const std::string& input) const {
  for (const std::string& output : {postscript(), pdf(), picture(1)}) {
    if (same_file(output, input)) return output;
  }
  // A later page's picture: any BASE-N.png already there may be the input,
  // under that name or through a link to it.
  const fs::path base(base_);
  const std::string stem = base.filename().string() + "-";
  std::error_code ec;
  const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The name needs at least one character between the stem and the last four, so that
    // "BASE-3.png" gives the digits "3".
    if (name.size() <= stem.size() + 4 || name.compare(0, stem.size(), stem) != 0) continue;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - 4);
    // At most nine digits, so std::stol cannot overflow a long.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string output = picture(std::stol(digits));
    // Rebuilding the name rejects names the outputs never take, such as "BASE-03.png", a suffix
    // other than ".png", or "BASE-1.png", since page 1 is "BASE.png".
    if (fs::path(output).filename() == name && same_file(output, input)) return output;
  }
  return "";
}

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "inlayer-preview-XXXXXX").string();
  // On failure path_ stays empty, which is how callers can tell.
  if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
  removed_on_signal_.emplace(pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool place_file(const std::string& from, const std::string& to) {
  const fs::path folder = fs::path(to).parent_path();
  std::string temporary =
      ((folder.empty() ? fs::path(".") : folder) / ".inlayer-preview-XXXXXX").string();
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return false;
  const RemovedOnSignal removed_on_signal(temporary);
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = in >= 0 && copy_all(in, out);
  if (in >= 0) ::close(in);
  // Each step runs even after an earlier one failed, so `out` is always closed.
  ok = ::fchmod(out, new_file_mode()) == 0 && ok;
  ok = ::close(out) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), to.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

PlacedPictures place_pictures(const std::string& work, const PreviewFiles& files) {
  PlacedPictures placed;
  std::error_code ec;
  // The page count comes from the work folder: placing stops at the first page without a picture
  // there, or on any error.
  for (long page = 1; fs::exists(work + "/" + work_picture(page), ec); ++page) {
    const std::string target = files.picture(page);
    if (!place_file(work + "/" + work_picture(page), target)) {
      placed.failed = target;
      break;
    }
    placed.written.push_back(target);
  }
  return placed;
}
