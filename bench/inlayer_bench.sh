#!/usr/bin/env bash
# Translator throughput and memory.
#
#   bench/inlayer_bench.sh [SIZE_MB]        (default 100)
#
# Generates a cover description of SIZE_MB megabytes, mostly song lines with
# a command every few lines, and in the same run times
#   cat DESCRIPTION > FILE            (the baseline)
#   inlayer -o FILE DESCRIPTION
# best of three each, then prints the ratio and the translator's peak
# resident memory for the full input and for a tenth of it (flat memory
# means the two agree). Last, the shipped example against the bare start of
# the process (the translator with no arguments), 200 runs each.
# The translator is $INLAYER, else build/inlayer.
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${1:-100}
inlayer=${INLAYER:-build/inlayer}
[ -x "$inlayer" ] || { echo "no translator at $inlayer: build first" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make_description() {  # make_description BYTES FILE
  awk -v limit="$1" 'BEGIN {
    n = 0; bytes = 0
    while (bytes < limit) {
      if (n % 64 == 0) line = "full title Greatest Hits (Volume " n ")"
      else if (n % 64 == 1) line = "left side"
      else if (n % 64 == 2) line = "% side " n
      else if (n % 512 == 3) line = "left cover"
      else line = "\tSong number " n " {live} at the Hall"
      print line
      bytes += length(line) + 1
      n++
    }
  }' > "$2"
}

now() { echo "${EPOCHREALTIME/,/.}"; }

best_of_three() {  # best_of_three COMMAND...: prints the shortest wall time in seconds
  local best="" t0 t1 t
  for _ in 1 2 3; do
    t0=$(now); "$@"; t1=$(now)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

desc=$tmp/large.cov
small=$tmp/small.cov
make_description $((size_mb * 1000 * 1000)) "$desc"
make_description $((size_mb * 100 * 1000)) "$small"
echo "description: $(wc -c < "$desc") bytes, $(wc -l < "$desc") lines"

copy() { cat "$desc" > "$tmp/cat.out"; }
translate() { "$inlayer" -o "$tmp/out.ps" "$desc"; }
copy  # warm the page cache
t_cat=$(best_of_three copy)
t_inl=$(best_of_three translate)
echo "cat:        ${t_cat} s"
echo "inlayer:    ${t_inl} s   ($(wc -c < "$tmp/out.ps") bytes out)"
awk -v a="$t_inl" -v b="$t_cat" 'BEGIN { printf "ratio:      %.2f x cat (target: at most 6)\n", a / b }'

m_large=$(peak_kib "$inlayer" -o "$tmp/out.ps" "$desc")
m_small=$(peak_kib "$inlayer" -o "$tmp/out.ps" "$small")
echo "peak memory: ${m_large} KiB for ${size_mb} MB, ${m_small} KiB for a tenth of it (target: under 4096 KiB, flat)"

runs=200
example() { for _ in $(seq $runs); do "$inlayer" examples/mixtape.cov > /dev/null; done; }
bare() { for _ in $(seq $runs); do "$inlayer"; done; }
t_ex=$(best_of_three example)
t_bare=$(best_of_three bare)
awk -v e="$t_ex" -v b="$t_bare" -v n=$runs 'BEGIN {
  printf "shipped example: %.3f ms a run; process start alone: %.3f ms (%.2f x)\n",
         1000 * e / n, 1000 * b / n, e / b }'
