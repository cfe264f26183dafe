#!/bin/sh
# Renders the pictures of the examples that the README shows, from the
# examples themselves, with the built programs and Ghostscript:
#   docs/NAME.png  the first page of examples/NAME.cov, translated by inlayer
#                  (DAT covers for the descriptions named dat-*.cov), or of
#                  examples/NAME.ps behind the prologue from inlaycat.
# The pictures are exactly what inlayer-preview writes for each example.
#   docs/make-previews.sh [BUILD-DIR]        (default: build)
# Any message from the programs or from Ghostscript, and any text that does
# not fit on its cover, stops the script.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac

for prog in inlayer inlaycat inlayer-preview; do
  if [ ! -x "$build/$prog" ]; then
    echo "$0: no $prog in $build: build first (cmake --build $build)" >&2
    exit 1
  fi
done
if ! command -v gs >/dev/null 2>&1; then
  echo "$0: Ghostscript (gs) is needed" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for input in examples/*.cov examples/*.ps; do
  [ -e "$input" ] || continue
  file=$(basename "$input")
  name=${file%.*}
  case $file in
    dat-*.cov) opts=-d ;;
    *) opts= ;;
  esac
  status=0
  # shellcheck disable=SC2086  # no option is an empty word
  (cd "$work" && "$build/inlayer-preview" $opts "$root/$input" "$name") >"$work/log" 2>&1 ||
    status=$?
  if [ $status -ne 0 ] || grep -qv '^wrote ' "$work/log"; then
    cat "$work/log" >&2
    echo "$0: $input did not render cleanly" >&2
    exit 1
  fi
  mv "$work/$name.png" "docs/$name.png"
  echo "docs/$name.png from $input"
done
