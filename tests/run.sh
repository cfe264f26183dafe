#!/bin/sh
# The whole test suite from a fresh machine: installs what the tests need if
# it is missing (as root, from the distribution's packages), then builds and
# tests twice: with GCC, and with Clang under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."

missing=""
need() { dpkg -s "$1" >/dev/null 2>&1 || missing="$missing $1"; }
need cmake
need g++
need clang
need libgtest-dev
need ghostscript
need fonts-urw-base35
need groff
need mandoc
need pkg-config
need libtag1-dev
need libcue-dev
need libexpat1-dev
need poppler-utils
need libcpp-httplib-dev
need chromium
need nodejs
# The Debian package: made, checked, installed and purged.
need dpkg-dev
need lintian
need man-db
need bash-completion
need libpng-dev
need zlib1g-dev
need libjpeg-turbo-progs
need libjpeg62-turbo-dev
need imagemagick
if [ -n "$missing" ]; then
  echo "installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "tests/run.sh: run as root to install$missing" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

# The browser test's own packages, as its lock file pins them; npm comes
# with node where the distribution does not package it apart.
if ! command -v npm >/dev/null 2>&1; then
  [ "$(id -u)" -eq 0 ] || { echo "tests/run.sh: run as root to install npm" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
fi
(cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)

jobs=$(nproc 2>/dev/null || echo 2)
# Under this script every test that needs Ghostscript must run: a missing
# interpreter is a failure, not a skip.
export INLAYER_REQUIRE_GS=1
# And the package is made, installed into this system and purged again.
export INLAYER_PACKAGE_TEST=1
# And the live page's test must run in its browser.
export INLAYER_REQUIRE_BROWSER=1

build() {  # build DIR CXX [cmake options...]
  dir=$1 cxx=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

# The translator's fuzz target needs Clang's libFuzzer runtime, which not
# every installation of Clang has.
fuzz=OFF
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  fuzz=ON
fi
rm -rf "$probe"

build build/gcc g++
build build/asan clang++ -DCMAKE_BUILD_TYPE=Debug -DINLAYER_SANITIZE=ON -DINLAYER_FUZZ=$fuzz
# With its libraries installed above, the importer is built and tested too.
for dir in build/gcc build/asan; do
  [ -x "$dir/inlayer-import" ] || { echo "tests/run.sh: no inlayer-import in $dir" >&2; exit 1; }
done
# A minute of fuzzing on top of the fixed tests; a finding fails the run.
if [ "$fuzz" = ON ]; then
  tests/fuzz/run.sh 60 build/asan
  tests/fuzz/run.sh 20 build/asan import
  tests/fuzz/run.sh 10 build/asan picture
  tests/fuzz/run.sh 10 build/asan names
else
  echo "tests/run.sh: Clang has no libFuzzer runtime: the fuzz run is skipped"
fi
echo "tests/run.sh: all tests passed"
