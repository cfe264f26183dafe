// Finding and running the translator, the prepender and Ghostscript.
#include "programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "signal_cleanup.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool is_executable_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A pipe whose two ends are closed when it goes out of scope, unless handed on.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  // Both ends close themselves in a started program, but for the one that
  // is made its standard stream there.
  bool open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  void close_read() {
    if (read_end >= 0) ::close(read_end);
    read_end = -1;
  }
  void close_write() {
    if (write_end >= 0) ::close(write_end);
    write_end = -1;
  }
  ~Pipe() {
    close_read();
    close_write();
  }
};

// Reads both pipes until the child has closed them, so that neither fills
// up while the child waits for the other to be read.
void drain(Pipe& out, Pipe& err, ProgramRun& run) {
  std::array<char, 1 << 15> block;
  std::array<pollfd, 2> watched = {pollfd{out.read_end, POLLIN, 0},
                                   pollfd{err.read_end, POLLIN, 0}};
  std::array<std::string*, 2> sinks = {&run.out, &run.err};
  int open_ends = 2;
  while (open_ends > 0) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      ssize_t got = ::read(watched[i].fd, block.data(), block.size());
      if (got > 0) {
        sinks[i]->append(block.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        watched[i].fd = -1;  // poll skips it from now on
        --open_ends;
      }
    }
  }
}

}  // namespace

std::string own_folder(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0 != nullptr && std::string_view(argv0).find('/') != std::string_view::npos) {
    self = fs::absolute(argv0, ec);
  }
  if (ec || self.empty()) return "";
  return self.parent_path().string();
}

std::string program_in(const std::string& folder, std::string_view name) {
  if (folder.empty()) return "";
  fs::path candidate = fs::path(folder) / name;
  return is_executable_file(candidate) ? candidate.string() : "";
}

std::string program_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string_view rest = path;
  for (;;) {
    std::size_t colon = rest.find(':');
    // An empty entry is the current folder, as the shell has it.
    std::string folder(rest.substr(0, colon));
    std::string found = program_in(folder.empty() ? "." : folder, name);
    if (!found.empty()) return found;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

ProgramRun run_program(const std::vector<std::string>& argv, const std::string& folder,
                       const ProgramFiles& files) {
  ProgramRun run;
  Pipe out, err;
  if (argv.empty() || !out.open() || !err.open()) return run;
  // The program's path still holds in its own folder.
  std::error_code ec;
  const std::string program = fs::absolute(argv[0], ec).string();
  if (ec) return run;

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return run;
  // Opened before the change of folder, so relative to this one's.
  const char* input = files.input.empty() ? "/dev/null" : files.input.c_str();
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  if (files.output.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, files.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  // The program starts with SIGPIPE, which this program ignores, at its
  // default, and with no signal blocked, whatever this program holds back
  // for itself (the live preview takes its signals on a descriptor).
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return run;

  const EndedOnSignal ended_with_this_program(pid);
  run.started = true;
  out.close_write();
  err.close_write();
  drain(out, err, run);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) return run;
  }
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return run;
}
