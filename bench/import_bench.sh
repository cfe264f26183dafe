#!/usr/bin/env bash
# Importer speed against TagLib alone.
#
#   bench/import_bench.sh [COUNT]        (default 1000)
#
# Makes a folder of COUNT tagged WAV files (four disc folders) in a
# temporary directory and, in the same run, times
#   import_tags read LIST       TagLib reading the same tags and properties
#                               of the same files, named in a list (the baseline)
#   inlayer-import -o OUT DIR   finding, reading, ordering and writing
# five times each, in turns, after one warm-up run of each; the best time of
# each counts. Prints both and the ratio (target: under 2). Everything it
# makes is removed at the end.
# The programs are $INLAYER_IMPORT and $IMPORT_TAGS, else build/inlayer-import
# and build/import_tags (built where TagLib and libcue are installed).
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000}
import=${INLAYER_IMPORT:-build/inlayer-import}
tags=${IMPORT_TAGS:-build/import_tags}
for prog in "$import" "$tags"; do
  [ -x "$prog" ] || { echo "no $prog: build first (needs TagLib and libcue)" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/import-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

"$tags" make "$tmp/album" "$count"
find "$tmp/album" -name '*.wav' | sort > "$tmp/list"
echo "input: $(wc -l < "$tmp/list") tagged files, $(du -sh "$tmp/album" | cut -f1) in $tmp/album"

now() { echo "${EPOCHREALTIME/,/.}"; }
seconds() {  # seconds COMMAND...: wall time of one run
  local t0 t1
  t0=$(now); "$@" > /dev/null; t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

baseline() { "$tags" read "$tmp/list"; }
importer() {
  local status=0
  "$import" -o "$tmp/out.cov" "$tmp/album" || status=$?
  [ "$status" -eq 0 ] || { echo "inlayer-import ended with status $status" >&2; exit 1; }
}
baseline > /dev/null; importer  # warm the page cache
t_base="" t_imp=""
for _ in 1 2 3 4 5; do
  t_base=$(min "$(seconds baseline)" "$t_base")
  t_imp=$(min "$(seconds importer)" "$t_imp")
done
songs=$(grep -c '^doublesong ' "$tmp/out.cov")
[ "$songs" -eq "$count" ] || { echo "the description holds $songs songs, not $count" >&2; exit 1; }
echo "TagLib alone:    ${t_base} s (best of 5)"
echo "inlayer-import:  ${t_imp} s (best of 5, ${songs} songs written)"
awk -v a="$t_imp" -v b="$t_base" 'BEGIN { printf "ratio:           %.2f x TagLib alone (target: under 2)\n", a / b }'
