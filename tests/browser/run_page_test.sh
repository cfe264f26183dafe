#!/bin/sh
# The live preview page in headless Chromium (live_page_test.mjs), as one
# test: skipped (77) where node, Chromium, Ghostscript, the test's own
# packages (npm ci in this folder) or this build's --serve are missing,
# unless INLAYER_REQUIRE_BROWSER is set (as tests/run.sh sets it): then
# any of them missing is a failure.
#   run_page_test.sh PREVIEW_BINARY SOURCE_DIR
preview=$1 source=$2
here=$source/tests/browser

missing() {
  echo "live page test: $1" >&2
  [ -n "${INLAYER_REQUIRE_BROWSER:-}" ] && exit 1
  exit 77
}
command -v node >/dev/null 2>&1 || missing "no node"
chromium=$(command -v chromium) || missing "no chromium"
command -v gs >/dev/null 2>&1 || missing "no Ghostscript (gs)"
[ -d "$here/node_modules/puppeteer-core" ] || missing "its packages are not installed (npm ci in $here)"
if "$preview" --serve /nonexistent/file 2>&1 | grep -q "not built in"; then
  missing "this build has no --serve"
fi
exec node "$here/live_page_test.mjs" "$preview" "$source/examples/tidewater.cov" "$chromium"
