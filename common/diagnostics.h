// Where a program's messages go: its name, and one-line reports written to
// standard error or, for tests, gathered in a string.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class Diagnostics {
 public:
  // Messages go to standard error.
  explicit Diagnostics(std::string program) : program_(std::move(program)) {}
  // Messages are appended to `sink`, which must outlive this object.
  Diagnostics(std::string program, std::string* sink) : program_(std::move(program)), sink_(sink) {}

  // The program name that begins most messages.
  const std::string& program() const { return program_; }

  // Writes "<program>: ", the pieces and a line feed as one line.
  void report(std::initializer_list<std::string_view> pieces);
  // Writes "<program>: ", the pieces and a line feed as one line that tells
  // what was done in the user's stead: it is not counted as a report.
  void note(std::initializer_list<std::string_view> pieces);
  // Writes the pieces and a line feed as one line, without the program name.
  void report_without_name(std::initializer_list<std::string_view> pieces);
  // Writes `text` as it stands: a help or usage text of several lines.
  void write(std::string_view text);

  // How many one-line reports were written: a program whose exit status
  // says whether anything went wrong counts them.
  int reports() const { return reports_; }

 private:
  std::string program_;
  std::string* sink_ = nullptr;
  int reports_ = 0;
};
