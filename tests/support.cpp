// Running the built programs and Ghostscript for the tests, and scratch files.
#include "support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "inlayer-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ScratchDir::write(const std::string& name, const std::string& content) const {
  std::string p = file(name);
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) { return fs::exists(path); }

// The child's standard input, output and error go through files in this call's own scratch
// directory. Both outputs are read back before that directory is removed on return.
RunResult run_program(const std::vector<std::string>& argv, const std::string& input,
                      const std::string& dir, double seconds) {
  ScratchDir io;
  std::string in_path = io.write("stdin", input);
  std::string out_path = io.file("stdout");
  std::string err_path = io.file("stderr");

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Any failure in the child before the program starts (chdir, freopen or execv) ends it with
    // status 127.
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    if (!freopen(in_path.c_str(), "r", stdin) || !freopen(out_path.c_str(), "w", stdout) ||
        !freopen(err_path.c_str(), "w", stderr)) {
      _exit(127);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a path to the program.
    execv(args[0], args.data());
    _exit(127);
  }
  RunResult r;
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // With a time bound the parent polls without blocking and sleeps 5 ms between tries; with
    // `seconds` 0 it blocks in waitpid until the child ends.
    pid_t done = waitpid(pid, &wstatus, seconds > 0 ? WNOHANG : 0);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (seconds > 0 && std::chrono::steady_clock::now() > deadline) {
      // After SIGKILL the child is still waited for, so that it is reaped; the result then has
      // timed_out set and status -1.
      kill(pid, SIGKILL);
      while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
      }
      r.timed_out = true;
      break;
    }
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child that ended by a signal also gets status -1.
  r.status = !r.timed_out && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  return r;
}

std::string inlayer_path() { return INLAYER_BIN; }
std::string inlaycat_path() { return INLAYCAT_BIN; }
std::string preview_path() { return PREVIEW_BIN; }
std::string source_path(const std::string& relative) {
  return std::string(SOURCE_DIR) + "/" + relative;
}

std::string installed_tool(const std::string& name) {
  // /usr/bin is tried before /usr/local/bin, so a program in both is taken from /usr/bin.
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
    std::string path = dir + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::string ghostscript_path() { return installed_tool("gs"); }

RunResult run_ghostscript(const std::vector<std::string>& args, double seconds) {
  // When Ghostscript is not installed, argv[0] is empty, execv fails, and the result has status
  // 127.
  std::vector<std::string> argv = {ghostscript_path(), "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q"};
  bool device = false;
  // rfind with position 0 matches only at the start, so this tests whether the argument begins
  // with -sDEVICE=.
  for (const std::string& a : args) device = device || a.rfind("-sDEVICE=", 0) == 0;
  if (!device) argv.push_back("-sDEVICE=nullpage");
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, "", "", seconds);
}
