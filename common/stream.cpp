// Buffered byte streams: reading lines and blocks, gathering output.
#include "stream.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
constexpr std::size_t kReadBlock = 1 << 16;
}

InStream::InStream(std::FILE* file) : file_(file), block_(kReadBlock) {}

InStream::InStream(std::string_view text) : window_(text), at_end_(true) {}

bool InStream::refill() {
  if (at_end_ || file_ == nullptr) return false;
  std::size_t got = std::fread(block_.data(), 1, block_.size(), file_);
  if (got == 0) {
    at_end_ = true;
    failed_ = std::ferror(file_) != 0;
    return false;
  }
  window_ = std::string_view(block_.data(), got);
  return true;
}

std::size_t InStream::read_line(char* out, std::size_t max) {
  std::size_t count = 0;
  while (count < max) {
    if (window_.empty() && !refill()) break;
    std::size_t want = std::min(max - count, window_.size());
    const void* lf = std::memchr(window_.data(), '\n', want);
    std::size_t take = lf ? static_cast<const char*>(lf) - window_.data() + 1 : want;
    std::memcpy(out + count, window_.data(), take);
    count += take;
    window_.remove_prefix(take);
    if (lf) break;
  }
  return count;
}

std::size_t InStream::read_block(char* out, std::size_t max) {
  // A caller that asks for a whole block or more gets it straight from the
  // file, without a pass through the stream's own block.
  if (window_.empty() && max >= block_.size() && file_ != nullptr) {
    if (at_end_) return 0;
    std::size_t got = std::fread(out, 1, max, file_);
    if (got == 0) {
      at_end_ = true;
      failed_ = std::ferror(file_) != 0;
    }
    return got;
  }
  if (window_.empty() && !refill()) return 0;
  std::size_t take = std::min(max, window_.size());
  std::memcpy(out, window_.data(), take);
  window_.remove_prefix(take);
  return take;
}

std::string_view InStream::peek(std::size_t count) {
  if (window_.size() < count && !at_end_ && file_ != nullptr) {
    // The bytes still unread go to the front of the block, and more behind
    // them.
    const std::size_t kept = window_.size();
    if (kept > 0) std::memmove(block_.data(), window_.data(), kept);
    std::size_t got = kept;
    while (got < count && !at_end_) {
      const std::size_t n = std::fread(block_.data() + got, 1, block_.size() - got, file_);
      if (n == 0) {
        at_end_ = true;
        failed_ = std::ferror(file_) != 0;
      }
      got += n;
    }
    window_ = std::string_view(block_.data(), got);
  }
  return window_.substr(0, count);
}

OutStream::OutStream(std::FILE* file) : file_(file), block_(kBlock) {
  // The stream's own block is the only buffer: a second one in the file
  // would split every large write in two at its boundary.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

OutStream::OutStream(std::string* sink) : sink_(sink), block_(kBlock) {}

OutStream::~OutStream() { drain(); }

void OutStream::drain() {
  if (used_ == 0) return;
  if (sink_ != nullptr) {
    sink_->append(block_.data(), used_);
  } else if (!failed_ && std::fwrite(block_.data(), 1, used_, file_) != used_) {
    failed_ = true;  // nothing more goes to a file that refused a write
  }
  used_ = 0;
}

bool OutStream::flush() {
  drain();
  if (file_ != nullptr && !failed_ && std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

void OutStream::write_slow(std::string_view text) {
  // A whole block or more goes to the file directly, behind what was
  // gathered before it.
  if (text.size() >= kBlock && sink_ == nullptr) {
    drain();
    if (!failed_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    return;
  }
  while (!text.empty()) {
    if (used_ == kBlock) drain();
    std::size_t take = std::min(kBlock - used_, text.size());
    text.copy(block_.data() + used_, take);
    used_ += take;
    text.remove_prefix(take);
  }
}

void OutStream::write_number(long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}
