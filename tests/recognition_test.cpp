// Command recognition: variation forms, case folding in place, lookup and
// the two error entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "define.h"
#include "find_cmd.h"

namespace {

LineBuf make_line(const std::string& text) {
  LineBuf buf;
  std::memcpy(buf.text, text.data(), text.size());
  buf.len = text.size();
  buf.text[buf.len] = '\0';
  return buf;
}

struct Case {
  const char* line;
  const char* found;  // key_word of the entry returned
  int just;
  const char* data;   // expected data part; null where it does not matter
  const char* after;  // the line after recognition
};

constexpr const char* kNotFound = "Command not found";
constexpr const char* kBadVariation = "Invalid variation";

const Case kCases[] = {
    {"full title My Tape", "title", JUST_FULL, "My Tape", "full title My Tape"},
    {"fulltitle My Tape", "title", JUST_FULL, "My Tape", "fulltitle My Tape"},
    {"FULL Title My Tape", "title", JUST_FULL, "My Tape", "full title My Tape"},
    {"left     title My Tape", "title", JUST_LEFT, "My Tape", "left     title My Tape"},
    {"full title  My Tape", "title", JUST_FULL, " My Tape", "full title  My Tape"},
    {"title My Tape", kBadVariation, 0, nullptr, "title My Tape"},
    {"TITLE My Tape", kBadVariation, 0, nullptr, "title My Tape"},
    {"center side A", kBadVariation, JUST_CENTER, nullptr, "center side A"},
    {"center marg", kBadVariation, JUST_CENTER, nullptr, "center marg"},
    {"left date 1 May", "date", JUST_LEFT, "1 May", "left date 1 May"},
    {"date", "date", 0, "", "date"},
    {"WrapUp", "wrapup", 0, "", "wrapup"},
    {"left", kNotFound, JUST_LEFT, "", "left"},
    {"left   \t ", kNotFound, JUST_LEFT, "", "left   \t "},
    {"leftx", kNotFound, JUST_LEFT, nullptr, "leftx"},
    {"centre title x", kNotFound, 0, nullptr, "centre title x"},
    {"left lefttitle x", kNotFound, JUST_LEFT, nullptr, "left lefttitle x"},
    {"\fdate", kNotFound, 0, nullptr, "\fdate"},
    // Only the first word, and the second after a variation word of its own,
    // changes case; the data part never does.
    {"RIGHT SONGS Keep THIS", "songs", JUST_RIGHT, "Keep THIS", "right songs Keep THIS"},
    {"CenterCover X", "cover", JUST_CENTER, "X", "centercover X"},
    {"Left Side LEFT", "side", JUST_LEFT, "LEFT", "left side LEFT"},
    // A variation word and command word glued into one, with a variation of
    // its own before it: the glued word is not split.
    {"right rightside", kNotFound, JUST_RIGHT, nullptr, "right rightside"},
    // Variations are tested in the order left, right, full, center.
    {"centerSong x", "song", JUST_CENTER, "x", "centersong x"},
    {"NR Dolby B", "nr", 0, "Dolby B", "nr Dolby B"},
    {"full\tnoise\tDolby", "noise", JUST_FULL, "Dolby", "full\tnoise\tDolby"},
    {"set  TitleSize 14", "set", 0, " TitleSize 14", "set  TitleSize 14"},
    // Bytes from 128 up neither end a word nor change.
    {"\xc9title x", kNotFound, 0, nullptr, "\xc9title x"},
    {"full t\xeftle x", kNotFound, JUST_FULL, nullptr, "full t\xeftle x"},
    // The data part starts after the one white-space character that ends the
    // command word, also when it is a tab.
    {"doublesong\tA\tB", "doublesong", 0, "A\tB", "doublesong\tA\tB"},
    // Words with no variation on a command that needs none.
    {"newline", "newline", 0, "", "newline"},
    {"full cover", "cover", JUST_FULL, "", "full cover"},
};

TEST(Recognition, EdgeCaseTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    LineBuf buf = make_line(c.line);
    cmd_dat = {};
    const keytab& entry = find_cmd(buf);
    EXPECT_EQ(entry.key_word, c.found);
    EXPECT_EQ(cmd_just, c.just);
    if (c.data != nullptr) {
      EXPECT_EQ(cmd_dat, c.data);
    }
    EXPECT_EQ(buf.view(), c.after);
  }
}

TEST(Recognition, ErrorEntriesAreNotInTheTable) {
  for (const keytab& k : KeyTab) {
    EXPECT_NE(k.key_word, kNotFound);
    EXPECT_NE(k.key_word, kBadVariation);
  }
  LineBuf buf = make_line("title x");
  EXPECT_EQ(&find_cmd(buf), &ErrTab[ERR_VARIATION]);
  buf = make_line("nosuch x");
  EXPECT_EQ(&find_cmd(buf), &ErrTab[ERR_NOT_FOUND]);
}

TEST(Recognition, CommandTableInOrder) {
  const char* words[] = {"cover",      "wrapup",     "artist",  "title",   "tapeno",  "tab",
                         "side",       "date",       "noise",   "nr",      "newline", "oldline",
                         "song",       "songs",      "newfont", "set",     "print",   "line",
                         "doublesong", "doubleline", "marg",    "begcode", "endcode"};
  ASSERT_EQ(KeyTab.size(), std::size(words));
  for (std::size_t i = 0; i < KeyTab.size(); ++i) EXPECT_EQ(KeyTab[i].key_word, words[i]) << i;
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
      LineBuf buf = make_line(line);
      EXPECT_EQ(find_cmd(buf).key_word == e.word, ok);
    }
  }
}

TEST(Recognition, Strbeg) {
  std::string_view rest = "unchanged";
  EXPECT_TRUE(strbeg("lefttitle", "left", rest));
  EXPECT_EQ(rest, "title");
  EXPECT_TRUE(strbeg("left", "left", rest));
  EXPECT_EQ(rest, "");
  rest = "unchanged";
  EXPECT_FALSE(strbeg("Lefttitle", "left", rest));
  EXPECT_FALSE(strbeg("lef", "left", rest));
  EXPECT_EQ(rest, "unchanged");
}

}  // namespace
