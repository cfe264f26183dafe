#include "save_watcher.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// Everything a watch on a folder asks for.
constexpr std::uint32_t kWatched = kSaved | kUnderWay | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

SaveWatcher::Followed SaveWatcher::followed(const std::string& file) {
  const fs::path path(file);
  Followed f;
  f.name = path.filename().string();
  f.folder = path.parent_path().empty() ? "." : path.parent_path().string();
  return f;
}

int SaveWatcher::watch_folder(const std::string& folder) const {
  // A folder watched already, under this name or another, gives the
  // watch it has.
  return inotify_add_watch(fd_, folder.c_str(), kWatched);
}

SaveWatcher::SaveWatcher(const std::string& file) {
  files_.push_back(followed(file));
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  files_[0].watch = watch_folder(files_[0].folder);
  if (files_[0].watch < 0) {
    error_ = std::strerror(errno);
    close(fd_);
    fd_ = -1;
  }
}

SaveWatcher::~SaveWatcher() {
  if (fd_ >= 0) close(fd_);
}

void SaveWatcher::follow_also(const std::vector<std::string>& files) {
  if (fd_ < 0) return;
  std::vector<Followed> kept{files_[0]};
  for (const std::string& file : files) {
    Followed f = followed(file);
    const auto same = [&f](const Followed& g) { return g.folder == f.folder && g.name == f.name; };
    if (f.name.empty() || std::any_of(kept.begin(), kept.end(), same)) continue;
    // A file followed already keeps where its save stands.
    const auto was = std::find_if(files_.begin(), files_.end(), same);
    if (was != files_.end() && was->watch >= 0) f = *was;
    if (f.watch < 0) f.watch = watch_folder(f.folder);
    if (f.watch >= 0) kept.push_back(std::move(f));
  }
  // Watches of folders that no file followed is in any longer are removed.
  for (const Followed& old : files_) {
    const auto in_use = [&old](const Followed& f) { return f.watch == old.watch; };
    if (old.watch >= 0 && std::none_of(kept.begin(), kept.end(), in_use)) {
      inotify_rm_watch(fd_, old.watch);
    }
  }
  files_ = std::move(kept);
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
        // The watch is gone (or going) with its folder; a removed watch
        // of a folder no longer followed is ignored too.
        for (Followed& f : files_) {
          if (f.watch != event.wd) continue;
          if (&f == &files_[0]) error_ = "its folder was moved or removed";
          f.watch = -1;
        }
        continue;
      }
      if (event.len == 0) continue;
      for (Followed& f : files_) {
        if (f.watch != event.wd || f.name != name) continue;
        f.pending = true;
        // The first of the two looks that must agree: the file as this
        // event left it.
        f.checked = f.stamp();
        f.last_event = now;
        if ((event.mask & kSaved) != 0) f.complete = true;
        if ((event.mask & kUnderWay) != 0) f.complete = false;
      }
    }
  }
}

std::optional<SaveWatcher::Clock::time_point> SaveWatcher::Followed::due() const {
  if (!pending) return std::nullopt;
  return last_event + (complete ? kQuiet : kSettle);
}

std::optional<SaveWatcher::Clock::time_point> SaveWatcher::due() const {
  std::optional<Clock::time_point> first;
  for (const Followed& f : files_) {
    const std::optional<Clock::time_point> when = f.due();
    if (when && (!first || *when < *first)) first = when;
  }
  return first;
}

bool SaveWatcher::take_save(Clock::time_point now) {
  bool saved = false;
  for (Followed& f : files_) saved = f.take_save(now) || saved;
  return saved;
}

bool SaveWatcher::Followed::take_save(Clock::time_point now) {
  const std::optional<Clock::time_point> when = due();
  if (!when || now < *when) return false;
  const std::optional<Stamp> seen = stamp();
  if (!seen) {
    // Gone for now: an editor that removes the file before renaming its
    // new copy into place. Its return is an event of its own.
    pending = false;
    checked.reset();
    return false;
  }
  if (!checked || !(*checked == *seen)) {
    // Changed without an event of its own (yet): looked at again half a
    // quiet time later.
    checked = seen;
    last_event = now - (complete ? kQuiet : kSettle) + kQuiet / 2;
    return false;
  }
  pending = false;
  checked.reset();
  return true;
}

std::optional<SaveWatcher::Stamp> SaveWatcher::Followed::stamp() const {
  struct stat st;
  if (stat((fs::path(folder) / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return Stamp{static_cast<long long>(st.st_size),
               static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}
