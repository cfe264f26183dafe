#!/bin/sh
# Fuzzes the translator for a bounded time:
#   tests/fuzz/run.sh SECONDS [BUILD_DIR]
# BUILD_DIR (default build/fuzz) is configured with clang++ and
# -DINLAYER_FUZZ=ON when it holds no fuzz target yet; the target is brought
# up to date first.
# The corpus grows in BUILD_DIR/fuzz-corpus, starting from the committed
# seeds in tests/fuzz/seeds, which are only read; an input that makes the
# target fail goes to BUILD_DIR/fuzz-findings/; once the fault is fixed, the
# input belongs in tests/fuzz/findings/, which the robustness tests replay.
# One process, one job: the machine is shared. Exits non-zero when a fault
# was found.
set -eu
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [BUILD_DIR]}
cd "$(dirname "$0")/../.."
build=${2:-build/fuzz}
fuzzer=$build/tests/fuzz/translator_fuzz

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DINLAYER_FUZZ=ON >/dev/null
elif ! grep -q '^INLAYER_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -DINLAYER_FUZZ=ON >/dev/null  # keeps the build's compiler
fi
cmake --build "$build" -j 2 --target translator_fuzz >/dev/null

corpus=$build/fuzz-corpus
findings=$build/fuzz-findings
mkdir -p "$corpus" "$findings"

# Long enough for several 511-byte line pieces; a run of one input is
# milliseconds, so ten seconds means a hang.
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/fuzz/inlayer.dict -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" tests/fuzz/seeds
echo "tests/fuzz/run.sh: corpus $(ls "$corpus" | wc -l) inputs in $corpus"
