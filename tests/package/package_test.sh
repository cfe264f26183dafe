#!/bin/sh
# The Debian package as a user gets it: made by CPack from the build, checked
# by lintian, installed with apt-get, each program run from /usr/bin on a
# shipped example, every manual page found by man, the completion loaded by
# bash-completion; then purged, and nothing it installed left behind.
# It installs into the system, so it runs only as root and only when asked:
# INLAYER_PACKAGE_TEST=1 (tests/run.sh sets it); otherwise it is skipped.
#   package_test.sh CPACK BUILD-DIR SOURCE-DIR VERSION
set -u
cpack=$1 build=$2 src=$3 version=$4

if [ "${INLAYER_PACKAGE_TEST:-}" != 1 ]; then
  echo "package_test.sh: skipped: it installs the package into the system;" \
       "run it as root with INLAYER_PACKAGE_TEST=1, as tests/run.sh does"
  exit 77
fi
fail() { echo "package_test.sh: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "INLAYER_PACKAGE_TEST=1 but not root: the package cannot be installed"
for tool in lintian dpkg-deb dpkg-shlibdeps apt-get man bash; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
problem() { echo "$*"; status=1; }
apt() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"; }

# The package, named for its version and architecture.
rm -f "$build"/inlayer_*.deb
(cd "$build" && "$cpack" -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$build/inlayer_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb"

# Control fields: the version from CMake, dependencies found from the
# binaries, Ghostscript recommended.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || problem "Version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
needed="libc6 libstdc++6"
[ -x "$build/inlayer-import" ] && needed="$needed libtag1v5 libcue2"
for lib in $needed; do
  case ", $depends" in *", $lib"*) ;; *) problem "Depends lacks $lib: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Recommends)" = ghostscript ] || problem "Recommends is not ghostscript"

# lintian: no error, and every warning one that the README lists as kept.
lintian "$deb" >"$work/lintian" 2>&1
grep '^E:' "$work/lintian" && problem "lintian reports errors"
for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
  grep -q "\`$tag\`" "$src/README.md" || problem "lintian warning not listed in the README: $tag"
done

# Installed, from a clean start.
dpkg -s inlayer >/dev/null 2>&1 && apt purge inlayer >/dev/null
apt install "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install failed"; }
dpkg -L inlayer >"$work/files"

programs="inlayer inlaycat inlayer-preview"
pages="1:inlayer 1:inlaycat 1:inlayer-preview 5:inlayer"
if [ -x "$build/inlayer-import" ]; then
  programs="$programs inlayer-import"
  pages="$pages 1:inlayer-import"
fi
examples=/usr/share/doc/inlayer/examples
for program in $programs; do
  [ -x "/usr/bin/$program" ] || problem "not installed: /usr/bin/$program"
  [ "$(/usr/bin/$program --version)" = "$program $version" ] ||
    problem "/usr/bin/$program --version is not: $program $version"
done
[ -f /usr/share/doc/inlayer/copyright ] || problem "no copyright file"

# The translator and the prepender give the build tree's bytes.
for args in "mixtape.cov" "-d dat-sessions.cov" "names.cov"; do
  (cd "$examples" && "$build/inlayer" $args) >"$work/built.ps" 2>&1
  (cd "$examples" && /usr/bin/inlayer $args) >"$work/installed.ps" 2>&1
  [ -s "$work/built.ps" ] && cmp -s "$work/built.ps" "$work/installed.ps" ||
    problem "/usr/bin/inlayer $args differs from the build tree's"
done
"$build/inlaycat" "$examples/handwritten.ps" >"$work/built.ps" &&
  /usr/bin/inlaycat "$examples/handwritten.ps" >"$work/installed.ps" &&
  cmp -s "$work/built.ps" "$work/installed.ps" ||
  problem "/usr/bin/inlaycat handwritten.ps differs from the build tree's"

# The preview runs the installed translator beside it, and Ghostscript.
mkdir "$work/preview"
(cd "$work/preview" && /usr/bin/inlayer-preview "$examples/mixtape.cov" >../preview.out 2>&1) ||
  problem "/usr/bin/inlayer-preview mixtape.cov failed: $(cat "$work/preview.out")"
"$build/inlayer" "$examples/mixtape.cov" >"$work/built.ps"
cmp -s "$work/built.ps" "$work/preview/mixtape.ps" || problem "the preview's mixtape.ps differs"
if command -v gs >/dev/null 2>&1; then
  for out in mixtape.pdf mixtape.png; do
    [ -s "$work/preview/$out" ] || problem "the preview wrote no $out"
  done
fi

# The importer writes the shipped description from the shipped playlist.
if [ -x "$build/inlayer-import" ]; then
  /usr/bin/inlayer-import --tape C60 --title Tidewater --date 1987 --noise "Dolby B" \
    -o "$work/tidewater.cov" "$examples/tidewater.m3u8" ||
    problem "/usr/bin/inlayer-import tidewater.m3u8 failed"
  cmp -s "$work/tidewater.cov" "$examples/tidewater.cov" ||
    problem "/usr/bin/inlayer-import did not write examples/tidewater.cov"
fi

# man finds every page, compressed where Debian keeps them.
for page in $pages; do
  section=${page%%:*} name=${page#*:}
  found=$(man -w "$section" "$name" 2>&1)
  [ "$found" = "/usr/share/man/man$section/$name.$section.gz" ] ||
    problem "man -w $section $name gave: $found"
done

# bash-completion loads each program's completion on demand.
completions=$(pkg-config --variable=completionsdir bash-completion 2>/dev/null ||
              echo /usr/share/bash-completion/completions)
for program in $programs; do
  [ -f "$completions/$program" ] || problem "no completion in $completions/$program"
  loaded=$(bash --norc --noprofile -c '. /usr/share/bash-completion/bash_completion
    __load_completion "$1" && complete -p "$1"' bash "$program" 2>&1)
  case $loaded in
    *"-F _inlayer_complete $program") ;;
    *) problem "bash-completion did not load the completion of $program: $loaded" ;;
  esac
done

# Purged: the package is gone, and so is every file it installed.
apt purge inlayer >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; problem "apt-get purge failed"; }
dpkg -s inlayer >/dev/null 2>&1 && problem "inlayer still installed after purge"
while IFS= read -r path; do
  if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then
    problem "left after purge: $path"
  fi
done <"$work/files"
[ -e /usr/share/doc/inlayer ] && problem "left after purge: /usr/share/doc/inlayer"

[ $status -eq 0 ] && echo "package_test.sh: $(basename "$deb") passes lintian, installs, runs and purges cleanly"
exit $status
