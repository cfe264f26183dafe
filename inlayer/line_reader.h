// Reading a description line by line.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "command.h"
#include "stream.h"
#include "text_encoding.h"

// A line as the reader hands it out.
struct InputLine {
  std::string_view text;  // without its line end: at most 511 bytes
  // How the line, as it was written, reads (line_encoding). A whole line
  // whose text is all of it is left unjudged; every piece of a line longer
  // than 511 bytes gets the encoding of the whole line.
  LineEncoding encoding = LineEncoding::unjudged;
};

// Reads past a UTF-8 byte order mark at the start of `in`, if there is
// one: an editor may write it ahead of a description, and it is no text.
void skip_byte_order_mark(InStream& in);

class LineReader {
 public:
  explicit LineReader(InStream& in);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line, without its line end, into `line`, whose text
  // stays valid until the next call: at most 511 bytes, so that a longer
  // line comes back in pieces, each of them a line of its own. A carriage
  // return ends the text too; what follows it up to the line feed is
  // dropped. Returns false at the end of the input.
  bool next(InputLine& line) {
    // Most lines: the line feed is among the bytes read, within 511 bytes,
    // no carriage return comes before it, and the line is not the last
    // piece of a longer one.
    const auto unread = static_cast<std::size_t>(end_ - begin_);
    const auto* lf =
        static_cast<const char*>(std::memchr(begin_, '\n', unread < kMaxLine ? unread : kMaxLine));
    if (lf == nullptr || (carriage_return_ != nullptr && carriage_return_ < lf) ||
        within_long_line_) {
      return next_of_any_kind(line);
    }
    line.text = std::string_view(begin_, static_cast<std::size_t>(lf - begin_));
    line.encoding = LineEncoding::unjudged;
    begin_ = lf + 1;
    return true;
  }

  // True when the line that next() handed out last was cut at 511 bytes
  // and the same line of the input goes on in the next one.
  bool continues_line() const { return within_long_line_; }

 private:
  static constexpr std::size_t kMaxLine = LineBuffer::kSize - 1;

  // next() for every line: also one with a carriage return, one of 511
  // bytes without its line feed, one beyond the bytes read, the last one.
  bool next_of_any_kind(InputLine& line);
  // Moves the bytes not yet read to the front of the block.
  void move_unread_to_front();
  // Reads up to `count` more bytes behind those in the block, which has
  // room for them; at the end of the input, notes that instead.
  void read_more(std::size_t count);
  // Moves the bytes not yet read to the front of the block and reads more
  // behind them; at the end of the input, notes that instead.
  void refill();
  // Judges the encoding of the line longer than 511 bytes that begins, or
  // goes on, at the next piece: from the rest of it, as far as the block
  // holds it, each piece by the bytes it keeps before a carriage return.
  void judge_stretch();

  InStream& in_;
  std::vector<char> block_;
  const char* begin_;  // the bytes not yet handed out: from begin_
  const char* end_;    // up to end_
  // The first carriage return among them, or null when there is none.
  const char* carriage_return_ = nullptr;
  bool at_end_ = false;

  // A line longer than 511 bytes is judged ahead of its first piece, as far
  // as the block holds it: a stretch of its bytes up to its line feed, or,
  // beyond what the block holds, a whole number of its pieces; then the
  // next stretch, carrying on the check of the bytes before it.
  bool within_long_line_ = false;   // from its first piece to its last
  std::size_t stretch_left_ = 0;    // bytes of the stretch not yet handed out
  bool stretch_ends_line_ = false;  // the stretch runs to the end of the line
  LineEncoding stretch_encoding_ = LineEncoding::utf8;
  Utf8Check long_line_check_;
};
