// An output of either program: standard output, or a file named with -o.
#pragma once

#include <cstdio>
#include <string>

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
// earlier, is reported on standard error with the program name `prog`;
// returns false then.
bool close_output(Output& out, const std::string& prog);
