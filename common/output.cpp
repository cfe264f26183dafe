#include "output.h"

#include <filesystem>
#include <system_error>

#include "files.h"

bool writes_into(const Output& out, const char* name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Standard output is known by the name the system gives it.
  const fs::path written = out.owned ? fs::path(out.name) : fs::path("/dev/stdout");
  return fs::is_regular_file(written, ec) && fs::equivalent(written, name, ec);
}

bool close_output(Output& out, const std::string& prog) {
  bool ok = out.stream.flush();
  if (out.owned) {
    ok = std::fclose(out.file) == 0 && ok;
  } else {
    ok = std::ferror(out.file) == 0 && ok;
  }
  if (!ok) message({prog, ": Error writing ", out.name});
  return ok;
}
