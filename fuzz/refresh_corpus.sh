#!/usr/bin/env bash
# Fills the fuzzers' seed folders (fuzz/corpus/<name>) from the demo game:
#
#   fuzz/refresh_corpus.sh [--build DIR]
#
# The build (default build-asan; any build with the demo game and quillo)
# holds the ready game folder DIR/game. The script plays it headless: an
# input script starts the first scenario and saves twice, and autoplay
# plays the whole game, so that the configuration file is that of a
# finished game. From the folder and that run
# come, as "demo-..." files beside the hand-written seeds:
#   script, lint   the demo's scripts (Shift-JIS, CR LF)
#   picture        its pictures of at most 4 KiB
#   sound          its MIDI files and the media command strings the run sent
#   wave           its wave files and voices, cut to their first 2 KiB (the
#                  reader plays a data chunk cut short)
#   staff          staff.dat
#   save           the saves (a first byte 1: the fuzzer takes the rest whole)
#   config         config.qlx, and with a road through the title screens
#   settings       quillo-settings.json
#   read_marks     quillo-read.dat of both runs
#   input          the input script of this run and the demo's screenshot script
# Every seed stays small (at most a few KiB); run it again after the demo
# changes and commit what changed.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-asan
while [[ $# -gt 0 ]]; do
  case $1 in
    --build) build=$(cd "${2:?}" && pwd); shift 2 ;;
    *) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
game=$build/game
quillo=$build/src/quillo
[[ -d $game && -x $quillo ]] || { echo "refresh_corpus.sh: build $build first (the demo game and quillo)" >&2; exit 2; }
corpus=$here/fuzz/corpus
run=$(mktemp -d /tmp/quillo-corpus.XXXXXX)
trap 'rm -rf "$run"' EXIT

# Two plays. The first: past the prompt into the first scenario, two saves
# some pages apart (each answered Yes), and the close. The second: autoplay
# from the title to the end of the game, so that its configuration file is
# that of a finished game.
cat >"$run/input.txt" <<'EOF'
# Into the demo's first scenario, saved twice, then the close.
until-idle
click 320 240
wait 3000
until-idle
# The start screen's top button, then the list's first scenario.
click 300 127
wait 1500
click 300 79
until-idle
click 320 240
until-idle
answer yes
command 40001
wait 500
click 320 240
until-idle
click 320 240
until-idle
answer yes
command 40002
wait 500
answer yes
quit
EOF
mkdir -p "$run/saves" "$run/finished"
# The folder prefixes (relative to the game folder) keep the saves and the
# configuration in the run's folders, the game folder as built.
play() {  # play PREFIX-FOLDER OPTIONS...
  local prefix
  prefix=$(realpath --relative-to="$game" "$1")/
  shift
  ASAN_OPTIONS=detect_leaks=0 "$quillo" --game "$game" --headless --max-ms 3600000 "$@" "$prefix" \
    >>"$run/summary.txt" 2>"$run/errors.txt" || {
    echo "refresh_corpus.sh: the demo's run failed:" >&2
    cat "$run/errors.txt" >&2
    exit 1
  }
}
play "$run/saves" --input "$run/input.txt" --trace "$run/trace.jsonl"
play "$run/finished" --autoplay

put() {  # put FOLDER NAME FILE: a seed of at most 8 KiB
  local size
  size=$(stat -c %s "$3")
  if [[ $size -gt 8192 ]]; then
    echo "refresh_corpus.sh: $3 is too large for a seed ($size bytes)" >&2
    return
  fi
  mkdir -p "$corpus/$1"
  cp "$3" "$corpus/$1/$2"
}

# The demo's own seeds are replaced whole; the hand-written ones stay.
find "$corpus" -name 'demo-*' -type f -delete

for f in "$game"/*.plt; do put script "demo-$(basename "$f")" "$f"; done
while IFS= read -r f; do
  [[ $(stat -c %s "$f") -le 4096 ]] || continue
  rel=${f#"$game"/}
  put picture "demo-${rel//\//-}" "$f"
done < <(find "$game" -iname '*.bmp' -type f | sort)
for f in "$game"/*.mid; do put sound "demo-$(basename "$f")" "$f"; done
# Every media command string of the run, each once.
n=0
while IFS= read -r command; do
  n=$((n + 1))
  printf '%s' "$command" >"$run/media"
  put sound "demo-media-$n.txt" "$run/media"
done < <(python3 -c '
import json, sys
seen = []
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    if r.get("call") == "Media" and r["command"] not in seen:
        seen.append(r["command"])
for c in seen[:12]:
    print(c)
' "$run/trace.jsonl")
for f in "$game"/*.wav "$game"/*.SAY; do
  head -c 2048 "$f" >"$run/wave"
  put wave "demo-$(basename "$f")" "$run/wave"
done
put staff demo-staff.dat "$game/staff.dat"
for f in "$run"/saves/savedata.*; do
  [[ -f $f ]] || continue
  { printf '\001'; cat "$f"; } >"$run/save"
  put save "demo-$(basename "$f")" "$run/save"
done
if [[ -f $run/finished/config.qlx ]]; then
  put config demo-finished.qlx "$run/finished/config.qlx"
  # After the 818 bytes, two bytes a step: the bonus screen, a bonus part, a
  # page; the start screen, a scenario.
  { cat "$run/finished/config.qlx"; printf '\000\002\002\000\003\000\003\000\000\000\001\000\003\000'; } >"$run/config"
  put config demo-finished-bonus.qlx "$run/config"
fi
[[ -f $run/finished/quillo-settings.json ]] && put settings demo-settings.json "$run/finished/quillo-settings.json"
[[ -f $run/saves/quillo-read.dat ]] && put read_marks demo-read-start.dat "$run/saves/quillo-read.dat"
[[ -f $run/finished/quillo-read.dat ]] && put read_marks demo-read-finished.dat "$run/finished/quillo-read.dat"
put input demo-run.txt "$run/input.txt"
put input demo-screenshot.txt "$here/demo/screenshot.txt"
echo "refresh_corpus.sh: seeds from the demo game in $corpus"
find "$corpus" -name 'demo-*' -type f | sort | while read -r f; do echo "  ${f#"$here"/} $(stat -c %s "$f")"; done
