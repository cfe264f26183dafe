// The live preview in a build without its web server library.
#include "serve.h"

int serve_live(const LiveJob&, const LiveOptions&, Diagnostics& diagnostics) {
  diagnostics.report({"--serve is not built in: build with cpp-httplib"
                      " (Debian package libcpp-httplib-dev)"});
  return kPreviewCannotRun;
}
