// The line reader: line feeds, carriage returns, 511-byte pieces, and lines
// that run across the blocks in which the input is read.
#include "line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "output_check.h"
#include "support.h"

namespace {

std::vector<std::string> lines_of(InStream& in) {
  LineReader reader(in);
  std::vector<std::string> lines;
  for (std::string_view line; reader.next(line);) lines.emplace_back(line);
  return lines;
}

std::vector<std::string> lines_of(const std::string& input) {
  InStream in(input);
  return lines_of(in);
}

std::vector<std::string> lines_of_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return {};
  InStream in(f);
  std::vector<std::string> lines = lines_of(in);
  std::fclose(f);
  return lines;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(LineReader, Lines) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rdropped\nb\n", {"a", "b"}},
      {"\r\n\r", {"", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
      // 511 bytes to a line; the rest is a line of its own.
      {repeat('c', 600) + "\n", {repeat('c', 511), repeat('c', 89)}},
      {repeat('c', 511) + "\n", {repeat('c', 511), ""}},
      {repeat('c', 510) + "\n", {repeat('c', 510)}},
      {repeat('c', 1022), {repeat('c', 511), repeat('c', 511)}},
      // A carriage return ends the text of the piece it is in.
      {repeat('c', 550) + "\rz\n", {repeat('c', 511), repeat('c', 39)}},
      {repeat('c', 100) + "\r" + repeat('d', 500) + "\n", {repeat('c', 100), repeat('d', 90)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 40));
    EXPECT_EQ(lines_of(c.input), c.lines);
  }
}

// Some hundred kilobytes of lines of all lengths, carriage returns among
// them, read from a file in blocks: every line, also one that runs across
// two blocks, comes out as the translator's line rule says.
TEST(LineReader, LinesAcrossBlocks) {
  std::mt19937 random(9);
  std::string input;
  while (input.size() < 300000) {
    std::string line = repeat('a' + static_cast<char>(random() % 26), random() % 700);
    if (!line.empty() && random() % 4 == 0) line[random() % line.size()] = '\r';
    input += line;
    input += random() % 10 == 0 ? "\r\n" : "\n";
  }
  input += "last line without its line end";
  std::vector<std::string> expected;
  for (std::string_view line : input_lines(input)) expected.emplace_back(line);

  ScratchDir d;
  EXPECT_EQ(lines_of_file(d.write("description.cov", input)), expected);
  EXPECT_EQ(lines_of(input), expected);
}

}  // namespace
