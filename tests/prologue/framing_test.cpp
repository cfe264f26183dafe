// The translator's prologue as text: header, comment block, banners,
// constants in their groups, the 48 definitions in order and in their
// shape, the UTF-8 text section behind them, the section of fit findings
// behind that with the calls that the layout procedures make into it, the
// closing lines, and the operators the procedures use.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
const std::string kTextBanner = "%%%% Text in UTF-8";
const std::string kFitBanner = "%%%% Fit findings";
const std::string kPictureBanner = "%%%% Pictures";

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
    "FullTab",     "LeftTab",    "RightTab",    "PrintTab",   "SongsTop",   "Songs",      "LeftSide",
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
  const std::size_t text_section = find_line(lines, kTextBanner);
  for (std::size_t i = banner + 4; i < text_section; ++i) {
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

// The tokens of PostScript text outside comments and strings: the names it
// defines (literal names), and the names it executes with their offsets.
struct Tokens {
  std::set<std::string> defined;
  std::vector<std::pair<std::string, std::size_t>> executed;
};

Tokens scan_tokens(const std::string& text) {
  Tokens tokens;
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
      tokens.executed.emplace_back(std::string(1, c), i);
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string("{}[]()%").find(text[end]) == std::string::npos) {
        ++end;
      }
      std::string token = text.substr(i, end - i);
      if (token[0] == '/') {
        tokens.defined.insert(token.substr(1));
      } else if (!std::isdigit(static_cast<unsigned char>(token[0])) && token[0] != '-' &&
                 token[0] != '.') {
        tokens.executed.emplace_back(token, i);
      }
      i = end;
    }
  }
  return tokens;
}

const std::set<std::string> kLevel1Operators = {
    "add",         "closepath", "currentpoint", "def",          "div",       "dup",
    "eq",          "exch",      "exit",         "fill",         "findfont",  "forall",
    "grestore",    "gsave",     "gt",           "if",           "ifelse",    "lineto",
    "loop",        "lt",        "moveto",       "mul",          "newpath",   "not",
    "pop",         "rmoveto",   "roll",         "rotate",       "scalefont", "search",
    "setdash",     "setfont",   "setgray",      "setlinewidth", "show",      "showpage",
    "stringwidth", "stroke",    "sub",          "translate",    "[",         "]",
    "true"};

// The procedures use only the Level 1 operators of the list, and names that
// the prologue defines; no bind, no dictionary of their own. The UTF-8 text
// section has a list of its own, below.
TEST_F(Framing, ProceduresUseOnlyListedOperators) {
  const std::string text(kCoverPrologue);
  const std::size_t text_section = text.find(kTextBanner);
  ASSERT_NE(text_section, std::string::npos);
  const Tokens tokens = scan_tokens(text);
  for (const auto& [name, at] : tokens.executed) {
    if (at > text_section) continue;
    EXPECT_TRUE(kLevel1Operators.count(name) != 0 || tokens.defined.count(name) != 0) << name;
  }
  EXPECT_EQ(std::count_if(tokens.executed.begin(), tokens.executed.end(),
                          [](const auto& token) { return token.first == "bind"; }),
            0);
}

// ------------------------------------------------- the UTF-8 text section

// Its definitions, in order: the two settings, the check for glyphshow, the
// glyph tables, then the procedures.
const std::vector<std::string> kTextDefinitions = {
    "Utf8Text",     "FallbackGlyph",  "GlyphShowAvailable",
    "GlyphBlocks",  "CombiningMarks", "ComposedAliases",
    "ShowText",     "TextWidth",      "PlainText",
    "ShowGlyphs",   "ShowRun",        "ShowGlyph",
    "MarkAt",       "DecodeUtf8",     "GlyphName",
    "MissingGlyph", "TableGlyph",     "UniGlyph",
    "HasGlyph",     "ComposedGlyph",  "JoinName",
    "ComposedAlias"};

// A section of its own behind the 48 procedures: an empty line after the
// "} def" before it, the banner around its title line, an empty line. Gives
// the names defined at the left edge up to the line `closing`, in order,
// and the lines of `markers` as they stand; each procedure is in the shape
// of the others.
std::vector<std::string> section_definitions(const std::vector<std::string>& lines,
                                             const std::string& title_line,
                                             const std::string& closing_line,
                                             const std::set<std::string>& markers = {},
                                             const std::string& line_before = "} def") {
  std::vector<std::string> names;
  const std::size_t title = find_line(lines, title_line);
  if (title < 4 || title + 3 >= lines.size()) {
    ADD_FAILURE() << "no section " << title_line;
    return names;
  }
  EXPECT_EQ(lines[title - 4], line_before);
  EXPECT_EQ(lines[title - 3], "");
  EXPECT_EQ(lines[title - 2], kBanner);
  EXPECT_EQ(lines[title - 1], kBanner);
  EXPECT_EQ(lines[title + 1], kBanner);
  EXPECT_EQ(lines[title + 2], kBanner);
  EXPECT_EQ(lines[title + 3], "");

  const std::size_t closing = find_line(lines, closing_line);
  for (std::size_t i = title + 4; i < closing; ++i) {
    if (markers.count(lines[i]) != 0) names.push_back(lines[i]);
    std::string name = defined_name(lines[i]);
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    names.push_back(name);
    if (lines[i + 1].rfind("{", 0) == 0) {  // a procedure
      EXPECT_NE(lines[i].find('%'), std::string::npos) << lines[i];
      std::size_t end = find_line(lines, "} def", i);
      EXPECT_LT(end, closing);
      if (end < closing) {
        EXPECT_EQ(lines[end + 1], "");
      }
    }
  }
  return names;
}

// After the 48 procedures (WrapUp the last), under a banner of its own, and
// before the section of fit findings: definitions at the left edge, each
// procedure in the shape of the others.
TEST_F(Framing, TextSectionFollowsTheFunctions) {
  EXPECT_EQ(section_definitions(lines, kTextBanner, kFitBanner), kTextDefinitions);
}

TEST_F(Framing, TextSectionSettings) {
  const std::size_t title = find_line(lines, kTextBanner);
  auto line_defining = [&](const std::string& name) {
    for (std::size_t i = title; i < lines.size(); ++i) {
      if (defined_name(lines[i]) == name) return lines[i];
    }
    return std::string();
  };
  // Each setting on one line, as the translator's set command writes it.
  EXPECT_EQ(line_defining("Utf8Text").rfind("/Utf8Text true def", 0), 0u);
  EXPECT_EQ(line_defining("FallbackGlyph").rfind("/FallbackGlyph /question def", 0), 0u);
}

// Beyond the Level 1 list, the section uses the string, array and matrix
// operators of Level 1, and glyphshow and ISOLatin1Encoding (Level 2) only
// behind the one check made when the prologue loads. (The section of fit
// findings behind it has a list of its own, below.)
TEST_F(Framing, TextSectionUsesLevel2OnlyBehindItsCheck) {
  const std::set<std::string> also_level1 = {
      "and",        "bitshift", "copy",        "currentfont", "currentmatrix",
      "cvn",        "cvrs",     "cvs",         "false",       "for",
      "ge",         "get",      "getinterval", "index",       "known",
      "le",         "length",   "matrix",      "ne",          "null",
      "nulldevice", "or",       "putinterval", "setmatrix",   "string",
      "type",       "where"};
  const std::set<std::string> level2 = {"glyphshow", "ISOLatin1Encoding"};
  const std::string text(kCoverPrologue);
  const std::size_t text_section = text.find(kTextBanner);
  ASSERT_NE(text_section, std::string::npos);
  const std::size_t fit_section = text.find(kFitBanner);
  ASSERT_NE(fit_section, std::string::npos);
  const Tokens tokens = scan_tokens(text);
  std::vector<std::string> level2_used;
  for (const auto& [name, at] : tokens.executed) {
    if (at < text_section || at > fit_section) continue;
    if (level2.count(name) != 0) {
      level2_used.push_back(name);
      continue;
    }
    EXPECT_TRUE(kLevel1Operators.count(name) != 0 || also_level1.count(name) != 0 ||
                tokens.defined.count(name) != 0)
        << name;
  }
  // One glyphshow, one lookup in ISOLatin1Encoding.
  std::sort(level2_used.begin(), level2_used.end());
  EXPECT_EQ(level2_used, (std::vector<std::string>{"ISOLatin1Encoding", "glyphshow"}));

  // The check: both looked up with where, once, at load time; the only way
  // to the glyphs by name is through PlainText, which reads the check.
  const std::string check =
      "/GlyphShowAvailable /glyphshow where\n"
      "  { pop /ISOLatin1Encoding where { pop true } { false } ifelse }\n"
      "  { false }\n"
      "  ifelse def\n";
  EXPECT_NE(text.find(check, text_section), std::string::npos);
  const std::size_t plain = text.find("\n/PlainText", text_section);
  ASSERT_NE(plain, std::string::npos);
  const std::size_t plain_end = text.find("\n} def\n", plain);
  EXPECT_NE(text.substr(plain, plain_end - plain).find("GlyphShowAvailable"), std::string::npos);
}

// Every procedure that lays out text shows and measures it through the two
// text procedures, never with show or stringwidth of its own.
TEST_F(Framing, LayoutShowsAndMeasuresThroughTheTextProcedures) {
  const std::string text(kCoverPrologue);
  const std::size_t functions = text.find("%%%% Define functions");
  const std::size_t text_section = text.find(kTextBanner);
  ASSERT_LT(functions, text_section);
  std::vector<std::string> used;
  for (const auto& [name, at] : scan_tokens(text).executed) {
    if (at > functions && at < text_section &&
        (name == "show" || name == "stringwidth" || name == "ShowText" || name == "TextWidth")) {
      used.push_back(name);
    }
  }
  EXPECT_EQ(std::count(used.begin(), used.end(), "show"), 0);
  EXPECT_EQ(std::count(used.begin(), used.end(), "stringwidth"), 0);
  EXPECT_EQ(std::count(used.begin(), used.end(), "ShowText"), 13);
  EXPECT_EQ(std::count(used.begin(), used.end(), "TextWidth"), 6);  // two for the DAT date
}

// ---------------------------------------------- the section of fit findings

// Its definitions, in order: the dictionary FitChecks; inside it (between
// "FitChecks begin" and "end") the state that a job carries from page to
// page, the state of the current call and line, the procedures that the
// layout procedures call through FitCheck, and their helpers; then FitCheck
// and FlushFindings in the current dictionary.
const std::vector<std::string> kFitDefinitions = {
    "FitChecks",  "FitChecks begin", "Counts",      "Cover",     "CoverMatrix",  "Found",
    "FoundCount", "Boxes",           "BoxCount",    "Heights",   "Strays",       "Run",
    "CallText",   "CallNumber",      "CallFirst",   "CallShown", "ShownText",    "Shrunk",
    "CallGroup",  "JoinNext",        "ShownString", "FromX",     "Hair",         "BoxL",
    "BoxR",       "Group",           "Call",        "NextPart",  "NextCall",     "Showing",
    "Shown",      "Below",           "PastEdge",    "PastTop",   "Past",         "Shrinking",
    "Centred",    "Missing",         "Overprint",   "Blank",     "Height",       "MeasureHeight",
    "Widen",      "PrintsOver",      "Under",       "KeepBox",     "OwnString", "FirstCover",   "NextCover",
    "EndPage",    "Flush",           "Add",         "Concerned", "PrintFinding", "Hex",
    "Decimal",    "CodePoint",       "end",         "FitCheck",  "FlushFindings"};

// After the UTF-8 text section (ComposedAlias its last), under a banner of
// its own, and last before the closing lines; each procedure in the shape
// of the others.
TEST_F(Framing, FitSectionFollowsTheTextSection) {
  EXPECT_LT(find_line(lines, kTextBanner), find_line(lines, kFitBanner));
  EXPECT_EQ(section_definitions(lines, kFitBanner, kPictureBanner,
                                {"FitChecks begin", "end"}, "} if"),
            kFitDefinitions);
}

// The section uses Level 1 operators only: those of the list above and
// these, and no bind; and the Level 2 operators of global VM only where
// "/setglobal where" has found them.
TEST_F(Framing, FitSectionUsesLevel1Only) {
  const std::set<std::string> also_level1 = {
      // the overlap check: measuring a font's ink, and its own guards
      "charpath", "cleartomark", "currentfont", "flattenpath", "mark", "maxlength", "pathbbox",
      "setmatrix", "stopped", "systemdict",
      "abs",    "aload",       "and",           "array", "astore",     "begin",     "bitshift",
      "copy",   "currentdict", "currentmatrix", "cvi",   "cvrs",       "cvs",       "defaultmatrix",
      "dict",   "end",         "exec",          "false", "flush",      "for",       "ge",
      "get",    "getinterval", "idiv",          "index", "itransform", "known",     "le",
      "length", "load",        "matrix",        "mod",   "ne",         "null",      "or",
      "print",  "put",         "putinterval",   "repeat", "round",     "string",    "transform",
      "type",   "where"};
  const std::string text(kCoverPrologue);
  const std::size_t fit_section = text.find(kFitBanner);
  ASSERT_NE(fit_section, std::string::npos);
  const std::set<std::string> global_vm = {"currentglobal", "setglobal"};
  const std::size_t guard = text.find("/setglobal where", fit_section);
  const std::size_t picture_section = text.find(kPictureBanner);
  ASSERT_NE(picture_section, std::string::npos);
  const Tokens tokens = scan_tokens(text);
  for (const auto& [name, at] : tokens.executed) {
    if (at < fit_section || at > picture_section) continue;
    if (global_vm.count(name) != 0) {
      EXPECT_TRUE(guard != std::string::npos && guard < at && at < guard + 120) << name;
      continue;
    }
    EXPECT_TRUE(kLevel1Operators.count(name) != 0 || also_level1.count(name) != 0 ||
                tokens.defined.count(name) != 0)
        << name;
    EXPECT_NE(name, "bind");
  }
}

// The definition that begins with the line "/name ...", up to the line end
// before its "} def" line.
std::string body_of(const std::string& text, const std::string& name) {
  std::size_t at = 0;
  for (;;) {
    at = text.find("\n/" + name, at);
    if (at == std::string::npos) return "";
    const char next = text[at + 2 + name.size()];
    if (next == ' ' || next == '\t' || next == '\n') break;
    ++at;
  }
  return text.substr(at, text.find("\n} def\n", at) + 1 - at);
}

// The layout procedures call into the section only through FitCheck, one
// call each, with the name of a procedure that FitChecks holds: these and
// no others.
TEST_F(Framing, LayoutProceduresCallTheFitChecks) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> calls = {
      {"PrintDate", {"Call", "PastEdge"}},
      {"PrintNoise", {"Call", "PastEdge"}},
      {"TapeNo", {"Call", "PastTop"}},
      {"CenterLine", {"Call", "Centred", "Shrinking"}},
      {"DoubleLine", {"NextPart", "Call"}},
      {"LeftLine", {"Call"}},
      {"RightLine", {"Call"}},
      {"BreakLine", {"Call", "PastEdge", "PastEdge"}},
      {"LeftCover", {"FirstCover"}},
      {"CenterCover", {"NextCover"}},
      {"RightCover", {"NextCover"}},
      {"WrapUp", {"EndPage"}},
      {"ShowText", {"Showing", "Shown"}},
      {"MissingGlyph", {"Missing"}},
      {"FlushFindings", {"Flush"}},
      {"Place", {"Under"}},
  };
  const std::string text(kCoverPrologue);
  const std::size_t inside = text.find("\nFitChecks begin\n");
  const std::size_t inside_end = text.find("\nend\n", inside);
  ASSERT_LT(inside_end, text.size());
  std::size_t found = 0;
  for (const auto& [procedure, names] : calls) {
    SCOPED_TRACE(procedure);
    const std::string body = body_of(text, procedure);
    ASSERT_FALSE(body.empty());
    std::vector<std::string> called;
    for (std::size_t at = body.find(" FitCheck\n"); at != std::string::npos;
         at = body.find(" FitCheck\n", at + 1)) {
      const std::size_t slash = body.rfind('/', at);
      ASSERT_NE(slash, std::string::npos);
      called.push_back(body.substr(slash + 1, at - slash - 1));
      // A line of its own: the hook and nothing else.
      EXPECT_EQ(body.find_last_not_of(" \t", slash - 1), body.rfind('\n', slash)) << body;
      // The name is one that FitChecks defines.
      const std::size_t defined = text.find("\n/" + called.back(), inside);
      EXPECT_LT(defined, inside_end) << called.back();
    }
    EXPECT_EQ(called, names);
    found += called.size();
  }
  // No other call anywhere.
  std::size_t all = 0;
  for (std::size_t at = text.find(" FitCheck\n"); at != std::string::npos;
       at = text.find(" FitCheck\n", at + 1)) {
    ++all;
  }
  EXPECT_EQ(all, found);
  // WrapUp reports before it prints the page.
  const std::string wrap_up = body_of(text, "WrapUp");
  EXPECT_LT(wrap_up.find("/EndPage FitCheck"), wrap_up.find("showpage"));
}

}  // namespace

// --------------------------------------------------- the section of pictures

// Its definitions, in order: the setting and the dictionary PictureKit;
// inside it the state of the picture being placed, the procedure that
// places it, its helpers, the two drawing procedures of the translator's
// pictures and the six places; then, in the current dictionary, the
// procedure that places a picture by the name of its place, the hook of the
// song columns and the two procedures that read a picture's data.
const std::vector<std::string> kPictureDefinitions = {
    "PictureFill",   "PictureKit",        "PictureKit begin",  "Source",
    "OnCover",       "Places",            "ColumnStart",       "Place",             "Occupy",
    "PictureIn",     "ImagePicture",      "EpsPicture",        "FullPicture",
    "LeftPicture",   "RightPicture",      "FullInsidePicture", "LeftInsidePicture",
    "RightInsidePicture", "end",          "PlacePicture",      "ColumnDivider",     "SongsBelowPicture",
    "InlinePicture", "InlineImage"};

// Last before the closing lines, behind the section of fit findings, each
// procedure in the shape of the others.
TEST_F(Framing, PictureSectionIsLast) {
  EXPECT_LT(find_line(lines, kFitBanner), find_line(lines, kPictureBanner));
  EXPECT_EQ(section_definitions(lines, kPictureBanner, "%%EndPrologue", {"PictureKit begin", "end"}),
            kPictureDefinitions);
}

// The tables and the procedures that draw by glyph name are defined only
// where glyphshow is: two blocks behind the check, the rest of the section
// outside them.
TEST_F(Framing, GlyphDrawingDefinedOnlyBehindItsCheck) {
  std::vector<std::string> want = kTextDefinitions;
  auto wrap = [&](const std::string& first, const std::string& last) {
    want.insert(std::find(want.begin(), want.end(), first), "GlyphShowAvailable {");
    want.insert(std::find(want.begin(), want.end(), last) + 1, "} if");
  };
  wrap("GlyphBlocks", "ComposedAliases");
  wrap("ShowGlyphs", "ComposedAlias");
  EXPECT_EQ(section_definitions(lines, kTextBanner, kFitBanner, {"GlyphShowAvailable {", "} if"}),
            want);
}

// Level 1 operators, those of the lists above and these; and the Level 2
// operators of filters, resources, colour spaces and graphics state only
// where they cannot run on a Level 1 interpreter: in the two drawing
// procedures, which draw nothing unless the data has a decoding filter
// (and run inside stopped), and in InlinePicture behind its check of the
// language level.
TEST_F(Framing, PictureSectionUsesLevel2OnlyBehindItsChecks) {
  const std::set<std::string> also_level1 = {
      "abs",    "aload",  "and",    "array",    "astore",   "begin",        "clip",
      "closefile", "copy", "count",   "countdictstack", "currentdict", "currentfile",
      "cvi",    "cvs",    "cvx",      "dict",     "end",          "exec",
      "false",  "ge",     "get",      "getinterval", "image",     "index",     "load",
      "ne",     "neg",    "null",     "or",       "put",          "readline",
      "readstring", "repeat", "restore", "round",  "save",         "scale",
      "setlinecap", "setlinejoin", "setmiterlimit", "stopped", "string", "where",
      "userdict", "$error"};
  const std::set<std::string> level2 = {"filter", "resourcestatus", "setcolorspace",
                                        "setoverprint", "setstrokeadjust"};
  const std::string text(kCoverPrologue);
  const std::size_t section = text.find(kPictureBanner);
  ASSERT_NE(section, std::string::npos);
  const Tokens tokens = scan_tokens(text);
  // Where each Level 2 operator may stand: the body of a procedure, behind
  // its opening check.
  struct Guard {
    std::string procedure, check;
  };
  const Guard guards[] = {
      {"ImagePicture", "{\t% a picture drawn from the data behind InlineImage, decoded from\n"
                       "\t% ASCII85 and then by the filter, where the interpreter has it\n"
                       "  PictureKit /Source get null ne\n"},
      {"EpsPicture", "  PictureKit /Source get null ne\n"},
      {"InlinePicture", "/languagelevel where { pop languagelevel 2 ge } { false } ifelse\n"}};
  std::map<std::string, int> level2_in;
  for (const auto& [name, at] : tokens.executed) {
    if (at < section) continue;
    EXPECT_NE(name, "bind");
    if (name == "languagelevel") {  // only where "where" has found it
      const std::string where = "/languagelevel where { pop ";
      EXPECT_TRUE(at >= where.size() && text.compare(at - where.size(), where.size(), where) == 0);
      continue;
    }
    if (level2.count(name) == 0) {
      EXPECT_TRUE(kLevel1Operators.count(name) != 0 || also_level1.count(name) != 0 ||
                  tokens.defined.count(name) != 0)
          << name;
      continue;
    }
    bool guarded = false;
    for (const Guard& g : guards) {
      const std::string body = body_of(text, g.procedure);
      const std::size_t begins = text.find(body, section);
      const std::size_t check = body.find(g.check);
      if (begins == std::string::npos || check == std::string::npos) continue;
      if (at >= begins + check + g.check.size() && at < begins + body.size()) {
        guarded = true;
        ++level2_in[g.procedure];
      }
    }
    EXPECT_TRUE(guarded) << name << " at " << at;
  }
  EXPECT_EQ(level2_in, (std::map<std::string, int>{
                           {"EpsPicture", 3}, {"ImagePicture", 5}, {"InlinePicture", 1}}));
  // The drawing runs inside stopped, with the stacks it leaves cleaned up.
  const std::string place = body_of(text, "Place");
  EXPECT_NE(place.find("  stopped { $error /newerror false put } if\n"), std::string::npos);
}
