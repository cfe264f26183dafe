#!/usr/bin/env bash
# Cover prologue speed in Ghostscript: text decoding, fit findings and the
# check for text printed over text, each against the prologue before it.
#
#   bench/prologue_bench.sh [PAGES] [BUILD-DIR]     (default 30 pages, build)
#
# Writes two jobs of PAGES cassette pages each, two covers a page with every
# kind of text field and two columns of songs (centred, right-aligned,
# wrapped and two-part lines among them): one in plain ASCII and one whose
# text is accented Latin, Greek and Cyrillic in UTF-8. Both are clean: all
# their text fits, so the prologue reports nothing. In the same run it times
# each job behind three prologues, in turns, best of five, in processor
# seconds (user and system) of Ghostscript:
#   decoding   before text decoding (tests/prologue/legacy/cover_prologue.ps)
#   findings   with text decoding, before fit findings
#              (tests/prologue/before_findings/cover_prologue.ps)
#   overlaps   with fit findings, before the check for text printed over
#              text (tests/prologue/before_overlaps/cover_prologue.ps)
#   today      BUILD-DIR/prologue/cover_prologue.ps
# each of them
#   render   PNG pages at 150 dpi, as the preview and the tests make them
#   raster   uncompressed pages at 150 dpi, written to /dev/null
#   run      the PostScript alone, on the null device
# and prints each time and the ratios today / before decoding and today /
# before findings. Targets, rendered: the ASCII job at most 1.05 x before
# decoding (the UTF-8 job has no target there: before, its text printed as
# wrong characters), and both jobs at most 1.05 x before findings. Raster
# and run show the cost of the text procedures and the fit checks with less
# of the rendering around them.
set -euo pipefail
cd "$(dirname "$0")/.."
pages=${1:-30}
build=${2:-build}
before_decoding=tests/prologue/legacy/cover_prologue.ps
before_findings=tests/prologue/before_findings/cover_prologue.ps
before_overlaps=tests/prologue/before_overlaps/cover_prologue.ps
today=$build/prologue/cover_prologue.ps
[ -f "$today" ] || { echo "no prologue at $today: build first" >&2; exit 1; }
command -v gs >/dev/null 2>&1 || { echo "Ghostscript (gs) is needed" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# make_job PAGES FILE WORDS...: the calls of a job whose text is made of
# WORDS (PostScript string contents), picked in turn.
make_job() {
  local n=$1 file=$2
  shift 2
  WORDS="$*" awk -v pages="$n" 'BEGIN {
    count = split(ENVIRON["WORDS"], w, " ")
    k = 0
    print "CassCover"
    for (p = 1; p <= pages; p++) {
      print "%%Page: " p " " p
      print "LeftCover"
      for (c = 1; c <= 2; c++) {
        if (c == 2) print "CenterCover"
        printf "(12 %s 2026)PrintDate\n", word()
        printf "(: %s B)PrintNoise\n", word()
        printf "(%s %s)FullArtist\n", word(), word()
        printf "(%s %s %s)FullTitle\n", word(), word(), word()
        printf "(%s)LeftTab\n(%s)RightTab\n", word(), word()
        for (side = 1; side <= 2; side++) {
          print (side == 1 ? "LeftSide" : "RightSide")
          for (s = 1; s <= 12; s++) {
            if (s % 4 == 0) printf "(%s %s)(%d:%02d)DoubleSong\n", word(), word(), s, 7 * s % 60
            else if (s % 4 == 1) printf "(%s %s %s %s %s %s)LeftSong\n", word(), word(), word(), word(), word(), word()
            else if (s % 4 == 2) printf "(%s %s)RightSong\n", word(), word()
            else printf "(%s %s %s %s)CenterSong\n", word(), word(), word(), word()
          }
        }
      }
      print "WrapUp"
    }
  }
  function word() { k = k % count + 1; return w[k] }' > "$file"
}

make_job "$pages" "$tmp/ascii.ps" \
  Winter Mixtape Snow on the Harbour Northern Lights Coffee at Midnight Long Way Home \
  Frost Quiet Streets Candles Skating Blue Hour Window Seat Last Train Thaw Side A
# The same shape in UTF-8: accented Latin, Greek and Cyrillic, and a
# decomposed letter now and then.
make_job "$pages" "$tmp/utf8.ps" \
  'Bj\303\266rk' 'Mot\303\266rhead' 'Caf\303\251' 'Dvo\305\231\303\241k' '\305\201\303\263d\305\272' \
  '\316\225\316\273\316\273\316\267\316\275\316\271\316\272\316\254' \
  '\316\232\316\261\316\273\316\267\316\274\316\255\317\201\316\261' \
  '\320\237\321\200\320\270\320\262\320\265\321\202' '\320\274\320\270\321\200' \
  'Sigur' 'R\303\263s' '\342\200\223' 'Zu\314\210rich' 'Gr\303\266\303\237te' 'Kra\314\201kow' \
  '\320\271\320\276\320\263\321\203\321\200\321\202' 'S\303\270ren' '\342\200\246'

# seconds COMMAND...: processor seconds (user and system) of one run
seconds() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, f, " "); printf "%.3f", f[1] + f[2] }'
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

gs_run() { gs -dSAFER -dBATCH -dNOPAUSE -q "$@"; }
render() { gs_run -sDEVICE=png16m -r150 -sOutputFile=/dev/null "$@"; }
raster() { gs_run -sDEVICE=ppmraw -r150 -sOutputFile=/dev/null "$@"; }
run() { gs_run -sDEVICE=nullpage "$@"; }

# Each job must run cleanly behind every prologue before it is timed: no
# message, no error, and no finding.
for job in ascii utf8; do
  for prologue in "$before_decoding" "$before_findings" "$before_overlaps" "$today"; do
    out=$(run "$prologue" "$tmp/$job.ps" 2>&1)
    [ -z "$out" ] || { echo "$job.ps behind $prologue: $out" >&2; exit 1; }
  done
done
echo "jobs: $pages pages each; ascii.ps $(wc -c < "$tmp/ascii.ps") bytes, utf8.ps $(wc -c < "$tmp/utf8.ps") bytes"

# ratio MODE JOB AGAINST BEFORE TODAY TARGETED: one line of the report
ratio() {
  awk -v m="$1" -v j="$2" -v w="$3" -v b="$4" -v a="$5" -v t="$6" 'BEGIN {
    printf "%-6s %-5s before %-8s %.3f s, today %.3f s: %.3f x%s\n", m, j, w, b, a, a / b,
      (t == "yes" ? " (target: at most 1.05)" : "") }'
}

for mode in render raster run; do
  for job in ascii utf8; do
    t_decoding="" t_findings="" t_overlaps="" t_today=""
    for _ in 1 2 3 4 5; do
      t_decoding=$(min "$(seconds "$mode" "$before_decoding" "$tmp/$job.ps")" "$t_decoding")
      t_findings=$(min "$(seconds "$mode" "$before_findings" "$tmp/$job.ps")" "$t_findings")
      t_overlaps=$(min "$(seconds "$mode" "$before_overlaps" "$tmp/$job.ps")" "$t_overlaps")
      t_today=$(min "$(seconds "$mode" "$today" "$tmp/$job.ps")" "$t_today")
    done
    targeted=no
    [ "$mode" = render ] && [ "$job" = ascii ] && targeted=yes
    ratio "$mode" "$job" decoding "$t_decoding" "$t_today" "$targeted"
    targeted=no
    [ "$mode" = render ] && targeted=yes
    ratio "$mode" "$job" findings "$t_findings" "$t_today" "$targeted"
    ratio "$mode" "$job" overlaps "$t_overlaps" "$t_today" no
  done
done
