// What a preview leaves behind when a signal ends it: nothing. Its
// temporary folder and a half-copied output are removed, and the program it
// waits for is ended with it, before the signal ends the preview itself.
#pragma once

#include <sys/types.h>

#include <string>

// Sets up the cleanup for SIGINT, SIGTERM and SIGHUP, and ignores SIGPIPE:
// a reader of standard output that has gone away makes the writes fail,
// which the preview reports at its end, but the outputs are still made and
// the report written. Programs started later get SIGPIPE back as the
// default (see run_program).
void install_signal_cleanup();

// While one of these lives, a signal that ends the program first removes
// `path`: a file, or a folder with the files in it (not folders below
// it). There is room for a few at once; one that finds no room does
// nothing, and its path is then only removed as the program goes on.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(const std::string& path);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  int slot_ = -1;
};

// While one of these lives, a signal that ends the program first ends the
// process `child` with the same signal. There is room for a few at once,
// from any thread; one that finds no room does nothing.
class EndedOnSignal {
 public:
  explicit EndedOnSignal(pid_t child);
  ~EndedOnSignal();
  EndedOnSignal(const EndedOnSignal&) = delete;
  EndedOnSignal& operator=(const EndedOnSignal&) = delete;

 private:
  int slot_ = -1;
};
