#!/usr/bin/env bash
# Prepender throughput and memory.
#
#   bench/inlaycat_bench.sh [SIZE_MIB]        (default 1024, i.e. 1 GiB)
#
# Generates a PostScript file of SIZE_MIB mebibytes in a temporary directory
# on the disk of /tmp and, in the same run, times
#   cat FILE > OUT                  (the baseline)
#   inlaycat -o OUT FILE
#   dd if=FILE of=OUT bs=128K       (a copy through a user buffer, as ours)
# five times each, in turns, each run writing a new OUT after a sync so that
# neither pays for the other's write-back; the best time of each counts. Then
# prints the ratio and the prepender's peak resident memory for the file and
# for a sixteenth of it (flat memory means the two agree). Everything it
# makes is removed at the end.
# The prepender is $INLAYCAT, else build/inlaycat.
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib=${1:-1024}
inlaycat=${INLAYCAT:-build/inlaycat}
[ -x "$inlaycat" ] || { echo "no prepender at $inlaycat: build first" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/inlaycat-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

make_program() {  # make_program BYTES FILE: song lines of a hand-written program
  # yes ends on a broken pipe once head has enough.
  { yes '(Song number 4711 {live} at the Hall) LeftSong' || true; } | head -c "$1" > "$2"
}

now() { echo "${EPOCHREALTIME/,/.}"; }

seconds() {  # seconds COMMAND...: wall time of one run, after a fresh start
  rm -f "$tmp/out"
  sync
  local t0 t1
  t0=$(now); "$@"; t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }'
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# Peak resident memory of a run in KiB: from the time program when there is
# one, else the high-water mark that /proc shows while the run goes on.
peak_kib() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    return
  fi
  "$@" & local pid=$! peak=0 kib
  while kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$kib" ]; do
    peak=$kib
    sleep 0.01
  done
  wait "$pid"
  echo "$peak"
}

file=$tmp/program.ps
small=$tmp/small.ps
make_program $((size_mib * 1024 * 1024)) "$file"
make_program $((size_mib * 1024 * 1024 / 16)) "$small"
echo "input: $(wc -c < "$file") bytes in $tmp"

copy() { cat "$file" > "$tmp/out"; }
prepend() { "$inlaycat" -o "$tmp/out" "$file"; }
through() { dd if="$file" of="$tmp/out" bs=128K status=none; }
cat "$file" > /dev/null  # warm the page cache
t_cat="" t_dd="" t_inl=""
for _ in 1 2 3 4 5; do
  t_cat=$(min "$(seconds copy)" "$t_cat")
  t_dd=$(min "$(seconds through)" "$t_dd")
  t_inl=$(min "$(seconds prepend)" "$t_inl")
done
expected=$(( $(wc -c < "$file") + $("$inlaycat" /dev/null | wc -c) ))
[ "$(wc -c < "$tmp/out")" -eq "$expected" ] || { echo "output has the wrong size" >&2; exit 1; }
echo "cat:       ${t_cat} s (best of 5)"
echo "inlaycat:  ${t_inl} s (best of 5, $(wc -c < "$tmp/out") bytes out)"
echo "dd:        ${t_dd} s (best of 5)"
awk -v a="$t_inl" -v b="$t_cat" -v d="$t_dd" 'BEGIN {
  printf "ratio:     %.2f x cat (target: at most 1.10), %.2f x dd\n", a / b, a / d }'

rm -f "$tmp/out"
m_large=$(peak_kib "$inlaycat" -o "$tmp/out" "$file")
m_small=$(peak_kib "$inlaycat" -o "$tmp/out" "$small")
echo "peak memory: ${m_large} KiB for ${size_mib} MiB, ${m_small} KiB for a sixteenth of it (flat when they agree)"
