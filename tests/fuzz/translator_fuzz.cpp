// Fuzz target: the translation routine on arbitrary bytes, in translate and
// in test mode, through in-memory streams. Besides the sanitizers' own
// findings, every output is checked (output_check.h) and a malformed one
// aborts the run with the reason on standard error.
//
// Each input is translated by a translator of its own, so nothing carries
// over from one input to the next; messages are gathered in memory. A
// watched translation must write what an unwatched one writes, and tell of
// literals that its output holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "output_check.h"
#include "prologue_text.h"
#include "translator.h"

namespace {

constexpr const char* kProgram = "inlayer";

const std::set<std::string, std::less<>>& prologue_names() {
  static const std::set<std::string, std::less<>> names = defined_names(kCoverPrologue);
  return names;
}

[[noreturn]] void violation(std::string_view mode, const std::string& what) {
  std::fprintf(stderr, "\n*** %.*s: %s\n", static_cast<int>(mode.size()), mode.data(),
               what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Keeps every literal that a translation tells of.
class LiteralLog final : public LiteralObserver {
 public:
  void literal_written(long file_line, std::string_view literal) override {
    told.push_back({file_line, std::string(literal)});
  }
  std::vector<ToldLiteral> told;
};

// Runs one translation in a fresh run, watched by `observer` where there is
// one. Returns the output; `messages` gets what the translator reported.
std::string run(std::string_view input, CoverType cover, Mode mode, std::string& messages,
                LiteralObserver* observer = nullptr) {
  messages.clear();
  Diagnostics diagnostics(kProgram, &messages);
  Translator translator(kCoverPrologue, diagnostics, observer);
  std::string out;
  {
    InStream in(input);
    OutStream ofp(&out);
    translator.translate(in, ofp, cover, mode);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prologue_names();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Both cover types, chosen by something the fuzzer controls but that does
  // not change the text.
  const CoverType cover = size % 2 == 0 ? CoverType::cassette : CoverType::dat;
  const int cov_type = cover == CoverType::cassette ? 'c' : 'd';
  std::string messages;

  std::string out = run(input, cover, Mode::translate, messages);
  std::string what = check_translation(input, out, cov_type, kCoverPrologue, prologue_names());
  if (!what.empty()) violation("translate", what);
  what = check_messages(messages, kProgram);
  if (!what.empty()) violation("translate", what);

  LiteralLog log;
  std::string watched_messages;
  if (run(input, cover, Mode::translate, watched_messages, &log) != out ||
      watched_messages != messages) {
    violation("watched", "another output or other messages than unwatched");
  }
  what = check_told_literals(input, out, log.told);
  if (!what.empty()) violation("watched", what);

  out = run(input, cover, Mode::test, messages);
  what = check_test_report(input, out, kProgram);
  if (!what.empty()) violation("test", what);
  if (!messages.empty()) violation("test", "a message in test mode, where no handler runs");
  return 0;
}
