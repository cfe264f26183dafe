#!/bin/sh
# The bash completion script: sourced in a plain bash, it registers itself
# for the four programs and completes their options, the values of the
# importer's --tape, and the files of each kind, in a folder of sample files.
#   completion_test.sh SCRIPT
set -eu
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v bash >/dev/null 2>&1 || { echo "completion_test.sh: no bash"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch a.cov B.COV hand.ps notes.txt out.pdf radio.pls song.mp3 Track.FLAC album.cue list.m3u mix.m3u8
mkdir music
touch music/x.wav music/y.txt

# Each case: the words of the line, the last one being completed, then ":"
# and the replies expected, sorted.
exec bash --norc --noprofile -c '
. "$1" || { echo "cannot source $1"; exit 1; }
status=0
for command in inlayer inlaycat inlayer-preview inlayer-import; do
  case $(complete -p "$command" 2>&1) in
    *"-F _inlayer_complete $command"*) ;;
    *) echo "not registered: $command"; status=1 ;;
  esac
done
check() {
  local words=() want=""
  while [ "$1" != ":" ]; do words+=("$1"); shift; done
  shift
  want="$*"
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _inlayer_complete "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  local got
  got=$( ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd" ")
  if [ "$got" != "$want" ]; then
    echo "${words[*]}: completed [$got], not [$want]"
    status=1
  fi
}
check inlayer --v : --version
check inlayer - : --help --version -c -d -h -i -o -t
check inlayer "" : B.COV a.cov music
check inlayer a : a.cov
check inlayer -d a.cov "" : B.COV a.cov music
check inlayer -o "" : B.COV Track.FLAC a.cov album.cue hand.ps list.m3u mix.m3u8 music notes.txt out.pdf radio.pls song.mp3
check inlaycat "" : hand.ps music
check inlaycat --h : --help
check inlaycat - : --help --version -h -o
check inlaycat -o o : out.pdf
check inlayer-preview "" : B.COV a.cov hand.ps music
check inlayer-preview - : --help --version -c -d -h
check inlayer-preview -d "" : B.COV a.cov hand.ps music
check inlayer-preview a.cov "" : music
check inlayer-preview a.cov out "" :
check inlayer-preview -- - :
check inlayer-import "" : Track.FLAC album.cue list.m3u mix.m3u8 music radio.pls song.mp3
check inlayer-import --s : --side-times --split
check inlayer-import --n : --no-picture --noise
check inlayer-import --split "" : album balance
check inlayer-import music/ : music/x.wav
check inlayer-import --d : --dat --date
check inlayer-import --tape C : C120 C46 C60 C90
check inlayer-import --title "" :
check inlayer-import -o "" : B.COV Track.FLAC a.cov album.cue hand.ps list.m3u mix.m3u8 music notes.txt out.pdf radio.pls song.mp3
check inlayer-import --tape C60 s : song.mp3
[ $status -eq 0 ] && echo "completion_test.sh: options and files of each kind completed"
exit $status
' bash "$script"
