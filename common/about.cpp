// The answers to --help and --version.
#include "about.h"

#include <cstdio>

AboutOption about_option(std::string_view arg) {
  if (arg == "--help") return AboutOption::help;
  if (arg == "--version") return AboutOption::version;
  return AboutOption::none;
}

std::string_view project_version() { return INLAYER_VERSION; }

int print_about(AboutOption which, std::string_view program, std::string_view help) {
  bool ok = true;
  auto put = [&ok](std::string_view text) {
    // ok turns false at the first short write and stays false, but later pieces are still written.
    ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && ok;
  };
  if (which == AboutOption::help) {
    put(help);
  } else if (which == AboutOption::version) {
    put(program);
    put(" ");
    put(project_version());
    put("\n");
  }
  // A failed flush also gives 1, since buffered bytes may fail only here; none writes nothing and
  // gives 0.
  return std::fflush(stdout) == 0 && ok ? 0 : 1;
}
