// Command recognition: variation forms, case folding in place, lookup and
// the two error entries.
#include <gtest/gtest.h>

#include <string>

#include "command_table.h"
#include "recognize.h"

namespace {

LineBuffer make_line(const std::string& text) {
  LineBuffer buf;
  buf.assign(text);
  return buf;
}

// The name the test report shows for a recognised line: the command word,
// or the error text.
std::string_view found(const Recognition& r) {
  return r.command != nullptr ? r.command->word : error_text(r.error);
}

struct Case {
  const char* line;
  const char* found;  // the command word found, or the error text
  Variation just;
  const char* data;   // expected data part; null where it does not matter
  const char* after;  // the line after recognition
};

constexpr const char* kNotFound = "Command not found";
constexpr const char* kBadVariation = "Invalid variation";

const Case kCases[] = {
    {"full title My Tape", "title", Variation::full, "My Tape", "full title My Tape"},
    {"fulltitle My Tape", "title", Variation::full, "My Tape", "fulltitle My Tape"},
    {"FULL Title My Tape", "title", Variation::full, "My Tape", "full title My Tape"},
    {"left     title My Tape", "title", Variation::left, "My Tape", "left     title My Tape"},
    {"full title  My Tape", "title", Variation::full, " My Tape", "full title  My Tape"},
    {"title My Tape", kBadVariation, Variation::none, nullptr, "title My Tape"},
    {"TITLE My Tape", kBadVariation, Variation::none, nullptr, "title My Tape"},
    {"center side A", kBadVariation, Variation::center, nullptr, "center side A"},
    {"center marg", kBadVariation, Variation::center, nullptr, "center marg"},
    {"left date 1 May", "date", Variation::left, "1 May", "left date 1 May"},
    {"date", "date", Variation::none, "", "date"},
    {"WrapUp", "wrapup", Variation::none, "", "wrapup"},
    {"left", kNotFound, Variation::left, "", "left"},
    {"left   \t ", kNotFound, Variation::left, "", "left   \t "},
    {"leftx", kNotFound, Variation::left, nullptr, "leftx"},
    {"centre title x", kNotFound, Variation::none, nullptr, "centre title x"},
    {"left lefttitle x", kNotFound, Variation::left, nullptr, "left lefttitle x"},
    {"\fdate", kNotFound, Variation::none, nullptr, "\fdate"},
    // Only the first word, and the second after a variation word of its own,
    // changes case; the data part never does.
    {"RIGHT SONGS Keep THIS", "songs", Variation::right, "Keep THIS", "right songs Keep THIS"},
    {"CenterCover X", "cover", Variation::center, "X", "centercover X"},
    {"Left Side LEFT", "side", Variation::left, "LEFT", "left side LEFT"},
    // A variation word and command word glued into one, with a variation of
    // its own before it: the glued word is not split.
    {"right rightside", kNotFound, Variation::right, nullptr, "right rightside"},
    // Variations are tested in the order left, right, full, center.
    {"centerSong x", "song", Variation::center, "x", "centersong x"},
    {"NR Dolby B", "nr", Variation::none, "Dolby B", "nr Dolby B"},
    {"full\tnoise\tDolby", "noise", Variation::full, "Dolby", "full\tnoise\tDolby"},
    {"set  TitleSize 14", "set", Variation::none, " TitleSize 14", "set  TitleSize 14"},
    // Bytes from 128 up neither end a word nor change.
    {"\xc9title x", kNotFound, Variation::none, nullptr, "\xc9title x"},
    {"full t\xeftle x", kNotFound, Variation::full, nullptr, "full t\xeftle x"},
    // The data part starts after the one white-space character that ends the
    // command word, also when it is a tab.
    {"doublesong\tA\tB", "doublesong", Variation::none, "A\tB", "doublesong\tA\tB"},
    // Words with no variation on a command that needs none.
    {"newline", "newline", Variation::none, "", "newline"},
    {"full cover", "cover", Variation::full, "", "full cover"},
};

TEST(Recognition, EdgeCaseTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    LineBuffer buf = make_line(c.line);
    const Recognition r = recognize(buf);
    EXPECT_EQ(found(r), c.found);
    EXPECT_EQ(r.variation, c.just);
    if (c.data != nullptr) {
      EXPECT_EQ(r.data, c.data);
    }
    EXPECT_EQ(buf.view(), c.after);
  }
}

TEST(Recognition, ErrorEntriesAreNotInTheTable) {
  for (const Command& k : command_table()) {
    EXPECT_NE(k.word, kNotFound);
    EXPECT_NE(k.word, kBadVariation);
  }
  LineBuffer buf = make_line("title x");
  Recognition r = recognize(buf);
  EXPECT_EQ(r.command, nullptr);
  EXPECT_EQ(r.error, LineError::invalid_variation);
  buf = make_line("nosuch x");
  r = recognize(buf);
  EXPECT_EQ(r.command, nullptr);
  EXPECT_EQ(r.error, LineError::command_not_found);
}

TEST(Recognition, CommandTableInOrder) {
  const char* words[] = {"cover",      "wrapup",     "artist",  "title",   "tapeno",  "tab",
                         "side",       "date",       "noise",   "nr",      "newline", "oldline",
                         "song",       "songs",      "newfont", "set",     "print",   "line",
                         "doublesong", "doubleline", "marg",    "begcode", "endcode", "picture",
                         "insidepicture"};
  const auto& table = command_table();
  ASSERT_EQ(table.size(), std::size(words));
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].word, words[i]) << i;
}

// Every command with type 1 refuses a line without a variation, and the
// accepted sets are those of the table.
TEST(Recognition, VariationsAcceptedPerCommand) {
  struct Expect {
    const char* word;
    bool left, right, full, center, none;
  };
  const Expect table[] = {
      {"cover", true, true, true, true, false},     {"wrapup", true, true, true, true, true},
      {"artist", true, true, true, true, false},    {"title", true, true, true, true, false},
      {"tapeno", true, true, true, true, true},     {"tab", true, true, true, true, false},
      {"side", true, true, true, false, false},     {"date", true, true, true, true, true},
      {"song", true, true, true, true, false},      {"songs", true, true, true, true, false},
      {"set", true, true, true, true, true},        {"print", true, true, true, true, false},
      {"line", true, true, true, true, false},      {"marg", true, true, true, false, false},
      {"doublesong", true, true, true, true, true}, {"begcode", true, true, true, true, true},
      {"picture", true, true, true, true, true},    {"insidepicture", true, true, true, true, true},
  };
  for (const Expect& e : table) {
    const std::pair<const char*, bool> forms[] = {{"left ", e.left},
                                                  {"right ", e.right},
                                                  {"full ", e.full},
                                                  {"center ", e.center},
                                                  {"", e.none}};
    for (const auto& [prefix, ok] : forms) {
      std::string line = std::string(prefix) + e.word + " x";
      SCOPED_TRACE(line);
      LineBuffer buf = make_line(line);
      EXPECT_EQ(found(recognize(buf)) == e.word, ok);
    }
  }
}

// A line handed in whole, longer than the buffer, is taken as its first
// 511 bytes, as the reader would hand it out.
TEST(Recognition, LongLineTakenAsItsFirstPiece) {
  LineBuffer buf = make_line("TITLE " + std::string(600, 'x'));
  ASSERT_EQ(buf.length, LineBuffer::kSize - 1);
  EXPECT_EQ(found(recognize(buf)), kBadVariation);
  EXPECT_EQ(buf.view(), "title " + std::string(505, 'x'));
}

}  // namespace
