// Reading a description line by line.
#pragma once

#include <string_view>

#include "command.h"
#include "stream.h"

class LineReader {
 public:
  explicit LineReader(InStream& in) : in_(in) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line, without its line end, into `line`, which stays
  // valid until the next call: at most 511 bytes, so that a longer line
  // comes back in pieces, each of them a line of its own. A carriage return
  // ends the text too; what follows it up to the line feed is dropped.
  // Returns false at the end of the input.
  bool next(std::string_view& line);

 private:
  InStream& in_;
  // A line that runs across two of the stream's blocks is put together here.
  char joined_[LineBuffer::kSize];
};
