// Reading a description line by line.
#pragma once

#include <string_view>
#include <vector>

#include "command.h"
#include "stream.h"

class LineReader {
 public:
  explicit LineReader(InStream& in);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line, without its line end, into `line`, which stays
  // valid until the next call: at most 511 bytes, so that a longer line
  // comes back in pieces, each of them a line of its own. A carriage return
  // ends the text too; what follows it up to the line feed is dropped.
  // Returns false at the end of the input.
  bool next(std::string_view& line);

 private:
  // Moves the bytes not yet read to the front of the block and reads more
  // behind them; at the end of the input, notes that instead.
  void refill();

  InStream& in_;
  std::vector<char> block_;
  std::size_t begin_ = 0;  // the bytes not yet handed out: from begin_
  std::size_t end_ = 0;    // up to end_
  // The first carriage return among them, or null when there is none.
  const char* carriage_return_ = nullptr;
  bool at_end_ = false;
};
