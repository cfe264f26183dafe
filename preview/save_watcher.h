// Following a file through its saves, and the files it names beside it.
// The folder that holds each file is watched, not the file itself, so that
// an editor that writes a new file and renames it over the old one is
// followed like one that writes in place, and no watch is lost when the
// old file goes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class SaveWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  // How long the file must stay untouched after a save before it is taken
  // as whole.
  static constexpr std::chrono::milliseconds kQuiet{100};
  // A file that is written to but never closed (a writer that keeps it
  // open) is taken after this long without a change.
  static constexpr std::chrono::milliseconds kSettle{2000};

  // Watches the folder of `file`; error() says why when it cannot.
  explicit SaveWatcher(const std::string& file);
  ~SaveWatcher();
  SaveWatcher(const SaveWatcher&) = delete;
  SaveWatcher& operator=(const SaveWatcher&) = delete;

  // Follows `files` too (the pictures a description names), in place of
  // those of the last call: a save of any of them is a save. Their
  // folders are watched as far as they can be; a file in a folder that is
  // missing or cannot be watched is left out until the next call, without
  // a message (the file cannot be read either, and the render says so).
  void follow_also(const std::vector<std::string>& files);

  // Empty while the watch on the first file's folder holds; else what went
  // wrong, in a few words.
  const std::string& error() const { return error_; }
  // The descriptor that becomes readable when something happens in a
  // folder watched; -1 when nothing is watched.
  int descriptor() const { return fd_; }

  // Reads the events waiting on descriptor() without blocking.
  void read_events(Clock::time_point now);

  // When to call take_save next; nothing while no save is under way.
  std::optional<Clock::time_point> due() const;

  // True once a save of one of the files has finished: the writer closed
  // the file or moved it into place, nothing has touched it for kQuiet
  // since, and its size and time of change read the same at its last event
  // and now. Calls before due() return false.
  bool take_save(Clock::time_point now);

 private:
  struct Stamp {
    long long size = -1;
    long long changed_ns = -1;
    bool operator==(const Stamp& o) const { return size == o.size && changed_ns == o.changed_ns; }
  };
  // One file followed, and where its save stands.
  struct Followed {
    std::string folder;
    std::string name;  // the file's name in its folder
    int watch = -1;    // the watch on its folder
    bool pending = false;   // something happened to the file since the last save taken
    bool complete = false;  // and the last thing was a close after writing, or a move into place
    Clock::time_point last_event{};
    std::optional<Stamp> checked;  // the stamp read at its last event, or at the last look

    std::optional<Clock::time_point> due() const;
    std::optional<Stamp> stamp() const;
    // As take_save, for this file alone.
    bool take_save(Clock::time_point now);
  };
  static Followed followed(const std::string& file);
  int watch_folder(const std::string& folder) const;

  std::vector<Followed> files_;  // the first file, then those it names
  std::string error_;
  int fd_ = -1;
};
