#include "output.h"

#include "files.h"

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
