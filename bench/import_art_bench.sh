#!/usr/bin/env bash
# Importer speed and memory on a folder whose files hold album art, against
# TagLib alone.
#
#   bench/import_art_bench.sh [COUNT [BYTES]]     (default 200 files, 524288 bytes)
#
# Makes a folder of COUNT tagged WAV files (four disc folders), each with a
# front cover picture of BYTES in its ID3v2 tag, in a temporary directory,
# and in the same run times
#   import_tags read LIST       TagLib reading the tags and properties of
#                               the same files, named in a list (the baseline)
#   inlayer-import -o OUT DIR   reading, ordering, writing the description
#                               and the picture beside it
#   inlayer-import --no-picture -o OUT DIR     the same without the picture
# five times each, in turns, after one warm-up run of each; the best time of
# each counts. Prints the times, the ratios to TagLib alone and the peak
# memory of each (through /usr/bin/time, where it is installed). Everything
# it makes is removed at the end.
# The programs are $INLAYER_IMPORT and $IMPORT_TAGS, else build/inlayer-import
# and build/import_tags (built where TagLib and libcue are installed).
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-200}
bytes=${2:-524288}
import=${INLAYER_IMPORT:-build/inlayer-import}
tags=${IMPORT_TAGS:-build/import_tags}
for prog in "$import" "$tags"; do
  [ -x "$prog" ] || { echo "no $prog: build first (needs TagLib and libcue)" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/import-art-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

"$tags" make "$tmp/album" "$count" "$bytes"
find "$tmp/album" -name '*.wav' | sort > "$tmp/list"
echo "input: $(wc -l < "$tmp/list") tagged files with a picture of $bytes bytes each," \
  "$(du -sh "$tmp/album" | cut -f1) in $tmp/album"

now() { echo "${EPOCHREALTIME/,/.}"; }
seconds() {  # seconds COMMAND...: wall time of one run
  local t0 t1
  t0=$(now); "$@" > /dev/null; t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

baseline() { "$tags" read "$tmp/list"; }
# Each run writes into a fresh folder, so that the picture is written each
# time and not found there already.
importer() {
  local status=0
  rm -rf "$tmp/out" && mkdir "$tmp/out"
  "$import" "$@" -o "$tmp/out/tape.cov" "$tmp/album" || status=$?
  [ "$status" -eq 0 ] || { echo "inlayer-import ended with status $status" >&2; exit 1; }
}
with_picture() { importer; }
without_picture() { importer --no-picture; }
baseline > /dev/null; with_picture; without_picture  # warm the page cache
t_base="" t_pic="" t_nopic=""
for _ in 1 2 3 4 5; do
  t_base=$(min "$(seconds baseline)" "$t_base")
  t_pic=$(min "$(seconds with_picture)" "$t_pic")
  t_nopic=$(min "$(seconds without_picture)" "$t_nopic")
done
with_picture
grep -q '^picture tape.jpg$' "$tmp/out/tape.cov" || { echo "no picture line written" >&2; exit 1; }
[ "$(stat -c %s "$tmp/out/tape.jpg")" -eq "$bytes" ] || { echo "the picture is not whole" >&2; exit 1; }
echo "TagLib alone:               ${t_base} s (best of 5)"
echo "inlayer-import:             ${t_pic} s (best of 5, the picture written)"
echo "inlayer-import --no-picture: ${t_nopic} s (best of 5)"
awk -v a="$t_pic" -v b="$t_nopic" -v c="$t_base" 'BEGIN {
  printf "ratios:                     %.2f and %.2f x TagLib alone\n", a / c, b / c }'
if [ -x /usr/bin/time ]; then
  peak() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -n 1; }
  rm -rf "$tmp/out" && mkdir "$tmp/out"
  echo "peak memory:                TagLib alone $(peak "$tags" read "$tmp/list") kB," \
    "inlayer-import $(peak "$import" -o "$tmp/out/tape.cov" "$tmp/album") kB"
fi
