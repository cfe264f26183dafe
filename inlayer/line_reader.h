// Reading a description line by line.
#pragma once

#include <cstring>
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
  bool next(std::string_view& line) {
    // Most lines: the line feed is among the bytes read, within 511 bytes,
    // and no carriage return comes before it.
    const auto unread = static_cast<std::size_t>(end_ - begin_);
    const auto* lf =
        static_cast<const char*>(std::memchr(begin_, '\n', unread < kMaxLine ? unread : kMaxLine));
    if (lf == nullptr || (carriage_return_ != nullptr && carriage_return_ < lf)) {
      return next_of_any_kind(line);
    }
    line = std::string_view(begin_, static_cast<std::size_t>(lf - begin_));
    begin_ = lf + 1;
    return true;
  }

 private:
  static constexpr std::size_t kMaxLine = LineBuffer::kSize - 1;

  // next() for every line: also one with a carriage return, one of 511
  // bytes without its line feed, one beyond the bytes read, the last one.
  bool next_of_any_kind(std::string_view& line);
  // Moves the bytes not yet read to the front of the block and reads more
  // behind them; at the end of the input, notes that instead.
  void refill();

  InStream& in_;
  std::vector<char> block_;
  const char* begin_;  // the bytes not yet handed out: from begin_
  const char* end_;    // up to end_
  // The first carriage return among them, or null when there is none.
  const char* carriage_return_ = nullptr;
  bool at_end_ = false;
};
