// Opening input files and guarding the standard streams.
#include "files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

std::FILE* open_input(const char* name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return nullptr;
  return std::fopen(name, "r");
}

std::optional<std::string> file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

void hold_standard_streams() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory("/dev/fd", ec)) return;
  const struct {
    const char* listed;
    std::FILE* stream;
  } standard[] = {{"/dev/fd/0", stdin}, {"/dev/fd/1", stdout}, {"/dev/fd/2", stderr}};
  // In order: a reopened stream takes the lowest free place, its own.
  for (const auto& s : standard) {
    if (fs::exists(fs::symlink_status(s.listed, ec))) continue;
    // Should the null device not open, the stream simply stays closed.
    std::FILE* held = std::freopen("/dev/null", "r", s.stream);
    static_cast<void>(held);
  }
}
