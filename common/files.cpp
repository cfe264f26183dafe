#include "files.h"

#include <filesystem>
#include <string>
#include <system_error>

std::FILE* open_input(const char* name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return nullptr;
  return std::fopen(name, "r");
}

void message(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (std::string_view piece : pieces) line.append(piece);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}
