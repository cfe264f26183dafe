// The line reader: line feeds, carriage returns, 511-byte pieces, and the
// encoding of each line as a whole.
#include "line_reader.h"

#include <algorithm>

namespace {

// Read at a time: a whole number of the file's own blocks, and as much as
// the stream reads, so that it goes from the file straight to this block.
constexpr std::size_t kRead = 1 << 16;
// Room for a read behind the start of a line that is not yet complete.
constexpr std::size_t kBlock = kRead + LineBuffer::kSize;

const char* find(const char* p, char c, std::size_t count) {
  return static_cast<const char*>(std::memchr(p, c, count));
}

}  // namespace

void skip_byte_order_mark(InStream& in) {
  if (in.peek(kUtf8ByteOrderMark.size()) != kUtf8ByteOrderMark) return;
  char mark[kUtf8ByteOrderMark.size()];
  in.read_block(mark, sizeof mark);
}

LineReader::LineReader(InStream& in)
    : in_(in), block_(kBlock), begin_(block_.data()), end_(block_.data()) {}

void LineReader::move_unread_to_front() {
  char* const data = block_.data();
  const auto unread = static_cast<std::size_t>(end_ - begin_);
  std::memmove(data, begin_, unread);
  if (carriage_return_ != nullptr) carriage_return_ = data + (carriage_return_ - begin_);
  begin_ = data;
  end_ = data + unread;
}

void LineReader::read_more(std::size_t count) {
  char* const at = block_.data() + (end_ - block_.data());
  const std::size_t got = in_.read_block(at, count);
  if (got == 0) {
    at_end_ = true;
    return;
  }
  if (carriage_return_ == nullptr) carriage_return_ = find(end_, '\r', got);
  end_ += got;
}

// Called only while fewer than 511 bytes are unread, which leaves room for
// a whole read behind them.
void LineReader::refill() {
  move_unread_to_front();
  read_more(kRead);
}

void LineReader::judge_stretch() {
  if (!within_long_line_) {
    within_long_line_ = true;
    long_line_check_ = Utf8Check{};
  }
  // The block, filled from the next piece on, up to the line feed or as far
  // as it goes.
  move_unread_to_front();
  const char* lf = find(begin_, '\n', static_cast<std::size_t>(end_ - begin_));
  while (lf == nullptr && !at_end_ && end_ < block_.data() + kBlock) {
    const char* const before = end_;
    read_more(static_cast<std::size_t>(block_.data() + kBlock - end_));
    lf = find(before, '\n', static_cast<std::size_t>(end_ - before));
  }
  std::size_t text;  // the bytes of the line in the stretch
  if (lf != nullptr) {
    text = static_cast<std::size_t>(lf - begin_);
    stretch_left_ = text + 1;
    stretch_ends_line_ = true;
  } else if (at_end_) {
    text = stretch_left_ = static_cast<std::size_t>(end_ - begin_);
    stretch_ends_line_ = true;
  } else {
    // More of the line than the block holds: as many whole pieces as it
    // does. A sequence cut at the end of them may go on in the next stretch.
    text = stretch_left_ = static_cast<std::size_t>(end_ - begin_) / kMaxLine * kMaxLine;
    stretch_ends_line_ = false;
  }
  // Only the bytes kept as text count: in each piece, those before its
  // first carriage return.
  for (std::size_t at = 0; at < text; at += kMaxLine) {
    const std::string_view piece(begin_ + at, std::min(kMaxLine, text - at));
    long_line_check_.take(piece.substr(0, piece.find('\r')));
  }
  const bool utf8 = stretch_ends_line_ ? long_line_check_.complete() : !long_line_check_.broken();
  stretch_encoding_ = utf8 ? LineEncoding::utf8 : LineEncoding::windows1252;
}

bool LineReader::next_of_any_kind(InputLine& line) {
  std::size_t length;  // of the line's bytes, line end included
  bool whole_line;     // the bytes end the line: at a line feed or at the end of the input
  for (;;) {
    const auto unread = static_cast<std::size_t>(end_ - begin_);
    const std::size_t limit = std::min(unread, kMaxLine);
    if (const char* lf = find(begin_, '\n', limit); lf != nullptr) {
      length = static_cast<std::size_t>(lf - begin_) + 1;
      whole_line = true;
      break;
    }
    // No line feed among the first 511 bytes: they are a line of their own.
    if (limit == kMaxLine || (at_end_ && unread > 0)) {
      length = limit;
      whole_line = at_end_ && limit == unread;
      break;
    }
    if (at_end_) return false;
    refill();
  }
  if (whole_line && !within_long_line_) {
    // Judged here, on the bytes kept as its text: what follows a carriage
    // return is dropped, and does not count.
    const bool line_feed = begin_[length - 1] == '\n';
    const std::string_view written(begin_, line_feed ? length - 1 : length);
    line.encoding = judged(line_encoding(written.substr(0, written.find('\r'))));
  } else {
    if (stretch_left_ == 0) judge_stretch();  // moves the bytes in the block
    line.encoding = stretch_encoding_;
    stretch_left_ -= length;
    if (stretch_left_ == 0 && stretch_ends_line_) within_long_line_ = false;
  }

  const char* const text = begin_;
  begin_ += length;
  if (length > 0 && text[length - 1] == '\n') --length;
  // A carriage return ends the text; the line still runs to its line feed.
  if (carriage_return_ != nullptr && carriage_return_ < text + length) {
    length = static_cast<std::size_t>(carriage_return_ - text);
  }
  if (carriage_return_ != nullptr && carriage_return_ < begin_) {
    carriage_return_ = find(begin_, '\r', static_cast<std::size_t>(end_ - begin_));
  }
  line.text = std::string_view(text, length);
  return true;
}
