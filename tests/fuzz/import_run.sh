#!/bin/sh
# Fuzzes the importer's CUE sheet and playlist readers for a bounded time:
#   tests/fuzz/import_run.sh SECONDS [BUILD_DIR]
# BUILD_DIR (default build/fuzz) is configured as for tests/fuzz/run.sh;
# the target exists only where TagLib and libcue are installed. The corpus
# grows in BUILD_DIR/import-fuzz-corpus from the test fixtures in
# tests/import/data, which are only read; an input that makes the target
# fail goes to BUILD_DIR/import-fuzz-findings/. Exits non-zero on a finding.
# The process grows over a long run (a peak of 1.7 GB in four minutes,
# measured here; libcue leaves a few hundred bytes behind for each sheet
# that does not parse): hence the higher memory bound.
set -eu
seconds=${1:?usage: tests/fuzz/import_run.sh SECONDS [BUILD_DIR]}
cd "$(dirname "$0")/../.."
build=${2:-build/fuzz}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DINLAYER_FUZZ=ON >/dev/null
cmake --build "$build" -j 2 --target import_fuzz >/dev/null

corpus=$build/import-fuzz-corpus
findings=$build/import-fuzz-findings
mkdir -p "$corpus" "$findings"
"$build/tests/fuzz/import_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=4096 -dict=tests/fuzz/import.dict -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" tests/import/data
echo "tests/fuzz/import_run.sh: corpus $(ls "$corpus" | wc -l) inputs in $corpus"
