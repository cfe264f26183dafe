// Where either program writes: standard output, or a file named with -o,
// and the -o handling that both programs share.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics.h"
#include "stream.h"

struct Output {
  Output(std::FILE* f, bool named, std::string n)
      : file(f), owned(named), name(std::move(n)), stream(f) {}
  std::FILE* file;
  bool owned;        // a named file, closed when done; standard output is only flushed
  std::string name;  // as messages show it
  OutStream stream;
};

// True when `name` is the regular file that `out` writes to, under this
// name or another. Reading such a file while writing it would chase its own
// growing end for ever.
bool writes_into(const Output& out, const char* name);

// Flushes the output and closes a named file. A write that failed, here or
// earlier, is reported as "<program>: Error writing <name>"; returns false
// then.
bool close_output(Output& out, Diagnostics& diagnostics);

// The file name that the -o option at argv[i] gives: the rest of the
// argument after "-o" when there is one, else the next argument, which is
// then consumed (`i` moves on to it). Null when neither is there.
const char* output_option_name(int argc, char** argv, int& i);

// The output of a run: standard output until an -o option names a file,
// then that file, for everything behind it up to the next -o or the end.
class RunOutput {
 public:
  explicit RunOutput(Diagnostics& diagnostics);
  ~RunOutput() { finish(); }
  RunOutput(const RunOutput&) = delete;
  RunOutput& operator=(const RunOutput&) = delete;

  // The stream of the output in use; only while one is (see finish).
  OutStream& stream() { return current_->stream; }
  bool writes_into(const char* name) const;

  // Finishes the output in use, then creates (or empties) the file `name`
  // and makes it the output. Finishing first means that naming the same
  // file again starts it afresh behind everything already written. When
  // the file cannot be opened, reports "<program>: Can't open output file
  // <name><ending>" ("(null)" for a missing name) and returns false; no
  // output is in use then.
  bool open(const char* name, std::string_view ending);

  // Flushes standard output, or closes the file; a failed write is
  // reported and remembered. Afterwards no output is in use.
  void finish();

  // True once a write to any output of the run has failed.
  bool write_failed() const { return write_failed_; }

 private:
  Diagnostics& diagnostics_;
  std::optional<Output> current_;
  bool write_failed_ = false;
};
