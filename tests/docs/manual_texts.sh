#!/bin/sh
# The manual pages quote what the programs print: the help and usage texts,
# the interactive prompts and the test-mode header. Runs the built programs
# and checks that each of these texts stands in the page as the program
# prints it (a dash written "\-", as the pages write it).
#   manual_texts.sh INLAYER INLAYCAT PREVIEW SOURCE-DIR
set -u
inlayer=$1 inlaycat=$2 preview=$3 src=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# expect_lines PAGE FILE: every non-empty line of FILE is a line of PAGE.
expect_lines() {
  sed 's/-/\\-/g' "$2" | while IFS= read -r line; do
    [ -z "$line" ] && continue
    grep -qxF -- "$line" "$src/docs/$1" || { echo "docs/$1 lacks the line: $line"; exit 1; }
  done || status=1
}

# expect_text PAGE TEXT: TEXT stands somewhere in PAGE.
expect_text() {
  grep -qF -- "$(printf '%s' "$2" | sed 's/-/\\-/g')" "$src/docs/$1" ||
    { echo "docs/$1 lacks: $2"; status=1; }
}

"$inlayer" -h 2>"$work/help" >/dev/null
[ -s "$work/help" ] || { echo "inlayer -h printed nothing"; status=1; }
expect_lines inlayer.1 "$work/help"

"$inlaycat" -h 2>"$work/help" >/dev/null
[ -s "$work/help" ] || { echo "inlaycat -h printed nothing"; status=1; }
expect_lines inlaycat.1 "$work/help"

"$preview" -h 2>"$work/help" >/dev/null
[ -s "$work/help" ] || { echo "inlayer-preview -h printed nothing"; status=1; }
expect_lines inlayer-preview.1 "$work/help"

# The two prompts, each without its trailing space; standard input ends
# after the name of a readable input file, which ends the second question.
printf 'full title x\n' >"$work/in.cov"
printf '%s\n' "$work/in.cov" | "$inlayer" -i >"$work/prompts" 2>&1
for which in input output; do
  prompt="Enter name of $which file, or press ENTER to quit:"
  if grep -qF "$prompt " "$work/prompts"; then
    expect_text inlayer.1 "$prompt"
  else
    echo "inlayer -i did not ask: $prompt"
    status=1
  fi
done

"$inlayer" -t "$work/in.cov" | head -n 1 | sed "s/^[^:]*:/inlayer:/" >"$work/header"
expect_lines inlayer.1 "$work/header"

[ $status -eq 0 ] && echo "manual_texts.sh: the manual pages quote the programs exactly"
exit $status
