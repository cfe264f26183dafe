// Running the preview command for the tests.
#include "preview_run.h"

#include <algorithm>
#include <filesystem>

RunResult preview_in(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {preview_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  // The preview gets empty standard input and runs in dir.
  return run_program(argv, "", dir.path(), 300);
}

RunResult preview_without_gs(const ScratchDir& dir, const std::vector<std::string>& args) {
  // PATH names a file in dir that is never created, so no program, Ghostscript included, can be
  // found by search.
  std::vector<std::string> argv = {"/usr/bin/env", "PATH=" + dir.file("no-programs-here"),
                                   preview_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, "", dir.path(), 120);
}

std::vector<std::string> files_in(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  // directory_iterator yields no fixed order; sorting lets tests compare the list exactly.
  std::sort(names.begin(), names.end());
  return names;
}
