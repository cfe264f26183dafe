// Running PostScript behind the cover prologue in Ghostscript and reading back what it did.
#include "gs_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "prologue_text.h"
#include "support.h"

// Ghostscript can fail without a nonzero exit status, so the output text is checked as well. On
// stdout only an "Error:" line counts. On stderr any occurrence of "Error" counts.
bool GsRun::failed() const {
  return timed_out || status != 0 || out.find("Error:") != std::string::npos ||
         err.find("Error") != std::string::npos;
}

std::string GsRun::summary() const {
  std::string s = timed_out ? "timed out" : "exit status " + std::to_string(status);
  std::size_t at = out.find("Error:");
  // Keeps only the first error line. If that line has no newline, find returns npos, npos - at
  // wraps around, and substr takes the rest of the output.
  if (at != std::string::npos) s += "; " + out.substr(at, out.find('\n', at) - at);
  // Stderr is capped at 300 characters so a long dump does not swamp the failure message.
  if (!err.empty()) s += "; stderr: " + err.substr(0, 300);
  return s;
}

GsRun run_gs(const std::vector<std::string>& files, double seconds) {
  GsRun r;
  // Only the RunResult base is assigned. GsRun adds methods but no fields, so nothing of the
  // result is lost.
  static_cast<RunResult&>(r) = run_ghostscript(files, seconds);
  return r;
}

// An index past the end records a non-fatal failure and yields 0, so the test carries on. A word
// that is not a number also reads as 0 through strtod.
double Event::num(std::size_t i) const {
  if (i >= words.size()) {
    ADD_FAILURE() << "event " << kind << " has no field " << i;
    return 0;
  }
  return std::strtod(words[i].c_str(), nullptr);
}

namespace {

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

double to_num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Reads stdout one line at a time. A finding line is taken first. Then "S "/"T " lines become
// shown strings for shows/texts. Every other non-blank line becomes an Event and may also fill
// points, values, count or pages.
void parse(Trace& t) {
  std::istringstream in(t.run.out);
  for (std::string line; std::getline(in, line);) {
    if (std::optional<FindingLine> f = parse_finding_line(line)) {
      t.findings.push_back(*f);
      continue;
    }
    const bool by_show = line.rfind("S ", 0) == 0;
    if (by_show || line.rfind("T ", 0) == 0) {
      std::size_t bar = line.find('|');
      if (bar == std::string::npos) continue;
      // The nine words between the prefix and '|' are x y px py ex ey size asked font. Everything
      // after the bar is the text, spaces included.
      std::vector<std::string> w = split_words(line.substr(2, bar - 2));
      // A line with any other word count is dropped silently.
      if (w.size() != 9) continue;
      Shown s;
      s.x = to_num(w[0]);
      s.y = to_num(w[1]);
      s.px = to_num(w[2]);
      s.py = to_num(w[3]);
      s.ex = to_num(w[4]);
      s.ey = to_num(w[5]);
      s.size = to_num(w[6]);
      s.asked = w[7];
      s.font = w[8];
      s.text = line.substr(bar + 1);
      (by_show ? t.shows : t.texts).push_back(s);
      continue;
    }
    std::vector<std::string> w = split_words(line);
    if (w.empty()) continue;
    Event e{w[0], std::vector<std::string>(w.begin() + 1, w.end())};
    // A label may hold spaces: it is all but the numbers at the end.
    auto label = [&](std::size_t numbers) {
      std::string l;
      // For "P after tapeno 1 2 3 4", words are [after, tapeno, 1, 2, 3, 4]. With numbers = 4 the
      // label is "after tapeno".
      for (std::size_t i = 0; i + numbers < e.words.size(); ++i) l += (i ? " " : "") + e.words[i];
      return l;
    };
    const std::size_t n = e.words.size();
    if (e.kind == "P" && n >= 5) {
      t.points[label(4)] = Point{to_num(e.words[n - 4]), to_num(e.words[n - 3]),
                                 to_num(e.words[n - 2]), to_num(e.words[n - 1])};
    } else if (e.kind == "Q" && n >= 3) {
      // A Q line carries only page coordinates, so x and y stay 0.
      t.points[label(2)] = Point{0, 0, to_num(e.words[n - 2]), to_num(e.words[n - 1])};
    } else if (e.kind == "V" && n >= 2) {
      t.values[label(1)] = to_num(e.words[n - 1]);
    } else if (e.kind == "COUNT" && e.words.size() == 1) {
      // Count stays -1 when no single-word COUNT line appears, and ran_cleanly then fails.
      t.count = static_cast<int>(to_num(e.words[0]));
    } else if (e.kind == "PAGE") {
      ++t.pages;
    }
    // P, Q and V lines are kept as events too, in report order.
    t.events.push_back(std::move(e));
  }
}

}  // namespace

namespace {

const Shown& nth_shown(const std::vector<Shown>& shows, const std::string& text, int n,
                       const std::string& report) {
  for (const Shown& s : shows) {
    // n only counts down on matching texts, so n = 1 returns the second match.
    if (s.text == text && n-- == 0) return s;
  }
  ADD_FAILURE() << "(" << text << ") was not shown; report:\n" << report.substr(0, 4000);
  // A zeroed static stands in so callers still get a reference after the failure is recorded.
  static const Shown none;
  return none;
}

}  // namespace

const Shown& Trace::shown(const std::string& text, int n) const {
  return nth_shown(shows, text, n, run.out);
}

const Shown& Trace::text(const std::string& text, int n) const {
  return nth_shown(texts, text, n, run.out);
}

bool Trace::has_shown(const std::string& text) const {
  for (const Shown& s : shows) {
    if (s.text == text) return true;
  }
  return false;
}

const Point& Trace::point(const std::string& label) const {
  auto it = points.find(label);
  if (it != points.end()) return it->second;
  ADD_FAILURE() << "no point " << label << " in the report";
  static const Point none;
  return none;
}

double Trace::value(const std::string& label) const {
  auto it = values.find(label);
  if (it != values.end()) return it->second;
  ADD_FAILURE() << "no value " << label << " in the report";
  return 0;
}

std::vector<double> Trace::font_sizes() const {
  std::vector<double> sizes;
  for (const Event& e : events) {
    // Takes the second word of each F line. An F line with fewer words records a failure and adds
    // 0.
    if (e.kind == "F") sizes.push_back(e.num(1));
  }
  return sizes;
}

namespace {

// A directory for the prologue files that lives as long as the test program.
const ScratchDir& prologue_dir() {
  static const std::unique_ptr<ScratchDir> dir = std::make_unique<ScratchDir>();
  return *dir;
}

}  // namespace

const std::string& cover_prologue_file() {
  // The file is written on the first call only. Later calls return the same path.
  static const std::string path =
      prologue_dir().write("cover_prologue.ps", std::string(kCoverPrologue));
  return path;
}

const std::string& prepender_prologue_file() {
  static const std::string path =
      prologue_dir().write("prepender_prologue.ps", std::string(kPrependerPrologue));
  return path;
}

Trace run_traced(const std::string& program) { return run_traced(program, cover_prologue_file()); }

Trace run_traced(const std::string& program, const std::string& prologue_file) {
  ScratchDir dir;
  // The newline keeps TraceCount off a trailing % comment in the program, and its COUNT line ends
  // the report.
  std::string prog = dir.write("program.ps", program + "\nTraceCount\n");
  Trace t;
  // trace.ps comes first so its instrumentation is in place before the prologue and program run.
  // The default 20-second bound applies.
  t.run = run_gs({source_path("tests/prologue/trace.ps"), prologue_file, prog});
  parse(t);
  return t;
}

testing::AssertionResult ran_cleanly(const Trace& t) {
  if (t.run.failed()) return testing::AssertionFailure() << t.run.summary();
  // A stack left non-empty fails, and so does a missing COUNT line (-1).
  if (t.count != 0) return testing::AssertionFailure() << "operand stack holds " << t.count;
  return testing::AssertionSuccess();
}
