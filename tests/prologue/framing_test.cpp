// The translator's prologue as text: header, comment block, banners,
// constants in their groups, the 48 definitions in order and in their
// shape, the closing lines, and the operators the procedures use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "prologue_text.h"
#include "support.h"

namespace {

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The name of a definition line at the left edge ("/Name ..."), else "".
std::string defined_name(const std::string& line) {
  if (line.empty() || line[0] != '/') return "";
  std::size_t end = 1;
  while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(1, end - 1);
}

const std::string kBanner(64, '%');

std::size_t find_line(const std::vector<std::string>& lines, const std::string& text,
                      std::size_t from = 0) {
  auto it = std::find(lines.begin() + static_cast<long>(from), lines.end(), text);
  return static_cast<std::size_t>(it - lines.begin());
}

const std::vector<std::string> kProcedures = {
    "CassCover",   "DatCover",   "DrawShape",   "DashLine",   "NewFont",    "NewLine",
    "OldLine",     "GoLeft",     "GoRight",     "GoCenter",   "CheckFold",  "BackFold",
    "PrintDate",   "PrintNoise", "ArtistTitle", "FullArtist", "LeftArtist", "RightArtist",
    "PrintArtist", "FullTitle",  "LeftTitle",   "RightTitle", "PrintTitle", "TapeNo",
    "FullTab",     "LeftTab",    "RightTab",    "PrintTab",   "Songs",      "LeftSide",
    "RightSide",   "FullSide",   "PrintSongs",  "LeftSong",   "CenterLine", "CenterSong",
    "RightSong",   "DoubleSong", "DoubleLine",  "FitsLine",   "LeftLine",   "RightLine",
    "BreakLine",   "LeftCover",  "CenterCover", "RightCover", "PrintCover", "WrapUp"};

class Framing : public testing::Test {
 protected:
  std::vector<std::string> lines = lines_of(kCoverPrologue);
};

TEST_F(Framing, HeaderLines) {
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "%!PS-Adobe");
  EXPECT_EQ(lines[1], "% This program prints cassette covers in a variety of formats");
  EXPECT_EQ(lines[2], "%%Pages: (at end)");
  EXPECT_EQ(lines[3], "%%EndComments");
  EXPECT_EQ(lines[4], "%%BeginProlog");
}

TEST_F(Framing, CommentBlockThenConstantsBanner) {
  std::size_t banner = find_line(lines, kBanner);
  ASSERT_LT(banner, lines.size());
  ASSERT_GT(banner, 8u);
  EXPECT_EQ(lines[5], "%%%");
  EXPECT_EQ(lines[6], "%%%");
  EXPECT_NE(lines[7], "%%%");
  std::string block;
  for (std::size_t i = 5; i < banner; ++i) {
    EXPECT_EQ(lines[i].rfind("%%%", 0), 0u) << "line " << i + 1 << ": " << lines[i];
    block += lines[i] + "\n";
  }
  EXPECT_EQ(lines[banner - 1], "%%%");  // the closing empty comment line
  // The change history, last in the block, entries in order.
  std::size_t history = block.find("Change History");
  ASSERT_NE(history, std::string::npos);
  std::size_t first = block.find("1.0", history);
  std::size_t second = block.find("1.1", history);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(block.find("Initial release", first), std::string::npos);
  EXPECT_NE(block.find("Added code to handle DAT covers", second), std::string::npos);

  EXPECT_EQ(lines[banner + 1], kBanner);
  EXPECT_EQ(lines[banner + 2], "%%%% define constants");
  EXPECT_EQ(lines[banner + 3], kBanner);
  EXPECT_EQ(lines[banner + 4], kBanner);
  EXPECT_EQ(lines[banner + 5], "");
}

// The constants in their four groups: a definition line shows as its name,
// an empty line as "", the fonts' heading as itself.
TEST_F(Framing, ConstantsInTheirGroups) {
  std::size_t start = find_line(lines, "%%%% define constants") + 3;
  std::size_t end = find_line(lines, "%%%% Define functions") - 2;
  ASSERT_LT(end, lines.size());
  std::vector<std::string> got;
  for (std::size_t i = start; i < end; ++i) {
    const std::string& l = lines[i];
    got.push_back(l == "% font definitions" ? l : l.empty() ? "" : defined_name(l));
  }
  const std::vector<std::string> want = {"",
                                         "inch",
                                         "",
                                         "FirstCass",
                                         "PageNo",
                                         "CassType",
                                         "DatType",
                                         "UndefType",
                                         "CovType",
                                         "",
                                         "% font definitions",
                                         "",
                                         "TitleFont",
                                         "TitleSize",
                                         "ArtistFont",
                                         "ArtistSize",
                                         "TabFont",
                                         "TabSize",
                                         "SongFont",
                                         "SongSize",
                                         "LeftSongFont",
                                         "LeftSongSize",
                                         "RightSongFont",
                                         "RightSongSize",
                                         "DateFont",
                                         "DateSize",
                                         "NoiseFont",
                                         "NoiseSize",
                                         "",
                                         "TextUp",
                                         "WordBreak",
                                         "INDENT"};
  EXPECT_EQ(got, want);
}

TEST_F(Framing, ConstantValues) {
  struct Row {
    const char* name;
    const char* value;
  };
  const Row rows[] = {
      {"inch", "{ 72 mul }"},   {"FirstCass", "true"},
      {"PageNo", "0"},          {"CassType", "1"},
      {"DatType", "2"},         {"UndefType", "0"},
      {"CovType", "UndefType"}, {"TitleFont", "/Helvetica"},
      {"TitleSize", "12"},      {"ArtistFont", "/Helvetica-Bold"},
      {"ArtistSize", "12"},     {"TabFont", "/Helvetica-Narrow"},
      {"TabSize", "10"},        {"SongFont", "/Palatino-Bold"},
      {"SongSize", "8"},        {"LeftSongFont", "/Palatino-Bold"},
      {"LeftSongSize", "8"},    {"RightSongFont", "/Palatino-Italic"},
      {"RightSongSize", "6"},   {"DateFont", "/Times-Bold"},
      {"DateSize", "10"},       {"NoiseFont", "/Times-Bold"},
      {"NoiseSize", "10"},      {"TextUp", "{ 5 }"},
      {"WordBreak", "( )"},     {"INDENT", "10"},
  };
  for (const Row& r : rows) {
    const std::string head = std::string("/") + r.name + " ";
    auto it = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(it, lines.end()) << r.name;
    std::string rest = it->substr(head.size());
    std::size_t def = rest.find(" def");
    ASSERT_NE(def, std::string::npos) << *it;
    EXPECT_EQ(rest.substr(0, def), r.value) << *it;
  }
}

TEST_F(Framing, FunctionsInOrderAndInShape) {
  std::size_t banner = find_line(lines, "%%%% Define functions");
  ASSERT_LT(banner, lines.size());
  EXPECT_EQ(lines[banner - 2], kBanner);
  EXPECT_EQ(lines[banner - 1], kBanner);
  EXPECT_EQ(lines[banner + 1], kBanner);
  EXPECT_EQ(lines[banner + 2], kBanner);
  EXPECT_EQ(lines[banner + 3], "");

  std::vector<std::string> names;
  for (std::size_t i = banner + 4; i < lines.size(); ++i) {
    std::string name = defined_name(lines[i]);
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    names.push_back(name);
    // The definition line carries a comment naming the operands.
    EXPECT_NE(lines[i].find('%'), std::string::npos) << lines[i];
    // The body opens on the next line, and the definition before ended
    // with "} def" and an empty line.
    ASSERT_LT(i + 1, lines.size());
    EXPECT_EQ(lines[i + 1].rfind("{", 0), 0u) << lines[i + 1];
    if (names.size() > 1) {
      EXPECT_EQ(lines[i - 1], "");
      EXPECT_EQ(lines[i - 2], "} def");
    } else {
      EXPECT_EQ(i, banner + 4);
    }
  }
  EXPECT_EQ(names, kProcedures);

  // A sample of the operand comments.
  auto definition_line = [&](const std::string& name) {
    for (const std::string& l : lines) {
      if (defined_name(l) == name) return l;
    }
    return std::string();
  };
  EXPECT_NE(definition_line("DashLine").find("% begx begy endx endy"), std::string::npos);
  EXPECT_NE(definition_line("WrapUp").find("% no arguments"), std::string::npos);
  EXPECT_NE(definition_line("DoubleSong").find("% leftstring rightstring"), std::string::npos);
}

TEST_F(Framing, ClosingLines) {
  const std::string_view text = kCoverPrologue;
  const std::string_view end = "} def\n\n\n%%EndPrologue\n\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "%%EndPrologue"), 1);
  // No structuring comments beyond the header and the closing line.
  for (std::size_t i = 5; i < lines.size(); ++i) {
    if (lines[i] == "%%EndPrologue" || lines[i].rfind("%%%", 0) == 0) continue;
    EXPECT_NE(lines[i].rfind("%%", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].rfind("%!", 0), 0u) << lines[i];
  }
  // The build's variant markers are gone.
  EXPECT_EQ(std::string(text).find("% @"), std::string::npos);
}

// The procedures use only the Level 1 operators of the list, and names that
// the prologue defines; no bind, no dictionary of their own.
TEST_F(Framing, ProceduresUseOnlyListedOperators) {
  const std::set<std::string> operators = {
      "add",         "closepath", "currentpoint", "def",          "div",       "dup",
      "eq",          "exch",      "exit",         "fill",         "findfont",  "forall",
      "grestore",    "gsave",     "gt",           "if",           "ifelse",    "lineto",
      "loop",        "lt",        "moveto",       "mul",          "newpath",   "not",
      "pop",         "rmoveto",   "roll",         "rotate",       "scalefont", "search",
      "setdash",     "setfont",   "setgray",      "setlinewidth", "show",      "showpage",
      "stringwidth", "stroke",    "sub",          "translate",    "[",         "]",
      "true"};
  std::set<std::string> defined;
  std::vector<std::string> executed;
  const std::string text(kCoverPrologue);
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '%') {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '(') {  // strings, without nesting or escapes here
      i = text.find(')', i) + 1;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '}') {
      ++i;
    } else if (c == '[' || c == ']') {
      executed.emplace_back(1, c);
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string("{}[]()%").find(text[end]) == std::string::npos) {
        ++end;
      }
      std::string token = text.substr(i, end - i);
      i = end;
      if (token[0] == '/') {
        defined.insert(token.substr(1));
      } else if (!std::isdigit(static_cast<unsigned char>(token[0])) && token[0] != '-' &&
                 token[0] != '.') {
        executed.push_back(token);
      }
    }
  }
  for (const std::string& name : executed) {
    EXPECT_TRUE(operators.count(name) != 0 || defined.count(name) != 0) << name;
  }
  EXPECT_EQ(std::count(executed.begin(), executed.end(), "bind"), 0);
}

}  // namespace
