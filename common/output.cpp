// Standard output or a named file: opening, checking and closing it.
#include "output.h"

#include <filesystem>
#include <system_error>

bool writes_into(const Output& out, const char* name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Standard output is known by the name the system gives it.
  const fs::path written = out.owned ? fs::path(out.name) : fs::path("/dev/stdout");
  // A pipe or terminal is no regular file, so only output redirected into a file is caught; a
  // missing name makes equivalent fail, giving false.
  return fs::is_regular_file(written, ec) && fs::equivalent(written, name, ec);
}

bool close_output(Output& out, Diagnostics& diagnostics) {
  bool ok = out.stream.flush();
  if (out.owned) {
    // The file is closed even after a failed flush; ok keeps the earlier failure.
    ok = std::fclose(out.file) == 0 && ok;
  } else {
    ok = std::ferror(out.file) == 0 && ok;
  }
  if (!ok) diagnostics.report({"Error writing ", out.name});
  return ok;
}

const char* output_option_name(int argc, char** argv, int& i) {
  // For "-ofile" this points at "file"; for "-o" alone, at the terminating NUL.
  const char* glued = argv[i] + 2;
  if (*glued != '\0') return glued;
  return i + 1 < argc ? argv[++i] : nullptr;
}

RunOutput::RunOutput(Diagnostics& diagnostics) : diagnostics_(diagnostics) {
  current_.emplace(stdout, false, "standard output");
}

bool RunOutput::writes_into(const char* name) const {
  return current_ && ::writes_into(*current_, name);
}

bool RunOutput::open(const char* name, std::string_view ending) {
  finish();
  std::FILE* f = name != nullptr ? std::fopen(name, "w") : nullptr;
  if (f == nullptr) {
    diagnostics_.report({"Can't open output file ", name != nullptr ? name : "(null)", ending});
    return false;
  }
  current_.emplace(f, true, name);
  return true;
}

void RunOutput::finish() {
  if (!current_) return;
  // A failure stays in write_failed_ for the rest of the run; the output is dropped either way, so
  // stream() is unusable until open succeeds.
  if (!close_output(*current_, diagnostics_)) write_failed_ = true;
  current_.reset();
}
