// Fuzz target: the preview's naming of its outputs and the names shown in
// messages, for any base name the file system could hold (no NUL).
// A fault aborts the run with the reason on standard error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "names_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view base(reinterpret_cast<const char*>(data), size);
  base = base.substr(0, base.find('\0'));
  const std::string fault = check_names(base);
  if (!fault.empty()) {
    std::fprintf(stderr, "names: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
