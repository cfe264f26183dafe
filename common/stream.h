// Buffered byte streams for both programs.
//
// InStream reads a file (or, for tests and fuzzing, a block of memory) in
// large blocks and hands out lines; OutStream gathers text and writes it in
// large blocks. Both carry lengths, so any byte, NUL included, passes through
// unchanged. Neither throws.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class InStream {
 public:
  // Reads from an open file, which the caller keeps and closes.
  explicit InStream(std::FILE* file);
  // Reads the bytes of `text`, which must outlive the stream.
  explicit InStream(std::string_view text);

  InStream(const InStream&) = delete;
  InStream& operator=(const InStream&) = delete;

  // Reads up to and including the next line feed, at most `max` bytes, into
  // `out`. Returns the count read: 0 only at the end of the input.
  std::size_t read_line(char* out, std::size_t max);
  // Reads up to `max` bytes of whatever comes next; 0 at the end.
  std::size_t read_block(char* out, std::size_t max);
  // The next `count` bytes (a few: at most a block), left to be read:
  // fewer only at the end of the input.
  std::string_view peek(std::size_t count);

  // True once a read from the file has failed (not merely reached its end).
  bool failed() const { return failed_; }

 private:
  bool refill();

  std::FILE* file_ = nullptr;
  std::vector<char> block_;
  std::string_view window_;  // bytes read but not yet handed out
  bool at_end_ = false;
  bool failed_ = false;
};

class OutStream {
 public:
  // Writes to an open file, which the caller keeps and closes.
  explicit OutStream(std::FILE* file);
  // Appends to `sink`, which must outlive the stream.
  explicit OutStream(std::string* sink);
  ~OutStream();

  OutStream(const OutStream&) = delete;
  OutStream& operator=(const OutStream&) = delete;

  void write(std::string_view text) {
    if (text.size() <= kBlock - used_) {
      text.copy(block_.data() + used_, text.size());
      used_ += text.size();
    } else {
      write_slow(text);
    }
  }
  void put(char c) {
    if (used_ == kBlock) drain();
    block_[used_++] = c;
  }
  // Writes the decimal form of `n`.
  void write_number(long n);

  // Room for `count` more bytes, at most a block, behind what was gathered:
  // the caller writes them in place, then keeps those it wrote with commit.
  char* claim(std::size_t count) {
    if (count > kBlock - used_) drain();
    return block_.data() + used_;
  }
  // Keeps the `count` bytes written at what claim returned.
  void commit(std::size_t count) { used_ += count; }
  // The most that claim grants at once.
  static constexpr std::size_t kMaxClaim = 1 << 16;

  // Hands everything gathered so far to the file and flushes the file.
  // Returns false once any write to the file has failed.
  bool flush();
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = kMaxClaim;
  // Hands the gathered bytes to the file (or sink) without flushing it.
  void drain();
  void write_slow(std::string_view text);

  std::FILE* file_ = nullptr;
  std::string* sink_ = nullptr;
  std::vector<char> block_;
  std::size_t used_ = 0;
  bool failed_ = false;
};
