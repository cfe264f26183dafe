#!/bin/sh
# Checks manual pages with groff (all warnings), mandoc's lint mode and, where
# it is installed, man: the test fails when any of them reports anything.
#   lint_manuals.sh PAGE...
# Without groff or mandoc the test is skipped (status 77), unless
# INLAYER_REQUIRE_GS is set, as under tests/run.sh: then it fails.
set -u

missing=""
for tool in groff mandoc; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  if [ -n "${INLAYER_REQUIRE_GS:-}" ]; then
    echo "lint_manuals.sh: required but not installed:$missing" >&2
    exit 1
  fi
  echo "lint_manuals.sh: not installed:$missing; skipped" >&2
  exit 77
fi

status=0
report=$(mktemp)
trap 'rm -f "$report"' EXIT

# check NAME PAGE COMMAND...: runs COMMAND; any output or a failure is an error.
check() {
  name=$1 page=$2
  shift 2
  "$@" >"$report" 2>&1
  rc=$?
  if [ $rc -ne 0 ] || [ -s "$report" ]; then
    echo "$page: $name (status $rc):"
    cat "$report"
    status=1
  fi
}

for page in "$@"; do
  if [ ! -s "$page" ]; then
    echo "$page: missing or empty"
    status=1
    continue
  fi
  # The section in the title line must match the file's suffix, or the page
  # is installed where man does not look for it.
  section=${page##*.}
  if ! head -n 1 "$page" | grep -Eq "^\.TH [A-Z-]+ $section "; then
    echo "$page: title line does not name section $section: $(head -n 1 "$page")"
    status=1
  fi
  check "groff -man -ww -z" "$page" groff -man -ww -z "$page"
  check "mandoc -T lint" "$page" mandoc -T lint "$page"
  if command -v man >/dev/null 2>&1; then
    # man writes the page to standard output; only its messages count.
    check "man --warnings -l" "$page" sh -c 'man --warnings -l "$1" 2>&1 >/dev/null' sh "$page"
  fi
done
[ $status -eq 0 ] && echo "lint_manuals.sh: no messages for $*"
exit $status
