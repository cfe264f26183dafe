// A generated corpus of cover descriptions that use no raw PostScript (no
// set, newfont or user code blocks), translated by the built inlayer and
// run in Ghostscript: none may stop the job with a PostScript error, leave
// anything on the operand stack, or hang the interpreter.
//
// The descriptions come from a fixed seed, so a failure repeats; the
// failing description is printed in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gs_trace.h"
#include "support.h"

namespace {

constexpr int kDescriptions = 520;
constexpr int kBatch = 40;  // descriptions per Ghostscript run

class DescriptionMaker {
 public:
  explicit DescriptionMaker(std::uint32_t seed) : rng_(seed) {}

  std::string description() {
    std::string d;
    int lines = 3 + static_cast<int>(pick(60));
    if (chance(10)) lines += 40;  // long song lists run past the cover
    for (int i = 0; i < lines; ++i) {
      std::string l;
      do {
        l = line();
      } while (raw_postscript(l));
      d += l + "\n";
    }
    return d;
  }

 private:
  std::uint32_t pick(std::uint32_t n) { return rng_() % n; }
  bool chance(std::uint32_t percent) { return pick(100) < percent; }
  template <typename T, std::size_t N>
  const T& one_of(const T (&items)[N]) {
    return items[pick(N)];
  }

  // A line whose text, or a piece of it after the line reader splits it
  // at 511 characters, could start a set, newfont or begcode command.
  static bool raw_postscript(const std::string& l) {
    std::string lower = l;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"set", "newfont", "begcode"}) {
      if (lower.find(word) != std::string::npos) return true;
    }
    return false;
  }

  std::string word() {
    static const char* const words[] = {
        "Love",  "Night", "Train",  "Blue",  "Home",     "Road",  "Song", "of",    "the",
        "a",     "Live",  "Demo",   "Intro", "Outro",    "Part",  "II",   "Side",  "Mix",
        "Radio", "Edit",  "Winter", "Rain",  "Midnight", "Dream", "Fire", "Heart", "3:45",
        "1989",  "Vol.",  "No.",    "&",     "-",        "Dolby", "B",    "C",     "Rock"};
    std::string w = one_of(words);
    if (chance(10)) {
      for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return w;
  }

  // No spaces, 20 to 200 characters: wider than any field.
  std::string wide_word() {
    std::string w;
    std::uint32_t n = 20 + pick(180);
    for (std::uint32_t i = 0; i < n; ++i) w += static_cast<char>(chance(5) ? 'W' : 'a' + pick(26));
    return w;
  }

  std::string special() {
    static const char* const specials[] = {
        "(",  ")",  "{",  "}",     "\\",   "\\(",  "\\)",  "\\\\",  "(Live)", "{Demo}",
        "%",  "%%", "\t", "  ",    "\xe9", "\xff", "\x80", "\\101", "\\n",    "\\7",
        "\\", "))", "((", "\\\\(", ")(",   "\x01", "/",    "<",     ">",      "[]"};
    return one_of(specials);
  }

  std::string text(int max_words) {
    std::string t;
    int n = static_cast<int>(pick(static_cast<std::uint32_t>(max_words) + 1));
    for (int i = 0; i < n; ++i) {
      if (i > 0) t += chance(10) ? "  " : " ";
      std::uint32_t kind = pick(100);
      if (kind < 8) {
        t += wide_word();
      } else if (kind < 25) {
        t += special();
      } else {
        t += word();
      }
    }
    if (chance(5)) t += "\\";  // a backslash at the very end
    if (chance(5)) t += "   ";
    return t;
  }

  std::string any_text() {
    std::uint32_t kind = pick(100);
    if (kind < 6) return text(140);  // long lines, some past 511 characters
    if (kind < 12) return wide_word();
    if (kind < 15) return "";
    return text(8);
  }

  std::string variation(bool must) {
    static const char* const words[] = {"left", "right", "full", "center"};
    static const char* const odd[] = {"LEFT", "Right", "Full", "CENTER"};
    if (!must && chance(60)) return "";
    std::string v = chance(15) ? one_of(odd) : one_of(words);
    if (chance(20)) return v;  // glued to the command word
    return v + (chance(10) ? "   " : " ");
  }

  std::string song_line() {
    static const char* const starts[] = {"\t", " ", "\t\t", "  \t", "    "};
    return std::string(one_of(starts)) + any_text();
  }

  std::string line() {
    std::uint32_t kind = pick(100);
    if (kind < 35) return song_line();
    if (kind < 40) {
      static const char* const covers[] = {"left cover", "center cover", "right cover",
                                           "full cover", "LEFT COVER",   "rightcover"};
      return one_of(covers);
    }
    if (kind < 43) return chance(50) ? "wrapup" : "WrapUp";
    if (kind < 55) {
      static const char* const fields[] = {"title", "artist", "tab"};
      return variation(!chance(5)) + one_of(fields) + " " + any_text();
    }
    if (kind < 62) {
      static const char* const sides[] = {"left side", "right side", "full side", "center side",
                                          "leftside"};
      return one_of(sides);
    }
    if (kind < 65) return variation(true) + "songs";
    if (kind < 72) {
      static const char* const flap[] = {"date", "noise", "nr", "tapeno"};
      return variation(false) + one_of(flap) + (chance(90) ? " " + any_text() : "");
    }
    if (kind < 77) return chance(50) ? "newline" : "oldline";
    if (kind < 85) {
      static const char* const lines[] = {"song", "print", "line"};
      return variation(true) + one_of(lines) + " " + any_text();
    }
    if (kind < 91) {
      std::string l = chance(50) ? "doublesong " : "doubleline ";
      l += any_text();
      if (chance(90)) l += chance(30) ? "\t\t" : "\t";
      return l + any_text();
    }
    if (kind < 94) return variation(true) + "marg";
    if (kind < 97) {
      static const char* const others[] = {
          "", "% a comment line", "%", "endcode", "frobnicate x", "\f", "left", "centre title x"};
      return one_of(others);
    }
    return text(6);  // whatever it starts with
  }

  std::mt19937 rng_;
};

struct Described {
  std::string type;  // "-c" or "-d"
  std::string path;
  std::string text;
};

// Translates `batch` into one PostScript program (one document per
// description), with a closing check of the operand stack.
GsRun run_batch(const std::vector<Described>& batch, const ScratchDir& dir, std::string* error) {
  std::vector<std::string> argv = {inlayer_path()};
  for (const Described& d : batch) {
    argv.push_back(d.type);
    argv.push_back(d.path);
  }
  RunResult translated = run_program(argv);
  if (translated.status != 0) *error = "inlayer exit status " + std::to_string(translated.status);
  std::string program = dir.write("batch.ps", translated.out);
  std::string check = dir.write("check.ps", "(STACK ) print count == flush\n");
  return run_gs({program, check}, 60);
}

TEST(Corpus, GeneratedDescriptionsNeverStopTheJob) {
  DescriptionMaker maker(19900512);
  ScratchDir dir;
  std::vector<Described> all;
  for (int i = 0; i < kDescriptions; ++i) {
    Described d;
    d.type = i % 3 == 2 ? "-d" : "-c";
    d.text = maker.description();
    d.path = dir.write("d" + std::to_string(i) + ".cov", d.text);
    all.push_back(std::move(d));
  }

  int failures = 0;
  for (std::size_t first = 0; first < all.size(); first += kBatch) {
    std::vector<Described> batch(
        all.begin() + static_cast<long>(first),
        all.begin() + static_cast<long>(std::min(first + kBatch, all.size())));
    std::string error;
    GsRun r = run_batch(batch, dir, &error);
    EXPECT_EQ(error, "");
    bool clean = !r.failed() && r.out.find("STACK 0\n") != std::string::npos;
    if (clean) continue;
    ADD_FAILURE() << "batch from " << first << ": " << r.summary() << "\n" << r.out.substr(0, 2000);
    // Find the descriptions that fail on their own.
    for (const Described& d : batch) {
      GsRun one = run_batch({d}, dir, &error);
      if (!one.failed() && one.out.find("STACK 0\n") != std::string::npos) continue;
      if (++failures > 3) break;
      ADD_FAILURE() << d.path << " (" << d.type << "): " << one.summary() << "\n"
                    << one.out.substr(0, 1500) << "\n--- description ---\n"
                    << d.text;
    }
    if (failures > 3) break;
  }
}

}  // namespace

// The time bound that the corpus relies on does catch a job that never ends.
TEST(Corpus, AHangCountsAsAFailure) {
  ScratchDir dir;
  GsRun r = run_gs({dir.write("hang.ps", "{ } loop\n")}, 1);
  EXPECT_TRUE(r.timed_out);
  EXPECT_TRUE(r.failed());
}
