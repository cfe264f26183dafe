#!/bin/sh
# Installs the build into a scratch prefix, as the README tells users to, and
# checks that the programs and the manual pages land where the shell and man
# look for them.
#   install_test.sh CMAKE BUILD-DIR SOURCE-DIR
set -eu
cmake=$1 build=$2 src=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

status=0
for prog in inlayer inlaycat inlayer-preview; do
  if [ ! -x "$prefix/bin/$prog" ]; then
    echo "not installed: bin/$prog"
    status=1
  fi
done
for page in man1/inlayer.1 man1/inlaycat.1 man1/inlayer-preview.1 man5/inlayer.5; do
  if ! cmp -s "$src/docs/${page#*/}" "$prefix/share/man/$page"; then
    echo "not installed as in docs/: share/man/$page"
    status=1
  fi
done

# The examples, the copyright file and a completion for each program.
for file in share/doc/inlayer/examples/mixtape.cov share/doc/inlayer/copyright \
            share/bash-completion/completions/inlayer share/bash-completion/completions/inlaycat \
            share/bash-completion/completions/inlayer-preview; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; status=1; }
done

# The installed translator works on its own.
printf 'full title Installed\n' >"$prefix/t.cov"
if ! "$prefix/bin/inlayer" "$prefix/t.cov" | grep -qx '(Installed)FullTitle'; then
  echo "the installed inlayer did not translate a title"
  status=1
fi

# The installed preview runs the installed translator beside it, not one
# on PATH (whose PATH here holds neither it nor Ghostscript).
mkdir "$prefix/work" "$prefix/empty"
if ! (cd "$prefix/work" && PATH="$prefix/empty" "$prefix/bin/inlayer-preview" ../t.cov >/dev/null 2>&1) ||
   ! grep -qx '(Installed)FullTitle' "$prefix/work/t.ps"; then
  echo "the installed inlayer-preview did not translate a title with the installed inlayer"
  status=1
fi

# man finds each page by name and section below the prefix.
if command -v man >/dev/null 2>&1; then
  for page in "1 inlayer man1/inlayer.1" "1 inlaycat man1/inlaycat.1" \
              "1 inlayer-preview man1/inlayer-preview.1" "5 inlayer man5/inlayer.5"; do
    set -- $page
    found=$(MANPATH="$prefix/share/man" man -w "$1" "$2" 2>&1 || true)
    if [ "$found" != "$prefix/share/man/$3" ]; then
      echo "man -w $1 $2 gave: $found"
      status=1
    fi
  done
fi
# The importer, where the build has it (TagLib and libcue installed).
if [ -x "$build/inlayer-import" ]; then
  [ -x "$prefix/bin/inlayer-import" ] || { echo "not installed: bin/inlayer-import"; status=1; }
  [ -f "$prefix/share/bash-completion/completions/inlayer-import" ] ||
    { echo "not installed: share/bash-completion/completions/inlayer-import"; status=1; }
  if ! cmp -s "$src/docs/inlayer-import.1" "$prefix/share/man/man1/inlayer-import.1"; then
    echo "not installed as in docs/: share/man/man1/inlayer-import.1"
    status=1
  fi
  if ! "$prefix/bin/inlayer-import" --help | grep -q '^Usage: inlayer-import '; then
    echo "the installed inlayer-import did not print its help"
    status=1
  fi
  if command -v man >/dev/null 2>&1; then
    found=$(MANPATH="$prefix/share/man" man -w 1 inlayer-import 2>&1 || true)
    if [ "$found" != "$prefix/share/man/man1/inlayer-import.1" ]; then
      echo "man -w 1 inlayer-import gave: $found"
      status=1
    fi
  fi
fi
[ $status -eq 0 ] && echo "install_test.sh: programs and manual pages installed"
exit $status
