// Helpers shared by the test programs: running the built programs as a user
// would, and scratch files.
#pragma once

#include <string>
#include <vector>

struct RunResult {
  int status = -1;         // exit status; -1 when the program did not exit normally
  bool timed_out = false;  // killed after the time bound
  std::string out;         // standard output
  std::string err;         // standard error
};

// Runs `argv` (argv[0] is the program path) with `input` on standard input,
// in `dir` when it is not empty; kills it after `seconds` when that is not 0.
RunResult run_program(const std::vector<std::string>& argv, const std::string& input = "",
                      const std::string& dir = "", double seconds = 0);

// A fresh directory that is removed with everything in it at the end of the
// test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes `content` to the file `name` in the directory; returns its path.
  std::string write(const std::string& name, const std::string& content) const;
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

// Paths of the built programs and of the source tree, set by the build.
std::string inlayer_path();
std::string inlaycat_path();
std::string preview_path();
std::string source_path(const std::string& relative);

// The path of a program installed in /usr/bin or /usr/local/bin, or empty.
std::string installed_tool(const std::string& name);

// Ghostscript, which runs the PostScript in the tests: its path, or empty
// when it is not installed.
std::string ghostscript_path();

// Runs Ghostscript with -dSAFER -dBATCH -dNOPAUSE -q, the null output device
// unless `args` names another, then `args` (options and files, in order);
// kills it after `seconds` when that is not 0.
RunResult run_ghostscript(const std::vector<std::string>& args, double seconds = 0);
