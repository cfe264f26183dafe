// Finding the programs that a preview runs, and running one with its output
// and messages captured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folder that holds the running program, from the system's record of it
// or, failing that, from `argv0` when it names a path; empty when unknown.
std::string own_folder(const char* argv0);

// The path of the executable file `name` in `folder`, or empty.
std::string program_in(const std::string& folder, std::string_view name);

// The path of the executable file `name` in the first folder of PATH that
// holds one, or empty.
std::string program_on_path(std::string_view name);

struct ProgramRun {
  bool started = false;  // false when the program could not be started at all
  int status = -1;       // exit status; -1 when it was ended by a signal
  std::string out;       // what it wrote on standard output
  std::string err;       // what it wrote on standard error
};

// Files for a program's standard streams, given by path (absolute, or
// relative to this program's current folder), so that their names never
// stand among its arguments.
struct ProgramFiles {
  std::string input;   // read on standard input; empty: nothing to read
  std::string output;  // made or emptied for standard output; empty: captured
};

// Runs `argv` (argv[0] is the program's path) in the folder `folder`, with
// SIGPIPE at its default and its standard streams as `files` says, and
// waits for it. A signal that ends this program ends it too (see
// signal_cleanup.h).
ProgramRun run_program(const std::vector<std::string>& argv, const std::string& folder,
                       const ProgramFiles& files = {});
