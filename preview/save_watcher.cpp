#include "save_watcher.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Events that end a save: the writer closed the file, an editor renamed
// its new copy over it, or its times were set.
constexpr std::uint32_t kSaved = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;
// Events that start one or take the file away until it comes back.
constexpr std::uint32_t kUnderWay = IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_FROM;

}  // namespace

SaveWatcher::SaveWatcher(const std::string& file) {
  const fs::path path(file);
  name_ = path.filename().string();
  folder_ = path.parent_path().empty() ? "." : path.parent_path().string();
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  if (inotify_add_watch(fd_, folder_.c_str(), kSaved | kUnderWay | IN_DELETE_SELF | IN_MOVE_SELF) <
      0) {
    error_ = std::strerror(errno);
    close(fd_);
    fd_ = -1;
  }
}

SaveWatcher::~SaveWatcher() {
  if (fd_ >= 0) close(fd_);
}

void SaveWatcher::read_events(Clock::time_point now) {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
        error_ = "its folder was moved or removed";
        continue;
      }
      if (event.len == 0 || name_ != name) continue;
      pending_ = true;
      checked_.reset();
      last_event_ = now;
      if ((event.mask & kSaved) != 0) complete_ = true;
      if ((event.mask & kUnderWay) != 0) complete_ = false;
    }
  }
}

std::optional<SaveWatcher::Clock::time_point> SaveWatcher::due() const {
  if (!pending_) return std::nullopt;
  const Clock::time_point quiet = last_event_ + (complete_ ? kQuiet : kSettle);
  // The second look comes half a quiet time after the first.
  return checked_ ? quiet + kQuiet / 2 : quiet;
}

bool SaveWatcher::take_save(Clock::time_point now) {
  const std::optional<Clock::time_point> when = due();
  if (!when || now < *when) return false;
  const std::optional<Stamp> seen = stamp();
  if (!seen) {
    // Gone for now: an editor that removes the file before renaming its
    // new copy into place. Its return is an event of its own.
    pending_ = false;
    checked_.reset();
    return false;
  }
  if (!checked_ || !(*checked_ == *seen)) {
    checked_ = seen;
    last_event_ = now - (complete_ ? kQuiet : kSettle);
    return false;
  }
  pending_ = false;
  checked_.reset();
  return true;
}

std::optional<SaveWatcher::Stamp> SaveWatcher::stamp() const {
  struct stat st;
  if (stat((fs::path(folder_) / name_).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return Stamp{static_cast<long long>(st.st_size),
               static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}
