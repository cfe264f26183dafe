#!/usr/bin/env bash
# Translator throughput and memory.
#
#   bench/inlayer_bench.sh [SIZE_MB]        (default 100)
#
# Generates a cover description of SIZE_MB megabytes of mixed lines, as
# people write them: song lines of one to six words, double songs with their
# times, and every few lines a command (titles, artists, sides, tabs, dates,
# settings, comments, now and then a new cover). The words are drawn at
# random from a fixed seed, so every run sees the same text. In the same run
# it times, interleaved, nine times each,
#   cat DESCRIPTION > FILE            (the baseline)
#   inlayer -o FILE DESCRIPTION
# and prints the ratio of the medians and the translator's peak resident
# memory for the full input and for a tenth of it (flat memory means the two
# agree). Last, the shipped example against the bare start of the process
# (the translator with no arguments), 200 runs each.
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
    srand(1990)
    nwords = split("love night heart blue road home time rain fire dream ocean (live) " \
                   "{demo} moon after midnight river summer electric 100% the a of " \
                   "Blues Walking Down Every Little Thing Radio Stars Caf\351 rock-and-roll " \
                   "remix part-two slow fast jam reprise interlude, again: yes!", vocab, " ")
    sides[0] = "left side"; sides[1] = "right side"; sides[2] = "full side"
    bytes = 0; n = 0; next_cmd = 3
    while (bytes < limit) {
      if (n == next_cmd) {
        line = command(int(rand() * 12))
        next_cmd = n + 2 + int(rand() * 5)
      } else if (rand() < 0.15) {
        line = "doublesong " words(1 + int(rand() * 4)) "\t" int(rand() * 9) ":" \
               int(rand() * 5) int(rand() * 10)
      } else {
        line = (rand() < 0.8 ? "\t" : " ") words(1 + int(rand() * 6))
      }
      print line
      bytes += length(line) + 1
      n++
    }
  }
  function words(k,   i, s) {
    s = vocab[1 + int(rand() * nwords)]
    for (i = 1; i < k; i++) s = s " " vocab[1 + int(rand() * nwords)]
    return s
  }
  function command(c) {
    if (c == 0) return "full title " words(2 + int(rand() * 3))
    if (c == 1) return "left artist " words(2)
    if (c == 2) return sides[int(rand() * 3)]
    if (c == 3) return "date " int(1 + rand() * 28) " May 19" int(70 + rand() * 30)
    if (c == 4) return "left tab Side " (rand() < 0.5 ? "A" : "B")
    if (c == 5) return "set TitleSize " int(9 + rand() * 8)
    if (c == 6) return "% " words(3)
    if (c == 7) return "right songs"
    if (c == 8) return "Full Title " words(3)
    if (c == 9) return "nr Dolby B"
    if (c == 10) return ""
    return rand() < 0.5 ? "center cover" : "left cover"
  }' > "$2"
}

now() { echo "${EPOCHREALTIME/,/.}"; }
elapsed() {  # elapsed COMMAND...: prints the wall time in seconds
  local t0 t1
  t0=$(now); "$@"; t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

desc=$tmp/large.cov
small=$tmp/small.cov
make_description $((size_mb * 1000 * 1000)) "$desc"
make_description $((size_mb * 100 * 1000)) "$small"
echo "description: $(wc -c < "$desc") bytes, $(wc -l < "$desc") lines"

copy() { cat "$desc" > "$tmp/cat.out"; }
translate() { "$inlayer" -o "$tmp/out.ps" "$desc"; }
copy  # warm the page cache
translate
: > "$tmp/t_cat"
: > "$tmp/t_inl"
for _ in 1 2 3 4 5 6 7 8 9; do
  elapsed copy >> "$tmp/t_cat"
  elapsed translate >> "$tmp/t_inl"
done
t_cat=$(median < "$tmp/t_cat")
t_inl=$(median < "$tmp/t_inl")
echo "cat:        ${t_cat} s (median of 9)"
echo "inlayer:    ${t_inl} s (median of 9)   ($(wc -c < "$tmp/out.ps") bytes out)"
awk -v a="$t_inl" -v b="$t_cat" 'BEGIN { printf "ratio:      %.2f x cat (target: at most 4)\n", a / b }'

m_large=$(peak_kib "$inlayer" -o "$tmp/out.ps" "$desc")
m_small=$(peak_kib "$inlayer" -o "$tmp/out.ps" "$small")
echo "peak memory: ${m_large} KiB for ${size_mb} MB, ${m_small} KiB for a tenth of it (target: under 4096 KiB, flat)"

best_of_three() {  # best_of_three COMMAND...: prints the shortest wall time in seconds
  local best="" t
  for _ in 1 2 3; do
    t=$(elapsed "$@")
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

runs=200
example() { for _ in $(seq $runs); do "$inlayer" examples/mixtape.cov > /dev/null; done; }
bare() { for _ in $(seq $runs); do "$inlayer"; done; }
t_ex=$(best_of_three example)
t_bare=$(best_of_three bare)
awk -v e="$t_ex" -v b="$t_bare" -v n=$runs 'BEGIN {
  printf "shipped example: %.3f ms a run; process start alone: %.3f ms (%.2f x)\n",
         1000 * e / n, 1000 * b / n, e / b }'
