// Reading CUE sheets and playlists whole, and the files they name.
#include "list_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "text.h"
#include "text_encoding.h"

namespace {
// Far more than any sheet or playlist of a tape's worth of songs.
constexpr long long kMaxListBytes = 64LL << 20;
}  // namespace

std::optional<std::string> read_list_file(const std::string& path, Diagnostics& diag) {
  struct stat st {};
  // A failed stat is not reported here; fopen below then gives the reason. Only a path that exists
  // and is not a regular file, such as a folder or a pipe, is refused at this point.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    diag.report({shown_name(path), ": not a regular file"});
    return std::nullopt;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    diag.report({shown_name(path), ": cannot read it (", std::strerror(errno), ")"});
    return std::nullopt;
  }
  std::string text;
  char block[1 << 15];
  std::size_t n;
  // The size is checked before each append, so reading stops once more than kMaxListBytes are
  // held. A huge file costs at most one block beyond the limit, and a file of exactly the limit is
  // still accepted.
  while ((n = std::fread(block, 1, sizeof block, file)) > 0 &&
         static_cast<long long>(text.size()) <= kMaxListBytes) {
    text.append(block, n);
  }
  // The error flag has to be read before fclose, because the stream cannot be asked anything after
  // it is closed.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    diag.report({shown_name(path), ": cannot read it (read error)"});
    return std::nullopt;
  }
  if (static_cast<long long>(text.size()) > kMaxListBytes) {
    diag.report({shown_name(path), ": too large for a list of tracks"});
    return std::nullopt;
  }
  // This runs before the zero-byte test because UTF-16 text is full of zero bytes; such a file
  // gets its own message instead of "not a text file".
  if (begins_as_utf16(text)) {
    diag.report({shown_name(path), kUtf16Refused});
    return std::nullopt;
  }
  if (text.find('\0') != std::string::npos) {
    diag.report({shown_name(path), ": not a text file"});
    return std::nullopt;
  }
  return text;
}

std::string beside_list(const std::string& list_path, const std::string& name) {
  std::filesystem::path p(name);
  // For example, "disc/01.flac" in "/music/list.m3u" becomes "/music/disc/01.flac", while an
  // absolute name is returned exactly as written.
  if (p.is_absolute()) return name;
  return (std::filesystem::path(list_path).parent_path() / p).string();
}
