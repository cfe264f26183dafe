// The line reader: line feeds, carriage returns and 511-byte pieces.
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

LineReader::LineReader(InStream& in)
    : in_(in), block_(kBlock), begin_(block_.data()), end_(block_.data()) {}

// Called only while fewer than 511 bytes are unread, which leaves room for
// a whole read behind them.
void LineReader::refill() {
  char* const data = block_.data();
  const auto unread = static_cast<std::size_t>(end_ - begin_);
  std::memmove(data, begin_, unread);
  if (carriage_return_ != nullptr) carriage_return_ = data + (carriage_return_ - begin_);
  begin_ = data;
  end_ = data + unread;
  const std::size_t got = in_.read_block(data + unread, kRead);
  if (got == 0) {
    at_end_ = true;
    return;
  }
  if (carriage_return_ == nullptr) carriage_return_ = find(end_, '\r', got);
  end_ += got;
}

bool LineReader::next_of_any_kind(std::string_view& line) {
  std::size_t length;  // of the line's bytes, line end included
  for (;;) {
    const auto unread = static_cast<std::size_t>(end_ - begin_);
    const std::size_t limit = std::min(unread, kMaxLine);
    if (const char* lf = find(begin_, '\n', limit); lf != nullptr) {
      length = static_cast<std::size_t>(lf - begin_) + 1;
      break;
    }
    // No line feed among the first 511 bytes: they are a line of their own.
    if (limit == kMaxLine || (at_end_ && unread > 0)) {
      length = limit;
      break;
    }
    if (at_end_) return false;
    refill();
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
  line = std::string_view(text, length);
  return true;
}
