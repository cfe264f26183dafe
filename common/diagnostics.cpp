// Messages of both programs, each written whole with one call.
#include "diagnostics.h"

#include <cstdio>

void Diagnostics::report(std::initializer_list<std::string_view> pieces) {
  // The line is built in full first, so write receives one finished line.
  std::string line = program_;
  line.append(": ");
  for (std::string_view piece : pieces) line.append(piece);
  line.push_back('\n');
  ++reports_;
  write(line);
}

void Diagnostics::note(std::initializer_list<std::string_view> pieces) {
  std::string line = program_;
  line.append(": ");
  for (std::string_view piece : pieces) line.append(piece);
  line.push_back('\n');
  // Leaving reports_ alone is all that sets note apart from report, so it never counts toward an
  // exit status.
  write(line);
}

void Diagnostics::report_without_name(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (std::string_view piece : pieces) line.append(piece);
  line.push_back('\n');
  ++reports_;
  write(line);
}

void Diagnostics::write(std::string_view text) {
  // A short write to standard error goes unchecked; a report was already counted.
  if (sink_ != nullptr) {
    sink_->append(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}
