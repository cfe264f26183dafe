// The hook through which a translation tells which line of the description
// each string literal it writes comes from.
#pragma once

#include <string_view>

// Told of every string literal that a translation writes from the text of
// the description, in the order written.
class LiteralObserver {
 public:
  // `literal` is the literal as written, parentheses included, valid only
  // during the call; `file_line` is the line of the description's file
  // that its text comes from, 1 for the first. A line longer than the 511
  // bytes that the translator reads at once is still one line of the file.
  virtual void literal_written(long file_line, std::string_view literal) = 0;

  // Told as the translation begins to read line `file_line` of the file, 1
  // for the first: what it reports from then on (its messages) is about
  // that line, until the next.
  virtual void line_begun(long /*file_line*/) {}

 protected:
  ~LiteralObserver() = default;
};

// A watched translation: its observer, and the line of the file it is at.
struct LiteralWatch {
  LiteralObserver& observer;
  long file_line = 0;

  void tell(std::string_view literal) const { observer.literal_written(file_line, literal); }
};
