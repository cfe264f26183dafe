// A cover in Latin, Greek and Cyrillic, translated by inlayer and made into
// a PDF with ps2pdf as the README shows, embeds every font it uses and
// gives its text back through pdftotext; so does a cover described in
// Latin-1, as older editors save it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

// The tests need ps2pdf, which comes with Ghostscript, and pdftotext and
// pdffonts from poppler-utils; where tests/run.sh requires every tool a
// missing one fails the test, elsewhere it skips it.
class PdfText : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"ps2pdf", "pdftotext", "pdffonts"}) {
      if (!installed_tool(tool).empty()) continue;
      if (std::getenv("INLAYER_REQUIRE_GS") != nullptr) FAIL() << tool << " is not installed";
      GTEST_SKIP() << tool << " is not installed";
    }
  }
};

// Translates `description` in `dir` and makes cover.pdf of it as the README
// does. Returns false, with the test failed, when that goes wrong.
bool make_pdf(const std::string& description, const ScratchDir& dir) {
  RunResult translated = run_program(
      {inlayer_path(), "-o", dir.file("cover.ps"), dir.write("cover.cov", description)});
  EXPECT_EQ(translated.status, 0) << translated.err;
  EXPECT_EQ(translated.err, "");
  RunResult made =
      run_program({installed_tool("ps2pdf"), "-dSAFER", "-dPDFSETTINGS=/prepress",
                   "-dAutoRotatePages=/None", dir.file("cover.ps"), dir.file("cover.pdf")},
                  "", "", 60);
  EXPECT_EQ(made.status, 0) << made.err << made.out;
  EXPECT_EQ(made.out + made.err, "");
  return translated.status == 0 && made.status == 0;
}

// The text of cover.pdf in `dir`, as pdftotext reads it.
std::string pdf_text(const ScratchDir& dir) {
  RunResult text = run_program({installed_tool("pdftotext"), dir.file("cover.pdf"), "-"});
  EXPECT_EQ(text.status, 0) << text.err;
  return text.out;
}

TEST_F(PdfText, LatinGreekAndCyrillicComeBackFromThePdf) {
  const std::string pdffonts = installed_tool("pdffonts");

  // What each line prints, as the description writes it.
  const std::vector<std::string> texts = {
      "Date: 1 \xD0\xBC\xD0\xB0\xD1\x8F 2026",
      "Bj\xC3\xB6rk & Sigur R\xC3\xB3s",
      "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC "
      "\xCF\x84\xCF\x81\xCE\xB1\xCE\xB3\xCE\xBF\xCF\x8D\xCE\xB4\xCE\xB9\xCE\xB1",
      "\xD0\xA1\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xBD\xD0\xB0 \xD0\x90",
      "C\xC3\xB4t\xC3\xA9 B",
      "Dvo\xC5\x99\xC3\xA1k \xE2\x80\x93 \xC5\x81\xC3\263d\xC5\xBA",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80",
      "Sm\xC3\xB6rg\xC3\xA5sbord \xE2\x80\xA6 \xE2\x82\xAC \xE2\x84\xA2",
      "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
      "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"};
  const std::string description = "date " + texts[0].substr(6) + "\n" + "full artist " + texts[1] +
                                  "\n" + "full title " + texts[2] + "\n" + "left tab " + texts[3] +
                                  "\n" + "right tab " + texts[4] + "\n" +
                                  "left side\n"
                                  "\t" +
                                  texts[5] +
                                  "\n"
                                  "\t" +
                                  texts[6] +
                                  "\n"
                                  "\t" +
                                  texts[7] +
                                  "\n"
                                  "right side\n"
                                  "\t" +
                                  texts[8] +
                                  "\n"
                                  "\t" +
                                  texts[9] + "\n";
  ScratchDir dir;
  ASSERT_TRUE(make_pdf(description, dir));

  // Every font is embedded: the "emb" column of the font list says yes.
  RunResult fonts = run_program({pdffonts, dir.file("cover.pdf")});
  ASSERT_EQ(fonts.status, 0) << fonts.err;
  std::istringstream list(fonts.out);
  std::string header, rule;
  std::getline(list, header);
  std::getline(list, rule);
  const std::size_t emb = header.find(" emb ");
  ASSERT_NE(emb, std::string::npos) << fonts.out;
  for (std::string line; std::getline(list, line);) {
    EXPECT_EQ(line.substr(emb + 1, 3), "yes") << line;
  }
  for (const char* font :
       {"Helvetica ", "Helvetica-Bold ", "Helvetica-Narrow ", "Palatino-Bold ", "Times-Bold "}) {
    EXPECT_NE(fonts.out.find(std::string("+") + font), std::string::npos)
        << font << "is not embedded as a subset:\n"
        << fonts.out;
  }

  const std::string text = pdf_text(dir);
  for (const std::string& t : texts) {
    EXPECT_NE(text.find(t), std::string::npos) << t << "\nnot in:\n" << text;
  }
}

// A description saved in windows-1252: its text prints as written, the
// characters of the bytes 0x80 to 0x9F among it, and the escapes in it
// print as before.
TEST_F(PdfText, Latin1DescriptionComesBackFromThePdf) {
  const std::string description =
      "date 1 ao\xFBt 1987\n"
      "full artist Bj\xF6rk & Sigur R\xF3s\n"
      "full title Caf\xE9 \x93"
      "Cr\xE8me\x94 \x96 5 \x80\n"
      "left tab C\xF4t\xE9 A\n"
      "right tab \\261 Side B\n"
      "left side\n"
      "\tMot\xF6rhead \x85\n"
      "\tNa\xEFve Se\xF1or\x99\n"
      "\t\x8Akoda \x8C"
      "uvre \x9F\n"
      "doublesong \xDC"
      "ber Stra\xDF"
      "e\t3:45\n";
  // What each line prints, in UTF-8.
  const std::vector<std::string> texts = {
      "Date: 1 août 1987", "Björk & Sigur Rós", "Café “Crème” – 5 €", "Côté A",      "– Side B",
      "Motörhead …",       "Naïve Señor™",      "Škoda Œuvre Ÿ",      "Über Straße", "3:45"};
  ScratchDir dir;
  ASSERT_TRUE(make_pdf(description, dir));
  const std::string text = pdf_text(dir);
  for (const std::string& t : texts) {
    EXPECT_NE(text.find(t), std::string::npos) << t << "\nnot in:\n" << text;
  }
}

}  // namespace
