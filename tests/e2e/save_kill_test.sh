#!/usr/bin/env bash
# A save loop killed with SIGKILL at random moments, 300 times: the slot
# always holds the old complete save or the new one, byte for byte, never a
# part, and the temporaries the kills leave do not pile up.
#   save_kill_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
runs=300
rm -rf "$work"
mkdir -p "$work/game"

# A page that waits for its click, counting the pages in flags2[0].
printf 'SetMode( PLAY )\r\nCustumup(0)\r\nMesWindowCreate( w )\r\n' > "$work/game/quill.plt"
printf 'MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )\r\n:LOOP____\r\nIncFlag2( 0 )\r\n' >> "$work/game/quill.plt"
printf 'page\r\n\r\nWaitClick\r\nGOTO LOOP____\r\n' >> "$work/game/quill.plt"
# Save to slot 1 through the menu bar, answer Yes, turn the page; again and again.
{
  echo "until-idle"
  for _ in $(seq 2000); do printf 'answer yes\ncommand 40001\nclick 10 10\nuntil-idle\n'; done
} > "$work/input.txt"

slot="$work/game/savedata.000"
# Every save of this game is the first one with its page count (flags2[0],
# at byte 8) changed: the one known version for each count.
expected() {
  local counter="$1"
  head -c 8 "$work/first.000"
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((counter & 255)) $((counter >> 8 & 255)) $((counter >> 16 & 255)) $((counter >> 24)))"
  tail -c +13 "$work/first.000"
}
check() {
  local size counter
  size=$(stat -c %s "$slot")
  [ "$size" = 6042 ] || { echo "FAIL: run $1: the slot is $size bytes" >&2; return 1; }
  counter=$(od -An -tu4 -j8 -N4 "$slot" | tr -d ' ')
  [ "$counter" -ge 1 ] && cmp -s "$slot" <(expected "$counter") || {
    echo "FAIL: run $1: the slot is no complete save (page count $counter): $(cmp "$slot" <(expected "$counter") 2>&1)" >&2
    return 1
  }
  echo "$counter"
}
temporaries() { find "$work/game" -name 'savedata.000.tmp-*' | wc -l; }

# How long a run takes to its first save here (a sanitizer build starts
# slower): the kills fall anywhere from start-up to a few saves later.
printf 'until-idle\nanswer yes\ncommand 40001\nquit\n' > "$work/once.txt"
start=$(date +%s%N)
(cd "$work/game" && "$quillo" --headless --input "$work/once.txt" >/dev/null 2>&1)
first_ms=$((($(date +%s%N) - start) / 1000000))
[ -e "$slot" ] || { echo "FAIL: a run without a kill wrote no save"; exit 1; }
mv "$slot" "$work/first.000"
[ "$(od -An -tu4 -j8 -N4 "$work/first.000" | tr -d ' ')" = 1 ] || { echo "FAIL: the first save does not count one page"; exit 1; }
window_ms=$((first_ms + 60))

killed_with_file=0
killed_in_save=0
previous=0
for run in $(seq "$runs"); do
  (cd "$work/game" && exec "$quillo" --headless --input "$work/input.txt" >/dev/null 2>&1) &
  pid=$!
  delay=$((RANDOM % window_ms))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -e "$slot" ]; then
    counter=$(check "$run") || exit 1
    killed_with_file=$((killed_with_file + 1))
    previous=$counter
  fi
  # A kill in the middle of a save leaves its temporary; the next run's
  # first save clears it.
  left=$(temporaries)
  ((left <= 1)) || { echo "FAIL: run $run: $left temporary files beside the slot"; exit 1; }
  ((left == 0)) || killed_in_save=$((killed_in_save + 1))
done
[ "$killed_with_file" -gt 0 ] || { echo "FAIL: no run got as far as a save"; exit 1; }
echo "ok: $runs kills within ${window_ms} ms of the start, the slot complete after each of the $killed_with_file that had saved (last page count $previous)"
(cd "$work/game" && "$quillo" --headless --input "$work/once.txt" >/dev/null 2>&1)
check last >/dev/null || exit 1
[ "$(temporaries)" = 0 ] || { echo "FAIL: a save after the kills left $(temporaries) temporary files"; exit 1; }
echo "ok: $killed_in_save kills fell inside a save and left its temporary; the next save cleared each"
