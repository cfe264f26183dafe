// The cleanup when a signal ends the preview. A signal handler can reach
// only what is at a fixed place, and may only call what is safe in it
// (open, unlink, rmdir, kill, the getdents64 system call, ...): hence the
// one object below, the program's only state outside its objects. Nothing
// else may be added to it; the structure tests allow this one symbol, in
// this one object file.
#include "signal_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kSlots = 4;

// The paths to remove, each valid while its `armed` is 1, and the
// programs being waited for (0 where none), which runs made at the same
// time take a slot each of. Written by the program's own flow while the
// slot is not armed, read by the handler.
struct SignalCleanupState {
  volatile sig_atomic_t armed[kSlots];
  char path[kSlots][PATH_MAX];
  std::atomic<pid_t> child[kSlots];
};
static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the children");

SignalCleanupState signal_cleanup_state;

// A folder's entries as the getdents64 system call writes them.
struct DirectoryEntry {
  unsigned long long inode;
  long long offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Removes the files in the folder `path`, then the folder (tried a few
// times: a program that was ending may still have made a file in it).
void remove_folder(const char* path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    alignas(8) char entries[4096];
    long got;
    while ((got = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0) {
      for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const DirectoryEntry*>(entries + at);
        at += entry->length;
        const char* name = entries + (at - entry->length) + offsetof(DirectoryEntry, name);
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
          ::unlinkat(folder, name, 0);
        }
      }
    }
    ::close(folder);
    if (::rmdir(path) == 0 || errno == ENOENT) return;
  }
}

extern "C" void clean_up_and_end(int signal_number) {
  const int saved_errno = errno;
  for (const std::atomic<pid_t>& slot : signal_cleanup_state.child) {
    const pid_t child = slot.load();
    if (child > 0) ::kill(child, signal_number);
  }
  for (int i = 0; i < kSlots; ++i) {
    if (signal_cleanup_state.armed[i] == 0) continue;
    const char* path = signal_cleanup_state.path[i];
    if (::unlink(path) != 0 && (errno == EISDIR || errno == EPERM)) remove_folder(path);
  }
  // Then ended by the signal, as without this handler: the parent sees it.
  errno = saved_errno;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void install_signal_cleanup() {
  struct sigaction action {};
  action.sa_handler = clean_up_and_end;
  sigemptyset(&action.sa_mask);
  // One cleanup at a time: the other signals wait until it has ended.
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, s);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    // A signal ignored by whoever started the program stays ignored.
    if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
  ::signal(SIGPIPE, SIG_IGN);
}

RemovedOnSignal::RemovedOnSignal(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    if (signal_cleanup_state.armed[i] != 0) continue;
    std::memcpy(signal_cleanup_state.path[i], path.c_str(), path.size() + 1);
    signal_cleanup_state.armed[i] = 1;
    slot_ = i;
    return;
  }
}

RemovedOnSignal::~RemovedOnSignal() {
  if (slot_ >= 0) signal_cleanup_state.armed[slot_] = 0;
}

EndedOnSignal::EndedOnSignal(pid_t child) {
  for (int i = 0; i < kSlots; ++i) {
    pid_t free_slot = 0;
    if (signal_cleanup_state.child[i].compare_exchange_strong(free_slot, child)) {
      slot_ = i;
      return;
    }
  }
}

EndedOnSignal::~EndedOnSignal() {
  if (slot_ >= 0) signal_cleanup_state.child[slot_].store(0);
}
