#!/usr/bin/env bash
# Skipping the demo's read text: a first run plays the demo by itself
# (--autoplay) and leaves its read marks; a second run holds the
# controller's left trigger from the title on and plays by itself again, so
# every page it reads again goes by as skipped. Prints the virtual and the
# real time of both runs, and the pages each run showed.
#   bench/skip_read.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
game=$build/game
quillo=$build/src/quillo
[[ -d $game && -x $quillo ]] || { echo "skip_read.sh: build $build first (the demo game and quillo)" >&2; exit 2; }
work=$(mktemp -d /tmp/quillo-skip-read.XXXXXX)
trap '[[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT
prefix=$(realpath --relative-to="$game" "$work")/
printf 'keydown pad-lt\n' >"$work/hold.txt"

run() {  # run NAME OPTIONS...: the summary's first line and the real time
  local name=$1 start took
  shift
  start=$(date +%s%N)
  "$quillo" --game "$game" --headless --autoplay --max-ms 3600000 --trace "$work/$name.jsonl" "$@" "$prefix" \
    >"$work/$name.txt" 2>&1
  took=$((($(date +%s%N) - start) / 1000000))
  local skipped
  skipped=$(grep -c '"call":"Skip","on":true' "$work/$name.jsonl" || true)
  echo "$name: $(head -1 "$work/$name.txt" | sed 's/^quillo: //'); $took ms of real time; skipping turned on $skipped times"
  sed -n 2p "$work/$name.txt"
}
run first
echo "  read marks: $(stat -c %s "$work/quillo-read.dat") bytes"
# A fresh configuration for the second run, as for the first; the marks stay.
rm -f "$work/config.qlx" "$work"/savedata.*
run skipping --input "$work/hold.txt"
