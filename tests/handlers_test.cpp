// Handlers and output helpers: description lines in, PostScript lines and
// messages out. Tabs in the tables are written as \t.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "literal_observer.h"
#include "postscript_text.h"
#include "prologue.h"
#include "translator.h"

namespace {

struct Translation {
  std::string body;  // what follows the framing of page 1
  std::string err;
};

// Translates `description` with `translator` as a file argument would be
// (without the closing WrapUp that the driver adds).
Translation translate_with(Translator& translator, const std::string& description, CoverType cover,
                           std::string& messages) {
  std::string out;
  {
    InStream in(description);
    OutStream ofp(&out);
    translator.translate(in, ofp, cover, Mode::translate);
  }
  Translation t;
  t.err = messages;
  messages.clear();

  std::string head(cover_prologue_text());
  head += cover == CoverType::cassette ? "CassCover\n" : "DatCover\n";
  head += "%%Page: 1 1\nLeftCover\n";
  EXPECT_EQ(out.compare(0, head.size(), head), 0) << "the framing of page 1 is missing";
  t.body = out.substr(std::min(head.size(), out.size()));
  return t;
}

// Translates `description` in a fresh run.
Translation translate(const std::string& description, CoverType cover = CoverType::cassette) {
  std::string messages;
  Diagnostics diagnostics("inlayer", &messages);
  Translator translator(cover_prologue_text(), diagnostics);
  return translate_with(translator, description, cover, messages);
}

struct Case {
  const char* input;
  const char* output;
  const char* err;
};

// Each row starts from a fresh translation; inputs may hold several lines.
const Case kCases[] = {
    // The output table, one row per command form.
    {"left title Greatest Hits", "(Greatest Hits)LeftTitle\n", ""},
    {"right title X", "(X)RightTitle\n", ""},
    {"full title X", "(X)FullTitle\n", ""},
    {"center title X", "(X)FullTitle\n", ""},
    {"left artist A", "(A)LeftArtist\n", ""},
    {"right artist A", "(A)RightArtist\n", ""},
    {"full artist The Band", "(The Band)FullArtist\n", ""},
    {"center artist A", "(A)FullArtist\n", ""},
    {"left tab Side A", "(Side A)LeftTab\n", ""},
    {"righttab B", "(B)RightTab\n", ""},
    {"full tab T", "(T)FullTab\n", ""},
    {"center tab T", "(T)FullTab\n", ""},
    {"tapeno 17", "(17)TapeNo\n", ""},
    {"left tapeno 17", "(17)TapeNo\n", ""},
    {"left side", "LeftSide\n", ""},
    {"right side ignored text", "RightSide\n", ""},
    {"full side", "FullSide\n", ""},
    {"date 1 May 1990", "(1 May 1990)PrintDate\n", ""},
    {"noise Dolby C", "(Dolby C)PrintNoise\n", ""},
    {"nr dbx", "(dbx)PrintNoise\n", ""},
    {"newline", "NewLine\n", ""},
    {"oldline", "OldLine\n", ""},
    {"left song S", "(S)LeftSong\n", ""},
    {"right song S", "(S)RightSong\n", ""},
    {"full song Intro", "(Intro)CenterSong\n", ""},
    {"center song S", "(S)CenterSong\n", ""},
    {"left print P", "(P)LeftSong\n", ""},
    {"full print P", "(P)CenterSong\n", ""},
    {"left line L", "(L)LeftLine\n", ""},
    {"right line L", "(L)RightLine\n", ""},
    {"full line L", "(L)CenterLine\n", ""},
    {"center line L", "(L)CenterLine\n", ""},
    {"left songs", "% Song justification: Left\n", ""},
    {"right songs", "% Song justification: Right\n", ""},
    {"full songs", "% Song justification: Center\n", ""},
    {"center songs", "% Song justification: Center\n", ""},
    {"newfont /Helvetica-Bold 14", "/Helvetica-Bold 14 NewFont\n", ""},
    {"newfont TitleFont 9", "TitleFont 9 NewFont\n", ""},
    {"set TitleSize 14", "/TitleSize 14 def\n", ""},
    {"set TitleFont /Times-Roman", "/TitleFont /Times-Roman def\n", ""},
    {"set INDENT  12  3 add ", "/INDENT 12  3 add  def\n", ""},
    {"set TitleSize ", "/TitleSize  def\n", ""},
    {"doublesong Intro\t3:45", "(Intro)(3:45)DoubleSong\n", ""},
    {"doubleline Intro\t3:45", "(Intro)(3:45)DoubleLine\n", ""},
    {"doublesong   Intro \t\t \t3:45\tlive ", "(Intro )(3:45\tlive )DoubleSong\n", ""},
    {"left marg", "GoLeft\n", ""},
    {"right marg", "GoRight\n", ""},
    {"full marg", "GoCenter\n", ""},
    {"wrapup", "WrapUp\n", ""},
    {"center cover", "CenterCover\n", ""},
    {"right cover", "RightCover\n", ""},
    {"left cover", "WrapUp\n%%Page: 2 2\nLeftCover\n", ""},
    {"wrapup\nleft cover", "WrapUp\nWrapUp\n%%Page: 2 2\nLeftCover\n", ""},
    {"left cover\nLEFT COVER", "WrapUp\n%%Page: 2 2\nLeftCover\nWrapUp\n%%Page: 3 3\nLeftCover\n",
     ""},

    // Strings: escapes, white space, empty text.
    {"full title Love (Live) {Demo}", "(Love \\(Live\\) \\{Demo\\})FullTitle\n", ""},
    {"full title A\\B", "(A\\B)FullTitle\n", ""},
    {"full title 100% Live", "(100% Live)FullTitle\n", ""},
    {"full title", "()FullTitle\n", ""},
    {"left title \t  padded  ", "(padded  )LeftTitle\n", ""},
    {"full title Caf\\351", "(Caf\\351)FullTitle\n", ""},
    // Backslashes that would break the literal: at the end, and in front of
    // a parenthesis.
    {"full title ends\\", "(ends\\\\)FullTitle\n", ""},
    {"full title two\\\\", "(two\\\\)FullTitle\n", ""},
    {"full title three\\\\\\", "(three\\\\\\\\)FullTitle\n", ""},
    {"full title a\\(b\\)c", "(a\\(b\\)c)FullTitle\n", ""},
    {"full title a\\\\(b", "(a\\\\\\(b)FullTitle\n", ""},
    {"full title a\\{b", "(a\\\\{b)FullTitle\n", ""},

    // Song lines and song justification.
    {"left side\n\tFirst Song", "LeftSide\n(First Song)LeftSong\n", ""},
    {" \t  spaced \t out ", "(spaced \t out )LeftSong\n", ""},
    {"left side\n \t ", "LeftSide\n()LeftSong\n", ""},
    {"left side\nright songs\n\tX", "LeftSide\n% Song justification: Right\n(X)RightSong\n", ""},
    {"right songs\nleft side\n\tX", "% Song justification: Right\nLeftSide\n(X)LeftSong\n", ""},
    {"full songs\n\tX", "% Song justification: Center\n(X)CenterSong\n", ""},
    // Before any songs or side command, songs are left-justified.
    {"\tFirst Song", "(First Song)LeftSong\n", ""},

    // Comments and empty lines are copied.
    {"% a comment (with parens\n\n%%Trailer", "% a comment (with parens\n\n%%Trailer\n", ""},
    // A form feed ends a PostScript comment, so what follows it is marked
    // as comment again; every byte is kept.
    {"% before\fshowpage", "% before\f%showpage\n", ""},
    {"%\f\f%x\f", "%\f%\f%x\f\n", ""},

    // User code blocks: copied with their case, ended by endcode in any
    // case, with or without a variation; an indented endcode does not end.
    {"begcode\n/MySize 3 def\n\tindented\n\n% c\nleft title x\n  endcode\nEndCode\nfull title "
     "After",
     "%%%%%%%%%%%%%%%%%%%%%%\n%% BEGIN USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n"
     "/MySize 3 def\n\tindented\n\n% c\nleft title x\n  endcode\n"
     "%%%%%%%%%%%%%%%%%%%%%%\n%% END USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n(After)FullTitle\n",
     ""},
    {"begcode\nTitleFont Findfont\nLEFT endcode extra",
     "%%%%%%%%%%%%%%%%%%%%%%\n%% BEGIN USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n"
     "TitleFont Findfont\n"
     "%%%%%%%%%%%%%%%%%%%%%%\n%% END USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n",
     ""},
    {"BegCode\nshowpage",
     "%%%%%%%%%%%%%%%%%%%%%%\n%% BEGIN USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n"
     "showpage\n"
     "%%%%%%%%%%%%%%%%%%%%%%\n%% END USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n",
     ""},

    // Every failure message, with the line as recognition left it.
    {"full cover", "", "inlayer: Invalid cover type (full cover)\n"},
    {"set", "", "inlayer: Nothing following set command (set)\n"},
    {"set TitleSize", "", "inlayer: No value given for set command (set TitleSize)\n"},
    {"set   ", "", "inlayer: No value given for set command (set   )\n"},
    {"newfont", "", "inlayer: No font name given for newfont command (newfont)\n"},
    {"NEWFONT /Helvetica", "",
     "inlayer: No font size given for newfont command (newfont /Helvetica)\n"},
    {"doublesong", "", "No song titles given for double song (doublesong)\n"},
    {"doublesong Intro 3:45", "",
     "No second string given for double song (doublesong Intro 3:45)\n"},
    {"DoubleLine Intro\t  ", "", "No second string given for double song (doubleline Intro)\n"},
    {"endcode", "", "EndCode without a BegCode!\n"},
    {"TITLE My Tape", "", "Error: Invalid variation (title My Tape)\n"},
    {"center side", "", "Error: Invalid variation (center side)\n"},
    {"Centre Title x", "", "Error: Command not found (centre Title x)\n"},
    {"\fx", "", "Error: Command not found (\fx)\n"},
    // After an error the translation goes on with the next line.
    {"bogus\nfull title X", "(X)FullTitle\n", "Error: Command not found (bogus)\n"},

    // Text encodings. The text of a line that is not UTF-8 goes into its
    // string literals as UTF-8, read as windows-1252; every other byte is
    // written as it stands. UTF-8 as written:
    {"full title Bj\xC3\xB6rk", "(Bj\xC3\xB6rk)FullTitle\n", ""},
    {"\t\xCE\x95\xCE\xBB \xF0\x9F\x8E\xB5", "(\xCE\x95\xCE\xBB \xF0\x9F\x8E\xB5)LeftSong\n", ""},
    // Latin-1, in every command that writes its text as a string.
    {"full title Caf\xE9", "(Caf\xC3\xA9)FullTitle\n", ""},
    {"right artist Bj\xF6rk", "(Bj\xC3\xB6rk)RightArtist\n", ""},
    {"left tab C\xF4t\xE9 A", "(C\xC3\xB4t\xC3\xA9 A)LeftTab\n", ""},
    {"tapeno N\xBA 5", "(N\xC2\xBA 5)TapeNo\n", ""},
    {"date 1 ao\xFBt", "(1 ao\xC3\xBBt)PrintDate\n", ""},
    {"nr \xA9 dbx", "(\xC2\xA9 dbx)PrintNoise\n", ""},
    {"center line \xC0 \xFF", "(\xC3\x80 \xC3\xBF)CenterLine\n", ""},
    {"left song \xA0", "(\xC2\xA0)LeftSong\n", ""},
    {" Mot\xF6rhead", "(Mot\xC3\xB6rhead)LeftSong\n", ""},
    // Valid UTF-8 and a stray byte: the whole line is windows-1252.
    {"full title Bj\xC3\xB6rk \xE9", "(Bj\xC3\x83\xC2\xB6rk \xC3\xA9)FullTitle\n", ""},
    // Backslash escapes are kept, also one in front of a converted byte.
    {"full title Caf\xE9 \\351 \\(x\\) \\\xE9 end\\",
     "(Caf\xC3\xA9 \\351 \\(x\\) \\\xC3\xA9 end\\\\)FullTitle\n", ""},
    // Both texts of a two-part line.
    {"doublesong Na\xEFve\t3:45 \x96 live", "(Na\xC3\xAFve)(3:45 \xE2\x80\x93 live)DoubleSong\n",
     ""},
    {"doubleline \x93Quoted\x94\t\x85",
     "(\xE2\x80\x9CQuoted\xE2\x80\x9D)(\xE2\x80\xA6)DoubleLine\n", ""},
    // Settings, fonts, comments and user code keep their bytes.
    {"set Caf\xE9 (Caf\xE9)", "/Caf\xE9 (Caf\xE9) def\n", ""},
    {"newfont /Caf\xE9 9", "/Caf\xE9 9 NewFont\n", ""},
    {"% Caf\xE9", "% Caf\xE9\n", ""},
    {"begcode\n(Caf\xE9) show\nendcode",
     "%%%%%%%%%%%%%%%%%%%%%%\n%% BEGIN USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n"
     "(Caf\xE9) show\n"
     "%%%%%%%%%%%%%%%%%%%%%%\n%% END USER CODE\n%%%%%%%%%%%%%%%%%%%%%%\n",
     ""},
    // Messages show the line as written.
    {"Caf\xE9 title", "", "Error: Command not found (caf\xE9 title)\n"},
    {"doublesong Caf\xE9", "", "No second string given for double song (doublesong Caf\xE9)\n"},
    // A byte order mark is no text at the start of the input, and text
    // elsewhere.
    {"\xEF\xBB\xBF"
     "full title A\n\xEF\xBB\xBF",
     "(A)FullTitle\n", "Error: Command not found (\xEF\xBB\xBF)\n"},
};

TEST(Handlers, OutputAndMessages) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    Translation t = translate(c.input);
    EXPECT_EQ(t.body, c.output);
    EXPECT_EQ(t.err, c.err);
  }
}

// Each of the bytes 0x80 to 0x9F, where windows-1252 differs from Latin-1,
// as the character that the WHATWG Encoding Standard gives it; the five
// bytes it leaves unassigned are the C1 controls of the same value.
TEST(Handlers, Windows1252Bytes0x80To0x9F) {
  const char* const characters[32] = {
      "€",      "\u0081", "‚", "ƒ", "„", "…",      "†", "‡",       // 80-87
      "ˆ",      "‰",      "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",  // 88-8F
      "\u0090", "‘",      "’", "“", "”", "•",      "–", "—",       // 90-97
      "˜",      "™",      "š", "›", "œ", "\u009D", "ž", "Ÿ",       // 98-9F
  };
  for (int i = 0; i < 32; ++i) {
    const char byte = static_cast<char>(0x80 + i);
    SCOPED_TRACE(0x80 + i);
    Translation t = translate(std::string("\tx") + byte + "y");
    EXPECT_EQ(t.body, std::string("(x") + characters[i] + "y)LeftSong\n");
  }
}

// The line limit is 511 bytes as read; the text converted to UTF-8 may be
// longer, and is written whole.
TEST(Handlers, ConvertedLineLongerThanTheLimit) {
  Translation t = translate("\t" + std::string(510, '\x80'));
  std::string euros;
  for (int i = 0; i < 510; ++i) euros += "€";
  EXPECT_EQ(t.body, "(" + euros + ")LeftSong\n");
  EXPECT_EQ(t.err, "");
}

// Where the 511-byte read splits a line of UTF-8 inside a character, both
// pieces keep their bytes; a stray byte anywhere in the line makes both
// pieces windows-1252.
TEST(Handlers, LineSplitInsideACharacter) {
  const std::string head = "\t" + std::string(509, 'a');
  Translation t = translate(head + "\xC3\xA9 x\n");
  EXPECT_EQ(t.body, "(" + std::string(509, 'a') + "\xC3)LeftSong\n");
  EXPECT_EQ(t.err, "Error: Command not found (\xA9 x)\n");

  t = translate(head + "\xC3\xA9 title \xE9\n");
  EXPECT_EQ(t.body, "(" + std::string(509, 'a') + "\xC3\x83)LeftSong\n");
  EXPECT_EQ(t.err, "Error: Command not found (\xA9 title \xE9)\n");
}

// The test report shows every line as written.
TEST(Handlers, TestModeKeepsTheBytes) {
  std::string messages;
  Diagnostics diagnostics("inlayer", &messages);
  Translator translator(cover_prologue_text(), diagnostics);
  std::string out;
  {
    InStream in("\xEF\xBB\xBF\tCaf\xE9\nFull Title Caf\xE9\n% \xE9\n");
    OutStream ofp(&out);
    translator.translate(in, ofp, CoverType::cassette, Mode::test);
  }
  EXPECT_EQ(out,
            "inlayer: Testing input cassette file ...\nCopying line: \tCaf\xE9\n"
            "Command found (title) >>full title Caf\xE9<<\n% \xE9\n");
  EXPECT_EQ(messages, "");
}

TEST(Handlers, DatCoverFraming) {
  Translation t = translate("", CoverType::dat);
  EXPECT_EQ(t.body, "");
  EXPECT_EQ(t.err, "");
}

// A description marked on its first line as one of DAT covers makes DAT
// covers unless the command line chose; the mark is a comment, copied.
TEST(Handlers, DatMarkOnTheFirstLine) {
  struct Case {
    const char* description;
    CoverType given;
    const char* cover_type;
  };
  const Case cases[] = {
      {"%%Cover: DAT\n\tSong\n", CoverType::as_marked, "DatCover"},
      {"%%Cover: DAT\r\n\tSong\n", CoverType::as_marked, "DatCover"},
      {"\xEF\xBB\xBF%%Cover: DAT\n\tSong\n", CoverType::as_marked, "DatCover"},
      {"%%Cover: DAT", CoverType::as_marked, "DatCover"},
      {"%%Cover: DAT\n\tSong\n", CoverType::cassette, "CassCover"},
      {"%%Cover: DATA\n\tSong\n", CoverType::as_marked, "CassCover"},
      {"%%cover: dat\n\tSong\n", CoverType::as_marked, "CassCover"},
      {"\n%%Cover: DAT\n\tSong\n", CoverType::as_marked, "CassCover"},
      {"\tSong\n", CoverType::as_marked, "CassCover"},
      {"\tSong\n", CoverType::dat, "DatCover"},
  };
  for (const Case& c : cases) {
    std::string messages;
    Diagnostics diagnostics("inlayer", &messages);
    std::string out;
    {
      const std::string description = c.description;
      InStream in(description);
      OutStream ofp(&out);
      Translator(cover_prologue_text(), diagnostics).translate(in, ofp, c.given, Mode::translate);
    }
    const std::string head = std::string(c.cover_type) + "\n%%Page: 1 1\nLeftCover\n";
    EXPECT_EQ(out.substr(cover_prologue_text().size(), head.size()), head)
        << c.description;
    EXPECT_EQ(messages, "");
  }
}

// The example translation: a whole description, line by line.
TEST(Handlers, WorkedExample) {
  Translation t = translate(
      "left title Greatest Hits\nfull artist The Band\nleft tab Side A\nleft side\n\tFirst Song\n"
      "right side\nright songs\n\tSecond Song\ncenter cover\nleft cover\n");
  EXPECT_EQ(t.body,
            "(Greatest Hits)LeftTitle\n(The Band)FullArtist\n(Side A)LeftTab\nLeftSide\n"
            "(First Song)LeftSong\nRightSide\n% Song justification: Right\n(Second Song)RightSong\n"
            "CenterCover\nWrapUp\n%%Page: 2 2\nLeftCover\n");
  EXPECT_EQ(t.err, "");
}

TEST(OutputHelpers, OutJust) {
  std::string messages;
  Diagnostics diagnostics("inlayer", &messages);
  const std::pair<Variation, const char*> words[] = {{Variation::left, "Left"},
                                                     {Variation::right, "Right"},
                                                     {Variation::full, "Full"},
                                                     {Variation::center, "Center"}};
  for (const auto& [just, word] : words) {
    std::string out;
    {
      OutStream ofp(&out);
      write_justification_word(just, ofp, diagnostics);
    }
    EXPECT_EQ(out, word);
  }
  EXPECT_EQ(messages, "");
  for (int bad : {0, 3, 5, 6, 7, -1, 9, 16}) {
    std::string out;
    messages.clear();
    {
      OutStream ofp(&out);
      write_justification_word(static_cast<Variation>(bad), ofp, diagnostics);
    }
    EXPECT_EQ(out, "");
    EXPECT_EQ(messages,
              "inlayer: Internal error - invalid justification (" + std::to_string(bad) + ")\n");
  }
}

// Song justification is not reset between inputs of one run.
TEST(Handlers, SongJustificationCarriesOver) {
  std::string messages;
  Diagnostics diagnostics("inlayer", &messages);
  Translator translator(cover_prologue_text(), diagnostics);
  translate_with(translator, "right songs\n", CoverType::cassette, messages);
  Translation t = translate_with(translator, "\tNext\n", CoverType::cassette, messages);
  EXPECT_EQ(t.body, "(Next)RightSong\n");
}

// Each translator keeps the state of its own run: two in one process do
// not see each other's song justification or page count.
TEST(Handlers, TranslatorsAreIndependent) {
  std::string messages;
  Diagnostics diagnostics("inlayer", &messages);
  Translator first(cover_prologue_text(), diagnostics);
  Translator second(cover_prologue_text(), diagnostics);
  EXPECT_EQ(translate_with(first, "right songs\nleft cover\n", CoverType::cassette, messages).body,
            "% Song justification: Right\nWrapUp\n%%Page: 2 2\nLeftCover\n");
  EXPECT_EQ(translate_with(second, "\tX\n", CoverType::cassette, messages).body, "(X)LeftSong\n");
  EXPECT_EQ(translate_with(first, "\tY\n", CoverType::cassette, messages).body, "(Y)RightSong\n");
}

// Keeps what it is told: the line of each literal, and the literal.
class LiteralLog final : public LiteralObserver {
 public:
  void literal_written(long file_line, std::string_view literal) override {
    told.emplace_back(file_line, std::string(literal));
  }
  std::vector<std::pair<long, std::string>> told;
};

// A watched translation tells the line of the file behind every literal it
// writes from the description's text, and writes what it writes unwatched.
// A line longer than 511 bytes, read in pieces, is one line of the file;
// user code, settings and comments write no such literal, but their lines
// count.
TEST(Handlers, WatchedTranslationTellsTheLineOfEveryLiteral) {
  std::string words;  // 51 words of 10 bytes: behind a tab, a whole piece
  for (int i = 0; i < 51; ++i) words += "xxxxxxxxx ";
  const struct {
    std::string description;
    std::vector<std::pair<long, std::string>> told;
  } cases[] = {
      {"% a comment (C)\n"
       "full title A (B)\n"
       "\n"
       "\tSong\n"
       "doublesong L\tR\n"
       "left side\n"
       "set X (Y)\n"
       "begcode\n"
       "(Code) show\n"
       "\t(Indented) show\n"
       "endcode\n"
       "\tLast\n"
       "bogus (Z)\n"
       "doublesong (No tab)\n"
       "date 1 May 1990",
       {{2, "(A \\(B\\))"},
        {4, "(Song)"},
        {5, "(L)"},
        {5, "(R)"},
        {12, "(Last)"},
        {15, "(1 May 1990)"}}},
      // Two pieces of line 1; 511 bytes and an empty piece on line 2.
      {"\t" + words + "full title Tail\n\t" + std::string(510, 'y') + "\n\tZ\n",
       {{1, "(" + words + ")"}, {1, "(Tail)"}, {2, "(" + std::string(510, 'y') + ")"}, {3, "(Z)"}}},
      // A byte order mark, carriage returns, a windows-1252 line written as
      // UTF-8.
      {"\xEF\xBB\xBF\tA\r\n\r\n\tCaf\xE9\r\n", {{1, "(A)"}, {3, "(Caf\xC3\xA9)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    std::string messages;
    Diagnostics diagnostics("inlayer", &messages);
    LiteralLog log;
    Translator watched(cover_prologue_text(), diagnostics, &log);
    const Translation t = translate_with(watched, c.description, CoverType::cassette, messages);
    EXPECT_EQ(log.told, c.told);
    const Translation unwatched = translate(c.description);
    EXPECT_EQ(t.body, unwatched.body);
    EXPECT_EQ(t.err, unwatched.err);
  }
}

}  // namespace
