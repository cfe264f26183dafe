// The program-name rule shared by both programs.
#include "progname.h"

std::string program_name(std::string_view argv0) {
  // For "C:\bin\Tool.EXE" the cuts leave "Tool", lowered to "tool"; ".hidden" cuts to an empty
  // name.
  std::size_t sep = argv0.find_last_of("\\/");
  if (sep != std::string_view::npos) argv0.remove_prefix(sep + 1);
  std::size_t dot = argv0.rfind('.');
  if (dot != std::string_view::npos) argv0 = argv0.substr(0, dot);
  std::string name(argv0);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}
