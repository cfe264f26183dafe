// Text in UTF-8, read back from Ghostscript: the glyphs drawn for each kind
// of byte sequence in both prologue variants, the glyph tables against the
// Adobe Glyph List and the six fonts, widths against fonts re-encoded with
// the expected glyph names, and the layout procedures with accented text.
//
// Expected glyph names are those of the Adobe Glyph List for the characters
// that the bytes encode (RFC 3629); the layout figures come from the cover
// geometry, as in layout_test.cpp. A byte escape that a letter a to f
// follows is written in octal, which a hexadecimal one would swallow.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gs_trace.h"
#include "support.h"

namespace {

// A PostScript string literal of `bytes`: every byte outside printable
// ASCII, and every parenthesis and backslash, as an octal escape.
std::string ps_literal(const std::string& bytes) {
  std::string out = "(";
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '(' && c != ')' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char oct[8];
      std::snprintf(oct, sizeof oct, "\\%03o", c);
      out += oct;
    }
  }
  return out + ")";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kSixFonts = {"Helvetica",     "Helvetica-Bold",  "Helvetica-Narrow",
                                            "Palatino-Bold", "Palatino-Italic", "Times-Bold"};

std::string six_fonts_array() {
  std::string a = "[";
  for (const std::string& f : kSixFonts) a += " /" + f;
  return a + " ]";
}

// ------------------------------------------------------------- decoding

// Behind the prologue: every string shown through the font's encoding is
// reported as "S bytes", every glyph drawn by name as "G name". Two Type 3
// fonts, one of them with a CharStrings entry as some converters write.
const char* const kDrawnProbe = R"(
/show { (S ) print dup print (\n) print systemdict /show get exec } def
/glyphshow {
  (G ) print dup 64 string cvs print (\n) print systemdict /glyphshow get exec
} def
/MakeTypeThree {	% name extra -> -
  8 dict begin
  /FontType 3 def
  /FontMatrix [0.001 0 0 0.001 0 0] def
  /FontBBox [0 0 500 500] def
  /Encoding StandardEncoding def
  /BuildChar { pop pop 500 0 0 0 500 500 setcachedevice } def
  exec
  currentdict end definefont pop
} def
/TypeThree {} MakeTypeThree
/TypeThreeNamed { /CharStrings 1 dict def } MakeTypeThree
)";

struct DrawnCase {
  const char* what;
  const char* setup;  // PostScript run before the string is shown
  std::string text;   // the bytes of the string
  std::vector<std::string> drawn;
};

const DrawnCase kDrawnCases[] = {
    {"plain ASCII", "", "Abc", {"S Abc"}},
    // Well-formed sequences, by glyph name; the ASCII between them by show.
    {"two bytes, Latin-1", "", "Bj\xC3\xB6rk", {"S Bj", "G odieresis", "S rk"}},
    {"two bytes, Latin Extended-A",
     "",
     "\xC5\x81\xC3\263d\xC5\xBA",
     {"G Lslash", "G oacute", "S d", "G zacute"}},
    {"two bytes, Greek", "", "\xCE\xB1\xCE\xAC", {"G alpha", "G alphatonos"}},
    {"two bytes, Cyrillic", "", "\xD0\x96\xD1\x91", {"G afii10024", "G afii10071"}},
    {"three bytes, punctuation",
     "",
     "\xE2\x80\x93\xE2\x82\xAC\xE2\x84\xA2",
     {"G endash", "G Euro", "G trademark"}},
    {"a name the font holds as uniXXXX", "", "\xCE\x94\xE2\x80\x82", {"G uni0394", "G uni2002"}},
    {"no-break space, by ISOLatin1Encoding", "", "\xC2\xA0", {"G space"}},
    {"four bytes, an emoji", "", "\xF0\x9F\x98\x80", {"G question"}},
    {"four bytes, the last code point", "", "\xF4\x8F\xBF\xBF", {"G question"}},
    {"a C1 control", "", "\xC2\x80", {"G question"}},
    // Everything else goes through the font's encoding, byte for byte.
    {"overlong, two bytes", "", "\xC0\xAF", {"S \xC0\xAF"}},
    {"overlong, three bytes", "", "\xE0\x80\xAF", {"S \xE0\x80\xAF"}},
    {"overlong, four bytes", "", "\xF0\x80\x80\xAF", {"S \xF0\x80\x80\xAF"}},
    {"a surrogate", "", "\xED\xA0\x80", {"S \xED\xA0\x80"}},
    {"past U+10FFFF", "", "\xF4\x90\x80\x80", {"S \xF4\x90\x80\x80"}},
    {"a five-byte lead", "", "\xF8\x88\x80\x80\x80", {"S \xF8\x88\x80\x80\x80"}},
    {"cut short at the end", "", "ab\xE2\x82", {"S ab\xE2\x82"}},
    {"cut short before ASCII", "", "\xE2\x82x\xC3\xA9", {"S \xE2\x82x", "G eacute"}},
    {"a stray continuation byte", "", "a\200b", {"S a\200b"}},
    {"a lone en dash escape", "", "1\2612", {"S 1\2612"}},
    {"a lone em dash escape at the end", "", "x\xD0", {"S x\xD0"}},
    // An em dash and a left double quote escape in a row are the UTF-8 of
    // a hard sign; Utf8Text false prints them as before.
    {"em dash and quote escapes", "", "\xD0\xAA", {"G afii10044"}},
    {"Utf8Text false", "/Utf8Text false def", "\xD0\xAA", {"S \xD0\xAA"}},
    {"FallbackGlyph", "/FallbackGlyph /bullet def", "\xF0\x9F\x98\x80", {"G bullet"}},
    // A letter and a combining mark: the precomposed glyph where the font
    // has one, else the letter and the mark on their own.
    {"o and a diaeresis", "", "Bjo\xCC\x88rk", {"S Bj", "G odieresis", "S rk"}},
    {"c and a caron", "", "c\xCC\x8C", {"G ccaron"}},
    {"g and a cedilla", "", "g\xCC\xA7", {"G gcommaaccent"}},
    {"s and a comma below", "", "s\xCC\xA6", {"G scommaaccent"}},
    // T and t with a comma below are U+021A and U+021B, which have no name
    // in the glyph list; its Tcommaaccent and tcommaaccent are U+0162 and
    // U+0163, T and t with a cedilla.
    {"T and a comma below", "", "T\xCC\xA6", {"G uni021A"}},
    {"t and a comma below", "", "t\xCC\xA6", {"G uni021B"}},
    {"t and a cedilla", "", "t\xCC\xA7", {"G tcommaaccent"}},
    {"Cyrillic i and a breve", "", "\xD0\xB8\xCC\x86", {"G afii10075"}},
    {"Cyrillic ie and a diaeresis", "", "\xD0\x95\xCC\x88", {"G afii10023"}},
    {"alpha and an acute", "", "\xCE\xB1\xCC\x81", {"G alphatonos"}},
    {"Omega and an acute", "", "\xCE\xA9\xCC\x81", {"G Omegatonos"}},
    {"iota, diaeresis and acute", "", "\xCE\xB9\xCC\x88\xCC\x81", {"G iotadieresistonos"}},
    {"x and a diaeresis", "", "x\xCC\x88", {"G x", "G question"}},
    {"L and a dot above", "", "L\xCC\x87", {"G L", "G question"}},
    {"a mark alone", "", "\xCC\x88", {"G question"}},
    // Other fonts: drawn by name too, unless the font has no glyph names.
    {"Courier by NewFont", "/Courier 9 NewFont", "\xC3\xA9\xC5\x82", {"G eacute", "G lslash"}},
    {"Times-Roman by NewFont", "/Times-Roman 9 NewFont", "\xD0\x96", {"G afii10024"}},
    {"a Type 3 font", "/TypeThree 9 NewFont", "Bj\xC3\xB6rk", {"S Bj\xC3\xB6rk"}},
    {"a Type 3 font with CharStrings", "/TypeThreeNamed 9 NewFont", "\xC3\xB6", {"S \xC3\xB6"}},
};

// Runs every case behind `prologue`; one list of reports per case.
std::vector<std::vector<std::string>> draw_cases(const std::string& prologue, GsRun& run) {
  std::string program = kDrawnProbe;
  for (const DrawnCase& c : kDrawnCases) {
    program += std::string("(case\\n) print /Utf8Text true def /FallbackGlyph /question def ") +
               "/Helvetica 10 NewFont 72 72 moveto " + c.setup + " " + ps_literal(c.text) +
               " ShowText\n";
  }
  program += "(stack ) print count =\n";
  ScratchDir dir;
  run = run_gs({prologue, dir.write("drawn.ps", program)});
  std::vector<std::vector<std::string>> cases;
  for (const std::string& line : lines_of(run.out)) {
    if (line == "case") {
      cases.emplace_back();
    } else if (!cases.empty() && line.rfind("stack ", 0) != 0) {
      cases.back().push_back(line);
    }
  }
  return cases;
}

class DrawnGlyphs : public testing::TestWithParam<bool> {};

TEST_P(DrawnGlyphs, EachSequenceByNameOrThroughTheEncoding) {
  const bool prepender = GetParam();
  GsRun run;
  auto cases = draw_cases(prepender ? prepender_prologue_file() : cover_prologue_file(), run);
  ASSERT_FALSE(run.failed()) << run.summary();
  EXPECT_NE(run.out.find("stack 0\n"), std::string::npos) << run.out;
  ASSERT_EQ(cases.size(), std::size(kDrawnCases)) << run.out;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i], kDrawnCases[i].drawn) << kDrawnCases[i].what;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, DrawnGlyphs, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Prepender" : "Cover");
                         });

// Byte soup from a fixed seed, well-formed UTF-8 and broken sequences mixed
// with ASCII, through every kind of layout and in both prologue variants:
// no PostScript error, nothing left on the stack.
TEST_P(DrawnGlyphs, RandomBytesLayOutCleanly) {
  const std::string pieces[] = {"a",
                                "Zz ",
                                " ",
                                "\xC3\xB6",
                                "\xCE\xB1",
                                "\xD0\x96",
                                "\xE2\x80\x93",
                                "\xF0\x9F\x98\x80",
                                "\xCC\x88",
                                "\xCC",
                                "\x80",
                                "\xBF",
                                "\xC0",
                                "\xE2\x82",
                                "\xED\xA0\x80",
                                "\xF4\x90",
                                "\xFF",
                                "(",
                                "\\"};
  std::mt19937 random(20261212);
  std::string program = "CassCover LeftCover (T)FullTitle LeftSide\n";
  const char* const calls[] = {"LeftSong", "CenterSong", "RightSong", "FullTitle", "PrintDate"};
  for (int n = 0; n < 120; ++n) {
    std::string text;
    for (int k = static_cast<int>(random() % 24); k >= 0; --k) {
      text += pieces[random() % std::size(pieces)];
    }
    program += ps_literal(text) + calls[n % std::size(calls)] + "\n";
    if (n % 10 == 9)
      program += ps_literal(text) + ps_literal("x" + text.substr(0, 3)) + "DoubleSong\n";
  }
  program += "(stack ) print count =\n";
  ScratchDir dir;
  GsRun run = run_gs({GetParam() ? prepender_prologue_file() : cover_prologue_file(),
                      dir.write("soup.ps", program)});
  ASSERT_FALSE(run.failed()) << run.summary();
  EXPECT_NE(run.out.find("stack 0\n"), std::string::npos) << run.out;
}

// The settings and fonts of a description, as the translator writes them:
// set FallbackGlyph and Utf8Text, a font by set and one by newfont. A user
// code block reports what is drawn (not what is measured on the null
// device): "G name font" by glyph name, "S bytes" through the encoding.
TEST(DescriptionText, SettingsAndFontsAsTheTranslatorWritesThem) {
  const std::string description =
      "begcode\n"
      "/Measuring { currentdevice getdeviceprops >> /Name get (null) eq } def\n"
      "/show { Measuring not { (S ) print dup print (\\n) print } if\n"
      "  systemdict /show get exec } def\n"
      "/glyphshow { Measuring not { (G ) print dup =only ( ) print\n"
      "  currentfont /FontName get =only (\\n) print } if systemdict /glyphshow get exec } def\n"
      "endcode\n"
      "set FallbackGlyph /bullet\n"
      "set TitleFont /Times-Roman\n"
      "full title Bj\xC3\xB6rk \xF0\x9F\x98\x80\n"
      "newfont /Courier 9\n"
      "center line \xC5\x81\xC3\263d\xC5\xBA\n"
      "set Utf8Text false\n"
      "full artist \xD0\xAA\n";
  ScratchDir dir;
  RunResult translated = run_program({inlayer_path(), dir.write("settings.cov", description)});
  ASSERT_EQ(translated.status, 0) << translated.err;
  GsRun run = run_gs({dir.write("settings.ps", translated.out)});
  ASSERT_FALSE(run.failed()) << run.summary();
  // The finding that the fallback glyph gives at the end of the page is
  // not what this test reads: it is kept apart.
  EXPECT_EQ(lines_of(split_findings(run.out).other),
            (std::vector<std::string>{
                "S Bj", "G odieresis Times-Roman", "S rk ", "G bullet Times-Roman",
                "G Lslash Courier", "G oacute Courier", "S d", "G zacute Courier", "S \xD0\xAA"}));
}

// ---------------------------------------------------------- glyph tables

// Every name in the table stands, in the Adobe Glyph List, for the code of
// its place, and all six fonts hold it.
TEST(GlyphTables, NamesAreTheGlyphListsAndTheFontsHoldThem) {
  const std::string program = "/Fonts " + six_fonts_array() + R"( def
GlyphBlocks {
  dup 0 get /First exch def
  1 1 2 index length 1 sub {
    1 index exch 2 copy get dup null eq { pop pop pop } {
      exch 1 sub First add =only ( ) print
      dup =only ( ) print
      AdobeGlyphList 1 index known { AdobeGlyphList 1 index get } { -1 } ifelse =only ( ) print
      0 Fonts { findfont /CharStrings get 2 index known { 1 add } if } forall = pop pop
    } ifelse
  } for
  pop
} forall
)";
  ScratchDir dir;
  GsRun run = run_gs({cover_prologue_file(), dir.write("tables.ps", program)});
  ASSERT_FALSE(run.failed()) << run.summary();
  int names = 0;
  for (const std::string& line : lines_of(run.out)) {
    std::istringstream in(line);
    long code = 0, listed = 0;
    std::string name;
    int fonts = 0;
    ASSERT_TRUE(in >> code >> name >> listed >> fonts) << line;
    SCOPED_TRACE(line);
    EXPECT_EQ(listed, code) << "the glyph list gives this name another code";
    EXPECT_EQ(fonts, 6) << "not every font holds the name";
    ++names;
  }
  EXPECT_GT(names, 0) << run.out;
}

// The repertoire that every cover can print: in each of the six fonts each of
// these characters resolves to a glyph the font holds, by the name that the
// glyph list gives it (Latin-1 by ISOLatin1Encoding), never to the fallback.
TEST(GlyphTables, TheSixFontsPrintLatinGreekCyrillicAndPunctuation) {
  std::vector<long> codes;
  for (long c = 0xA0; c <= 0x17F; ++c) codes.push_back(c);  // Latin-1, Latin Extended-A
  for (long c = 0x386; c <= 0x3CE; ++c) {                   // Greek, less three unassigned
    if (c != 0x38B && c != 0x38D && c != 0x3A2) codes.push_back(c);
  }
  for (long c = 0x400; c <= 0x45F; ++c) codes.push_back(c);  // Cyrillic
  for (long c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021,
                 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC}) {
    codes.push_back(c);
  }
  ASSERT_EQ(codes.size(), 96u + 128 + 70 + 96 + 16);

  std::string list = "[";
  for (long c : codes) list += " " + std::to_string(c);
  const std::string program = "/FallbackGlyph /NoGlyph def\n" + six_fonts_array() + " {\n" +
                              "  dup 10 NewFont " + list + R"( ] {
    1 index =only ( ) print dup =only ( ) print
    dup GlyphName dup =only ( ) print
    AdobeGlyphList exch 2 copy known { get } { pop pop -1 } ifelse =only ( ) print
    dup 16#A0 ge 1 index 16#FF le and { ISOLatin1Encoding exch get } { pop /none } ifelse =
  } forall
  pop
} forall
)";
  ScratchDir dir;
  GsRun run = run_gs({cover_prologue_file(), dir.write("repertoire.ps", program)});
  ASSERT_FALSE(run.failed()) << run.summary();
  std::size_t resolved = 0;
  for (const std::string& line : lines_of(run.out)) {
    std::istringstream in(line);
    std::string font, name, latin1;
    long code = 0, listed = 0;
    ASSERT_TRUE(in >> font >> code >> name >> listed >> latin1) << line;
    SCOPED_TRACE(line);
    char uni[16];
    std::snprintf(uni, sizeof uni, "uni%04lX", static_cast<unsigned long>(code));
    EXPECT_NE(name, "NoGlyph");
    if (code <= 0xFF) {
      // By ISOLatin1Encoding, which names the no-break space and the soft
      // hyphen space and hyphen.
      EXPECT_EQ(name, latin1);
      EXPECT_TRUE(listed == code || code == 0xA0 || code == 0xAD);
    } else {
      EXPECT_TRUE(listed == code || name == uni) << "a glyph of another character";
    }
    ++resolved;
  }
  EXPECT_EQ(resolved, codes.size() * kSixFonts.size()) << run.out;
}

// Beyond the scripts: every glyph that the glyph list names for a character
// from 128 up, and that all six fonts hold (superscripts, fractions,
// arrows, signs such as the musical notes, the fi ligature), prints for
// that character, by a name the glyph list gives it or as uniXXXX; none
// of them is the fallback.
TEST(GlyphTables, EveryCharacterTheSixFontsHoldPrints) {
  const std::string program = "/Fonts " + six_fonts_array() + R"( def
/FallbackGlyph /NoGlyph def
/Helvetica findfont /CharStrings get {
  pop /Name exch def
  AdobeGlyphList Name known {
    AdobeGlyphList Name get dup type /integertype eq
    { dup 128 ge
      0 Fonts { findfont /CharStrings get Name known { 1 add } if } forall 6 eq and
      { Fonts {
          10 NewFont
          dup =only ( ) print dup GlyphName dup =only ( ) print
          AdobeGlyphList exch 2 copy known { get } { pop pop -1 } ifelse =
        } forall
      } if
      pop
    }
    { pop }
    ifelse
  } if
} forall
)";
  ScratchDir dir;
  GsRun run = run_gs({cover_prologue_file(), dir.write("held.ps", program)});
  ASSERT_FALSE(run.failed()) << run.summary();
  std::size_t checked = 0;
  bool note_seen = false;
  for (const std::string& line : lines_of(run.out)) {
    std::istringstream in(line);
    long code = 0, listed = 0;
    std::string name;
    ASSERT_TRUE(in >> code >> name >> listed) << line;
    SCOPED_TRACE(line);
    char uni[16];
    std::snprintf(uni, sizeof uni, "uni%04lX", static_cast<unsigned long>(code));
    EXPECT_NE(name, "NoGlyph");
    // Latin-1 goes by ISOLatin1Encoding, whose names for the no-break space
    // and the soft hyphen are those of space and hyphen.
    EXPECT_TRUE(listed == code || name == uni || code == 0xA0 || code == 0xAD);
    note_seen = note_seen || code == 0x266A;
    ++checked;
  }
  EXPECT_TRUE(note_seen) << "fixture: the fonts hold the musical note";
  EXPECT_GT(checked, 6u * 500) << run.out;
}

// --------------------------------------------------------------- widths

struct WidthCase {
  const char* what;
  std::string text;
  std::vector<const char*> glyphs;  // what it must measure like
};

const WidthCase kWidthCases[] = {
    {"Latin",
     "Bj\xC3\xB6rk Dvo\xC5\x99\xC3\xA1k \xC5\x81\xC3\263d\xC5\xBA",
     {"B", "j", "odieresis", "r", "k", "space", "D", "v", "o", "rcaron", "aacute", "k", "space",
      "Lslash", "oacute", "d", "zacute"}},
    {"Greek and Cyrillic",
     "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC "
     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xCE\x94\xCE\xBC",
     {"Epsilon", "lambda", "lambda", "eta", "nu", "iota", "kappa", "alphatonos", "space",
      "afii10033", "afii10082", "afii10074", "afii10067", "afii10070", "afii10084", "space",
      "uni0394", "uni03BC"}},
    {"punctuation",
     "\xE2\x80\x9CQuote\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA6 \xE2\x82\xAC \xE2\x84\xA2",
     {"quotedblleft", "Q", "u", "o", "t", "e", "quotedblright", "space", "endash", "space",
      "ellipsis", "space", "Euro", "space", "trademark"}},
    {"decomposed",
     "Bjo\xCC\x88rk \xD0\xB8\xCC\x86",
     {"B", "j", "odieresis", "r", "k", "space", "afii10075"}},
    {"old escapes and a stray byte", "a\261b\xD0", {"a", "endash", "b", "emdash"}},
    {"emoji", "x\xF0\x9F\x98\x80", {"x", "question"}},
};

// In the six fonts, in a cover's coordinates, at the resolution of the null
// device and at 150 dpi: TextWidth of each string equals stringwidth of the
// same font re-encoded with exactly the expected glyphs, and ShowText
// advances the pen by that much.
TEST(Widths, EqualTheFontReencodedWithTheExpectedGlyphs) {
  std::string program = R"(
/Reencode {	% fontname names -> -   /Reencoded: code k+1 draws names[k]
  /TestNames exch def
  findfont dup length dict begin
  { 1 index /FID ne { def } { pop pop } ifelse } forall
  /Encoding 256 array def
  0 1 255 { Encoding exch /.notdef put } for
  0 1 TestNames length 1 sub { Encoding exch dup 1 add exch TestNames exch get put } for
  currentdict end /Reencoded exch definefont pop
} def
/Codes { dup string exch 1 sub 0 exch 1 exch { 1 index exch dup 1 add put } for } def
/Measure {	% fontname text names -> -
  2 index exch Reencode
  /Reencoded findfont 9 scalefont setfont
  TestNames length Codes stringwidth pop /Expected exch def
  exch 9 NewFont
  dup TextWidth pop /Measured exch def
  40 100 moveto ShowText currentpoint pop 40 sub /Drawn exch def
  Expected =only ( ) print Measured =only ( ) print
  Expected Measured eq =only ( ) print Drawn =
} def
CassCover LeftCover
)";
  for (const WidthCase& c : kWidthCases) {
    std::string names = "[";
    for (const char* g : c.glyphs) names += std::string(" /") + g;
    program +=
        six_fonts_array() + " { " + ps_literal(c.text) + " " + names + " ] Measure } forall\n";
  }
  ScratchDir dir;
  const std::string file = dir.write("widths.ps", program);
  for (const char* resolution : {"", "150"}) {
    SCOPED_TRACE(*resolution ? "150 dpi" : "null device");
    std::vector<std::string> args;
    if (*resolution) args = {"-sDEVICE=pgmraw", "-r150", "-sOutputFile=/dev/null"};
    args.push_back(cover_prologue_file());
    args.push_back(file);
    RunResult run = run_ghostscript(args, 20);
    ASSERT_EQ(run.status, 0) << run.err << run.out.substr(0, 2000);
    std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), std::size(kWidthCases) * kSixFonts.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(std::string(kWidthCases[i / kSixFonts.size()].what) + " in " +
                   kSixFonts[i % kSixFonts.size()] + ": " + lines[i]);
      std::istringstream in(lines[i]);
      double expected = 0, measured = 0, drawn = 0;
      std::string equal;
      ASSERT_TRUE(in >> expected >> measured >> equal >> drawn);
      EXPECT_GT(expected, 0);
      EXPECT_EQ(equal, "true") << "measured " << measured << ", re-encoded " << expected;
      EXPECT_NEAR(drawn, expected, 1e-4);
    }
  }
}

// ------------------------------------------------------------ layout

// Hundredths of a point are the layout tests' tolerance; the text procedures
// measure what they draw exactly, so a thousandth holds here.
constexpr double kExact = 0.001;

TEST(AccentedLayout, TitlesCentreExactly) {
  const std::string full =
      "Mot\xC3\xB6rhead Caf\xC3\xA9 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1";
  const std::string half = "\xC5\x81\xC3\263d\xC5\xBA \xD0\x9C\xD0\xB8\xD1\x80";
  struct Row {
    const char* setup;
    const std::string& text;
    const char* call;
    double centre, y;
    const char* font;
  };
  const Row rows[] = {
      {"CassCover", full, "FullTitle", 144, 375.8, "Helvetica"},
      {"DatCover", full, "FullTitle", 102.24, 303.8, "Helvetica"},
      {"CassCover", half, "RightArtist", 216, 392.4, "Helvetica-Bold"},
      {"CassCover /TitleFont /Times-Italic def", half, "LeftTitle", 72, 375.8, "Times-Italic"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.setup) + " " + r.call);
    Trace t = run_traced(std::string(r.setup) + " LeftCover TraceShowText " + ps_literal(r.text) +
                         r.call);
    ASSERT_TRUE(ran_cleanly(t));
    const Shown& s = t.text(r.text);
    EXPECT_NEAR(s.centre(), r.centre, kExact);
    EXPECT_NEAR(s.y, r.y, kExact);
    EXPECT_EQ(s.asked, r.font);
    EXPECT_NEAR(s.size, 12, kExact);
  }
}

// Tried at 12 points and then at 0.8 of the size before, until it fits
// between LM + INDENT and RM; shown centred at the first size that fits.
TEST(AccentedLayout, WideTitleShrinksUntilItFits) {
  const std::string title =
      "Gr\xC3\xB6\xC3\x9Fte Erfolge der Sechziger, Siebziger, Achtziger und Neunziger Bd. 2";
  Trace t = run_traced("CassCover LeftCover TraceShowText " + ps_literal(title) + "FullTitle");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& s = t.text(title);
  const double width_per_point = s.width() / s.size;
  std::vector<double> tried = {12};
  while (10 + tried.back() * width_per_point >= 288) tried.push_back(tried.back() * 0.8);
  ASSERT_GE(tried.size(), 3u) << "fixture: the title must shrink twice";
  std::vector<double> sizes = t.font_sizes();  // the cover's 10 first
  ASSERT_EQ(sizes.size(), tried.size() + 1);
  for (std::size_t i = 0; i < tried.size(); ++i) EXPECT_NEAR(sizes[i + 1], tried[i], kTol) << i;
  EXPECT_NEAR(s.size, tried.back(), kTol);
  EXPECT_NEAR(s.centre(), 144, kExact);
}

TEST(AccentedLayout, RightSongEndsAtRM) {
  const std::string song =
      "Dvo\xC5\x99\xC3\xA1k \xE2\x80\x93 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  Trace t = run_traced("CassCover LeftCover LeftSide TraceShowText " + ps_literal(song) +
                       "RightSong " + ps_literal(song) + "RightLine");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.text(song).ex, 134, kExact);  // RM of the left column: 144 - 10
  EXPECT_NEAR(t.text(song).y, 338.56, kTol);
  EXPECT_NEAR(t.text(song, 1).ex, 134, kExact);
  EXPECT_NEAR(t.text(song, 1).y, 327.92, kTol);
}

TEST(AccentedLayout, SongWrapsAtSpacesWithDoubleIndent) {
  const std::string first = "\xC3\x85lborg", second = "G\xC3\xB6teborg",
                    third = "Counterrevolution\xC3\xA4ries";
  Trace t =
      run_traced("CassCover LeftCover LeftSide TraceShowText " +
                 ps_literal(first + " " + second + " " + third + " x") + "LeftSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  std::vector<std::string> texts;
  for (const Shown& s : t.texts) texts.push_back(s.text);
  // Too wide as a whole: each word is shown with the space behind it.
  EXPECT_EQ(texts, (std::vector<std::string>{first, " ", second, " ", third, " ", "x", "Next"}));
  ASSERT_EQ(t.texts.size(), 8u);
  const std::vector<Shown>& w = t.texts;
  EXPECT_NEAR(w[0].x, 10, kTol);
  EXPECT_NEAR(w[0].y, 338.56, kTol);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(w[i].x, w[i - 1].ex, kExact) << i;
  ASSERT_GE(w[3].ex + w[4].width(), 134) << "fixture: the third word must not fit";
  EXPECT_NEAR(w[4].x, 20, kTol);
  EXPECT_NEAR(w[4].y, 327.92, kTol);
  EXPECT_NEAR(w[5].x, w[4].ex, kExact);
  EXPECT_NEAR(w[6].x, w[5].ex, kExact);
  EXPECT_NEAR(w[7].x, 10, kTol);
  EXPECT_NEAR(w[7].y, 317.28, kTol);
}

TEST(AccentedLayout, TwoPartLinesEndAtRM) {
  const std::string left = "Mot\xC3\xB6rhead",
                    right = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 3:45";
  const std::string long_left = "Mitternachtszug nach G\xC3\xB6teborg",
                    long_right = "Remastered \xC3\211dition 2003 \xE2\x80\x93 Bonus";
  Trace t = run_traced("CassCover LeftCover LeftSide TraceShowText " + ps_literal(left) +
                       ps_literal(right) + "DoubleSong " + ps_literal(long_left) +
                       ps_literal(long_right) + "DoubleSong (Next)LeftSong");
  ASSERT_TRUE(ran_cleanly(t));
  const Shown& l = t.text(left);
  const Shown& r = t.text(right);
  EXPECT_NEAR(l.x, 10, kTol);
  EXPECT_NEAR(l.y, 338.56, kTol);
  EXPECT_NEAR(r.ex, 134, kExact);
  EXPECT_NEAR(r.y, 338.56, kTol);
  EXPECT_EQ(r.asked, "Palatino-Italic");
  EXPECT_NEAR(r.size, 6, kTol);
  // The second right part does not fit behind its left part: it ends at RM
  // one line of 6 points lower.
  const Shown& ll = t.text(long_left);
  const Shown& lr = t.text(long_right);
  ASSERT_LT(ll.ex, 134) << "fixture: the left part must fit";
  ASSERT_GE(ll.ex + lr.width(), 134) << "fixture: the right part must not fit behind it";
  EXPECT_NEAR(ll.y, 327.92, kTol);
  EXPECT_NEAR(lr.ex, 134, kExact);
  EXPECT_NEAR(lr.y, 327.92 - 7.98, kTol);
  EXPECT_NEAR(t.text("Next").y, 327.92 - 7.98 - 10.64, kTol);
}

// The date and noise labels and the tape number go through the same
// procedures: their accented text follows the label exactly.
TEST(AccentedLayout, LabelsAndTapeNumber) {
  const std::string date = "1 \xD0\xBC\xD0\xB0\xD1\x8F 2026", note = " \xE2\x80\x93 Dolby B",
                    number = "\xE2\x84\x96 17";
  Trace t = run_traced("CassCover LeftCover TraceShowText " + ps_literal(date) + "PrintDate " +
                       ps_literal(note) + "PrintNoise " + ps_literal(number) +
                       "TapeNo (after) TracePoint");
  ASSERT_TRUE(ran_cleanly(t));
  EXPECT_NEAR(t.text(date).x, t.text("Date: ").ex, kExact);
  EXPECT_NEAR(t.text(date).y, 425.1, kTol);
  EXPECT_NEAR(t.text(note).x, t.text("N.R.").ex, kExact);
  EXPECT_NEAR(t.text(note).y, 411.8, kTol);
  // Upwards along the right edge, from (286, 372.8) on the cover.
  EXPECT_NEAR(t.text(number).x, 372.8, kTol);
  EXPECT_NEAR(t.text(number).y, -286, kTol);
  EXPECT_GT(t.text(number).ex, t.text(number).x);
  EXPECT_NEAR(t.point("after").x, 286, kTol);
  EXPECT_NEAR(t.point("after").y, 372.8, kTol);
}

}  // namespace
