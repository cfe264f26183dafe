#!/bin/sh
# The README shows each example beside its picture, in a <pre> block that
# follows a comment naming the file (<!-- examples/NAME -->). Checks that
# every example is shown, with the file's text exactly, and that its
# picture docs/NAME.png exists and is what the README links.
#   readme_examples.sh SOURCE-DIR
set -u
src=$1
readme="$src/README.md"
shown=$(mktemp)
trap 'rm -f "$shown"' EXIT

status=0
for example in "$src"/examples/*.cov "$src"/examples/*.ps; do
  [ -e "$example" ] || continue
  rel=examples/$(basename "$example")
  name=$(basename "$example" | sed 's/\.[^.]*$//')
  # The block: the lines between <pre> and </pre> behind the comment,
  # with the HTML entities turned back into characters.
  awk -v mark="<!-- $rel -->" '
    $0 == mark { found = 1; next }
    found && $0 == "<pre>" { inside = 1; next }
    inside && $0 == "</pre>" { exit }
    inside { print }
  ' "$readme" | sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' >"$shown"
  if ! grep -qxF "<!-- $rel -->" "$readme"; then
    echo "README.md does not show $rel"
    status=1
  elif ! cmp -s "$shown" "$example"; then
    echo "README.md shows $rel differently from the file:"
    diff "$example" "$shown"
    status=1
  fi
  if [ ! -s "$src/docs/$name.png" ]; then
    echo "no picture docs/$name.png for $rel (docs/make-previews.sh makes it)"
    status=1
  elif ! grep -qF "src=\"docs/$name.png\"" "$readme"; then
    echo "README.md does not show docs/$name.png"
    status=1
  fi
done
[ $status -eq 0 ] && echo "readme_examples.sh: every example shown as it stands, with its picture"
exit $status
