// Messages on standard error, one line each, and the count of problems
// that decides the exit status.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

class Diagnostics {
 public:
  explicit Diagnostics(std::FILE* sink) : sink_(sink) {}

  // Reports a problem with the input: "inlayer-import: " and the pieces.
  void problem(std::initializer_list<std::string_view> pieces);
  int problems() const { return problems_; }

 private:
  std::FILE* sink_;
  int problems_ = 0;
};

// A file name as a message shows it: as UTF-8 (a name that is not is read
// as windows-1252), on one line, every control character shown as '?'.
std::string shown_name(std::string_view name);
