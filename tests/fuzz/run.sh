#!/bin/sh
# Fuzzes the translator, the importer's CUE sheet and playlist readers, or
# the preview's naming of its outputs, or the picture readers, for a bounded time:
#   tests/fuzz/run.sh SECONDS [BUILD_DIR] [translator|import|names|picture]
# BUILD_DIR (default build/fuzz) is configured with clang++ and
# -DINLAYER_FUZZ=ON when it holds no fuzz target yet; the target is brought
# up to date first. The importer's target exists only where TagLib and
# libcue are installed.
# The corpus grows in BUILD_DIR/fuzz-corpus (import-fuzz-corpus), starting
# from committed inputs that are only read: the seeds in tests/fuzz/seeds,
# or the importer's test fixtures in tests/import/data. An input that makes
# the target fail goes to BUILD_DIR/fuzz-findings/ (import-fuzz-findings/);
# once the fault is fixed, a translator input belongs in
# tests/fuzz/findings/, which the robustness tests replay.
# One process, one job: the machine is shared. Exits non-zero when a fault
# was found.
set -eu
usage="usage: tests/fuzz/run.sh SECONDS [BUILD_DIR] [translator|import|names|picture]"
seconds=${1:?$usage}
cd "$(dirname "$0")/../.."
build=${2:-build/fuzz}
case ${3:-translator} in
  translator)
    # Long enough for several 511-byte line pieces.
    target=translator_fuzz prefix= max_len=4096 rss_mb=2048
    dict=tests/fuzz/inlayer.dict seeds=tests/fuzz/seeds
    ;;
  import)
    # The process grows over a long run (a peak of 1.7 GB in four minutes,
    # measured here; libcue leaves a few hundred bytes behind for each
    # sheet that does not parse): hence the higher memory bound.
    target=import_fuzz prefix=import- max_len=8192 rss_mb=4096
    dict=tests/fuzz/import.dict seeds=tests/import/data
    ;;
  names)
    # Base names of the preview's outputs: at most a file name's length.
    target=names_fuzz prefix=names- max_len=255 rss_mb=2048
    dict=tests/fuzz/inlayer.dict seeds=tests/fuzz/seeds
    ;;
  picture)
    # The seeds are made here: small pictures of each kind, written by the
    # distribution's encoders from a picture drawn below.
    target=picture_fuzz prefix=picture- max_len=8192 rss_mb=2048
    dict=tests/fuzz/picture.dict seeds=$build/picture-seeds
    ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DINLAYER_FUZZ=ON >/dev/null
elif ! grep -q '^INLAYER_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -DINLAYER_FUZZ=ON >/dev/null  # keeps the build's compiler
fi
cmake --build "$build" -j 2 --target "$target" >/dev/null

if [ "$target" = picture_fuzz ] && [ ! -d "$seeds" ]; then
  mkdir -p "$seeds"
  { printf 'P6\n4 4\n255\n'; for i in 1 2 3 4 5 6 7 8; do printf '\377\0\0\0\0\377'; done; } \
    >"$seeds/q.ppm"
  cjpeg -outfile "$seeds/q.jpg" "$seeds/q.ppm"
  cjpeg -progressive -outfile "$seeds/p.jpg" "$seeds/q.ppm"
  cjpeg -grayscale -outfile "$seeds/g.jpg" "$seeds/q.ppm"
  convert "$seeds/q.ppm" -colorspace CMYK "$seeds/c.jpg"
  convert "$seeds/q.ppm" "$seeds/q.png"
  convert "$seeds/q.ppm" -interlace PNG -depth 16 "$seeds/i.png"
  convert "$seeds/q.ppm" -colors 2 "PNG8:$seeds/8.png"
  printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 10 10\n%%%%EndComments\n0 0 10 10 rectfill\n' \
    >"$seeds/q.eps"
  rm "$seeds/q.ppm"
fi

corpus=$build/${prefix}fuzz-corpus
findings=$build/${prefix}fuzz-findings
mkdir -p "$corpus" "$findings"

# A run of one input is milliseconds, so ten seconds means a hang.
"$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb="$rss_mb" -dict="$dict" -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" "$seeds"
echo "tests/fuzz/run.sh: $target corpus $(ls "$corpus" | wc -l) inputs in $corpus"
