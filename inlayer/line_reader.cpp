// The line reader: line feeds, carriage returns and 511-byte pieces.
#include "line_reader.h"

#include <algorithm>
#include <cstring>

#include "byte_scan.h"

namespace {

constexpr std::size_t kMaxLine = LineBuffer::kSize - 1;

// The position of the first line feed or carriage return among the first
// `limit` bytes of `ahead`, or `limit` when there is none. Words of eight
// bytes may be read past `limit`, never past `ahead`.
std::size_t find_text_end(std::string_view ahead, std::size_t limit) {
  using namespace byte_scan;
  const char* p = ahead.data();
  std::size_t at = 0;
  for (; at + 8 <= ahead.size() && at < limit; at += 8) {
    const std::uint64_t w = load(p + at);
    if (const std::uint64_t m = marks(w, '\n') | marks(w, '\r'); m != 0) {
      return std::min<std::size_t>(at + first_mark(m), limit);
    }
  }
  for (; at < limit; ++at) {
    if (p[at] == '\n' || p[at] == '\r') return at;
  }
  return limit;
}

// The count of bytes that the line at the start of `ahead` takes, line end
// included, when `ahead` decides it: it holds the line's line feed or 511
// bytes of the line. Sets `text` to the line's text. Returns 0 when the
// line runs on past `ahead`.
std::size_t take_line(std::string_view ahead, std::string_view& text) {
  const std::size_t limit = std::min(ahead.size(), kMaxLine);
  const std::size_t end = find_text_end(ahead, limit);
  text = ahead.substr(0, end);
  if (end < limit) {
    if (ahead[end] == '\n') return end + 1;
    // A carriage return: the line still runs to its line feed.
    const char* after = ahead.data() + end + 1;
    if (const void* lf = std::memchr(after, '\n', limit - end - 1); lf != nullptr) {
      return static_cast<std::size_t>(static_cast<const char*>(lf) - ahead.data()) + 1;
    }
  }
  // No line feed among the first 511 bytes: they are a line of their own.
  return limit == kMaxLine ? kMaxLine : 0;
}

}  // namespace

bool LineReader::next(std::string_view& line) {
  if (std::size_t taken = take_line(in_.buffered(), line); taken > 0) {
    in_.skip(taken);
    return true;
  }
  // The line reaches beyond the bytes read ahead, or the input is at its
  // end: it is put together across the stream's blocks.
  std::size_t length = in_.read_line(joined_, kMaxLine);
  if (length == 0) return false;
  // A line feed can only be the last byte read.
  if (joined_[length - 1] == '\n') --length;
  const void* cr = std::memchr(joined_, '\r', length);
  if (cr != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(cr) - joined_);
  line = std::string_view(joined_, length);
  return true;
}
