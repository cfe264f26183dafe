// Fuzz target: the translation routine on arbitrary bytes, in translate and
// in test mode, through in-memory streams. Besides the sanitizers' own
// findings, every output is checked (output_check.h) and a malformed one
// aborts the run with the reason on standard error.
//
// The globals persist from one input to the next, as they do across the
// inputs of one long program run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "define.h"
#include "inlayer.h"
#include "output_check.h"
#include "prologue_text.h"

namespace {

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

// Runs one translation, with the translator's messages gathered in memory
// rather than on standard error. Returns the output; `messages` gets what
// went to standard error.
std::string run(std::string_view input, int cov_type, int optflag, std::string& messages) {
  std::string out;
  char* text = nullptr;
  std::size_t len = 0;
  std::FILE* gathered = open_memstream(&text, &len);
  if (gathered == nullptr) std::abort();
  std::FILE* real_stderr = stderr;
  stderr = gathered;  // the C library lets a program redirect its standard streams this way
  {
    InStream in(input);
    OutStream ofp(&out);
    inlayer(in, ofp, cov_type, optflag);
  }
  stderr = real_stderr;
  std::fclose(gathered);
  messages.assign(text, len);
  std::free(text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Prog = "inlayer";
  prologue_names();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Both cover types, chosen by something the fuzzer controls but that does
  // not change the text.
  const int cov_type = size % 2 == 0 ? 'c' : 'd';
  std::string messages;

  std::string out = run(input, cov_type, MODE_TRANSLATE, messages);
  std::string what = check_translation(input, out, cov_type, kCoverPrologue, prologue_names());
  if (!what.empty()) violation("translate", what);
  what = check_messages(messages, Prog);
  if (!what.empty()) violation("translate", what);

  out = run(input, cov_type, MODE_TEST, messages);
  what = check_test_report(input, out, Prog);
  if (!what.empty()) violation("test", what);
  if (!messages.empty()) violation("test", "a message in test mode, where no handler runs");
  return 0;
}
