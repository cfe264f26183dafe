// The prepender's variant of the cover prologue, read as text: it is the
// translator's prologue without the song-font pairs and TapeNo, and with a
// DoubleLine that selects no font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "prologue_text.h"

namespace {

// A top-level definition of the prologue: the literal name that begins a
// line outside every procedure body, and the lines it takes up (from its
// first line to the one where its braces close), counted from 0.
struct Definition {
  std::string name;
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<std::string> body;  // the tokens inside its outermost braces
};

struct Prologue {
  std::vector<std::string> lines;
  std::vector<Definition> defs;

  const Definition* find(std::string_view name) const {
    for (const Definition& d : defs) {
      if (d.name == name) return &d;
    }
    return nullptr;
  }
  std::size_t line_of(std::string_view text) const {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
  }
  // The names defined between the lines `from` and `to`, in order.
  std::vector<std::string> names(std::size_t from, std::size_t to) const {
    std::vector<std::string> out;
    for (const Definition& d : defs) {
      if (d.first > from && d.first < to) out.push_back(d.name);
    }
    return out;
  }
};

bool is_delimiter(char c) {
  return std::string_view(" \t\r\n\f()<>[]{}/%").find(c) != std::string_view::npos;
}

// Splits the text into lines and finds its top-level definitions, skipping
// comments and string literals, in which braces do not count.
Prologue parse(std::string_view text) {
  Prologue p;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1) {
    p.lines.emplace_back(text.substr(start, nl - start));
  }
  if (start < text.size()) p.lines.emplace_back(text.substr(start));

  int depth = 0;
  std::size_t line = 0;
  bool line_start = true;  // no token yet on this line
  Definition* open = nullptr;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = true;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
      ++i;
    } else if (c == '%') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '(') {
      int nest = 0;
      for (; i < text.size(); ++i) {
        if (text[i] == '\\') {
          ++i;
        } else if (text[i] == '(') {
          ++nest;
        } else if (text[i] == ')' && --nest == 0) {
          ++i;
          break;
        }
        if (i < text.size() && text[i] == '\n') ++line;
      }
      if (open != nullptr && depth > 0) open->body.push_back("(string)");
      line_start = false;
    } else {
      std::size_t end = i + 1;
      if (c != '{' && c != '}' && c != '[' && c != ']') {
        while (end < text.size() && !is_delimiter(text[end])) ++end;
      }
      std::string token(text.substr(i, end - i));
      if (token == "}") {
        --depth;
        if (depth == 0 && open != nullptr) open->last = line;
      }
      if (depth == 0 && line_start && token[0] == '/') {
        p.defs.push_back({token.substr(1), line, line, {}});
        open = &p.defs.back();
      } else if (open != nullptr && depth > 0) {
        open->body.push_back(token);
      }
      if (token == "{") ++depth;
      line_start = false;
      i = end;
    }
  }
  return p;
}

const std::vector<std::string> kProcedures = {
    "CassCover",   "DatCover",    "DrawShape",   "DashLine",   "NewFont",    "NewLine",
    "OldLine",     "GoLeft",      "GoRight",     "GoCenter",   "CheckFold",  "BackFold",
    "PrintDate",   "PrintNoise",  "ArtistTitle", "FullArtist", "LeftArtist", "RightArtist",
    "PrintArtist", "FullTitle",   "LeftTitle",   "RightTitle", "PrintTitle", "FullTab",
    "LeftTab",     "RightTab",    "PrintTab",    "SongsTop",   "Songs",      "LeftSide",   "RightSide",
    "FullSide",    "PrintSongs",  "LeftSong",    "CenterLine", "CenterSong", "RightSong",
    "DoubleSong",  "DoubleLine",  "FitsLine",    "LeftLine",   "RightLine",  "BreakLine",
    "LeftCover",   "CenterCover", "RightCover",  "PrintCover", "WrapUp"};

const std::vector<std::string> kConstants = {
    "inch",      "FirstCass", "PageNo",    "CassType",   "DatType",    "UndefType",
    "CovType",   "TitleFont", "TitleSize", "ArtistFont", "ArtistSize", "TabFont",
    "TabSize",   "SongFont",  "SongSize",  "DateFont",   "DateSize",   "NoiseFont",
    "NoiseSize", "TextUp",    "WordBreak", "INDENT"};

// What only the translator's prologue has.
const std::vector<std::string> kTranslatorOnly = {"LeftSongFont", "LeftSongSize", "RightSongFont",
                                                  "RightSongSize", "TapeNo"};

const std::string kConstantsBanner = "%%%% define constants";
const std::string kFunctionsBanner = "%%%% Define functions";
const std::string kTextBanner = "%%%% Text in UTF-8";

TEST(PrependerPrologue, DefinesItsConstantsAndProceduresInOrder) {
  Prologue p = parse(kPrependerPrologue);
  std::size_t constants = p.line_of(kConstantsBanner);
  std::size_t functions = p.line_of(kFunctionsBanner);
  ASSERT_LT(constants, functions);
  ASSERT_LT(functions, p.lines.size());
  EXPECT_EQ(p.names(constants, functions), kConstants);
  EXPECT_EQ(p.names(functions, p.line_of(kTextBanner)), kProcedures);
  EXPECT_EQ(kProcedures.size(), 48u);  // with SongsTop
  for (const std::string& name : kTranslatorOnly) {
    SCOPED_TRACE(name);
    EXPECT_EQ(p.find(name), nullptr);
    // Not even mentioned: a procedure that used one would fail when it runs.
    EXPECT_EQ(std::string_view(kPrependerPrologue).find(name), std::string_view::npos);
  }
}

TEST(PrependerPrologue, DoubleLineSelectsNoFont) {
  Prologue p = parse(kPrependerPrologue);
  const Definition* d = p.find("DoubleLine");
  ASSERT_NE(d, nullptr);
  // The right-hand string is on top: bring the left one up, print it from the
  // left margin, tell the fit checks that the right one shares its line, then
  // print the right one right-aligned, and nothing else.
  EXPECT_EQ(d->body, (std::vector<std::string>{"exch", "LeftLine", "/NextPart", "FitCheck",
                                               "RightLine"}));
}

// The translator's prologue less its own definitions (each with the empty
// line behind it when one stands before it too) and with both DoubleLine
// bodies set aside equals the prepender's, line for line.
TEST(PrependerPrologue, IsTheTranslatorsOtherwise) {
  Prologue cover = parse(kCoverPrologue);
  Prologue prepender = parse(kPrependerPrologue);
  for (const std::string& name : kTranslatorOnly) {
    ASSERT_NE(cover.find(name), nullptr) << name;
  }

  std::vector<bool> drop(cover.lines.size(), false);
  for (const Definition& d : cover.defs) {
    if (std::find(kTranslatorOnly.begin(), kTranslatorOnly.end(), d.name) ==
        kTranslatorOnly.end()) {
      continue;
    }
    for (std::size_t i = d.first; i <= d.last; ++i) drop[i] = true;
    std::size_t after = d.last + 1;
    if (d.first > 0 && cover.lines[d.first - 1].empty() && after < cover.lines.size() &&
        cover.lines[after].empty()) {
      drop[after] = true;
    }
  }
  auto without_double_line = [](const Prologue& p, const std::vector<bool>* skip) {
    const Definition* dl = p.find("DoubleLine");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
      if (skip != nullptr && (*skip)[i]) continue;
      if (dl != nullptr && i > dl->first && i <= dl->last) {
        if (i == dl->last) out.push_back("<DoubleLine body>");
        continue;
      }
      out.push_back(p.lines[i]);
    }
    return out;
  };
  std::vector<std::string> expected = without_double_line(cover, &drop);
  std::vector<std::string> actual = without_double_line(prepender, nullptr);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
  }

  // The neighbours that the missing definitions leave behind.
  auto follows = [&](const std::string& first, const std::string& second) {
    for (std::size_t i = 0; i + 1 < prepender.defs.size(); ++i) {
      if (prepender.defs[i].name == first) return prepender.defs[i + 1].name == second;
    }
    return false;
  };
  EXPECT_TRUE(follows("SongSize", "DateFont"));
  EXPECT_TRUE(follows("PrintTitle", "FullTab"));
  EXPECT_TRUE(follows("DoubleLine", "FitsLine"));
}

}  // namespace
