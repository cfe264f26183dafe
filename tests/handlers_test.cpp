// Handlers and output helpers: description lines in, PostScript lines and
// messages out. Tabs in the tables are written as \t.
#include <gtest/gtest.h>

#include <string>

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
    {"full title Caf\xe9", "(Caf\xe9)FullTitle\n", ""},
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
};

TEST(Handlers, OutputAndMessages) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    Translation t = translate(c.input);
    EXPECT_EQ(t.body, c.output);
    EXPECT_EQ(t.err, c.err);
  }
}

TEST(Handlers, DatCoverFraming) {
  Translation t = translate("", CoverType::dat);
  EXPECT_EQ(t.body, "");
  EXPECT_EQ(t.err, "");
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

}  // namespace
