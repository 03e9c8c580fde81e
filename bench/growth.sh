#!/usr/bin/env bash
# Whether quillo's resident memory stays flat over a long session: one
# headless process (virtual time, so it runs in seconds) for each of
#   saves   CYCLES save-and-load cycles in the demo's first scenario: save to
#           slot 2 through the menu bar, answered yes, then load it again
#           (the scenario's script, its picture and its window come back);
#   pages   PAGES pages of a generated game, clicked through one by one: two
#           lines of Japanese text each, the picture changed and a voice
#           played every tenth page, the text history filling and rolling
#           on (it keeps the last 200 pages).
# The input script's "memory" action notes VmRSS and VmHWM (the peak) in the
# trace; the curve is printed every CYCLES/10 cycles and PAGES/10 pages, then
# the growth from the first sample after warm-up (the first tenth) to the
# last, and a verdict: flat when neither grew by BOUND KiB or more. The exit
# code is 1 when a run was not flat or did not play as meant.
#
#   bench/growth.sh [--build DIR] [--cycles N] [--pages N] [--bound KIB] [--keep DIR]
#
# DIR is a build folder with src/quillo, tools/sjistool and the demo game
# in game/ (default: build). --keep leaves the games, input scripts and
# traces in DIR instead of a temporary folder.
set -euo pipefail

build="$(dirname "$0")/../build"
cycles=1000
pages=10000
bound=1024
keep=""
while (($#)); do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --cycles) cycles="$2"; shift 2 ;;
    --pages) pages="$2"; shift 2 ;;
    --bound) bound="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--cycles N] [--pages N] [--bound KIB] [--keep DIR]" >&2; exit 2 ;;
  esac
done
quillo="$build/src/quillo"
sjistool="$build/tools/sjistool"
demo="$build/game"
for f in "$quillo" "$sjistool" "$demo/trap.plt"; do
  [ -e "$f" ] || { echo "growth: $f is missing: build first (cmake --build $build)" >&2; exit 2; }
done
((cycles >= 10 && pages >= 10)) || { echo "growth: at least 10 cycles and 10 pages" >&2; exit 2; }
if [ -n "$keep" ]; then
  work="$keep"
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
demo="$(realpath "$demo")"
status=0

# play NAME GAME_DIR INPUT: one headless process; its trace to NAME.jsonl.
play() {
  local name="$1" game="$2" input="$3"
  mkdir -p "$work/$name-config"
  local prefix start end
  prefix="$(realpath --relative-to="$game" "$work/$name-config")/"
  start=$(date +%s.%N)
  "$quillo" --game "$game" --headless --max-ms 1000000000 --input "$input" --trace "$work/$name.jsonl" "$prefix" \
    >"$work/$name.out" 2>&1 || { echo "growth: $name: quillo failed: $(cat "$work/$name.out")" >&2; return 1; }
  end=$(date +%s.%N)
  virtual=$(sed -n 's/.*ended after \([0-9]*\) ms.*/\1/p' "$work/$name.out")
  real=$(echo "$end - $start" | bc)
}

# report NAME UNIT STEP: the curve of the Memory notes (one every STEP
# units), the growth after warm-up and the verdict.
report() {
  local name="$1" unit="$2" step="$3"
  awk -v unit="$unit" -v step="$step" -v bound="$bound" -v name="$name" '
    BEGIN { n = 0 }
    /"call":"Memory"/ {
      match($0, /"rss_kb":-?[0-9]+/); rss = substr($0, RSTART + 9, RLENGTH - 9) + 0
      match($0, /"hwm_kb":-?[0-9]+/); hwm = substr($0, RSTART + 9, RLENGTH - 9) + 0
      r[n] = rss; h[n] = hwm; n++
    }
    END {
      if (n < 3) { print "  no memory samples in the trace"; exit 1 }
      printf "  %8s %12s %12s\n", unit, "VmRSS KiB", "VmHWM KiB"
      for (i = 0; i < n; i++) printf "  %8d %12d %12d\n", i * step, r[i], h[i]
      # Sample 0 is taken before the first cycle or page; sample 1 after the warm-up.
      dr = r[n - 1] - r[1]; dh = h[n - 1] - h[1]
      printf "  growth from %s %d to %d: VmRSS %+d KiB (%+.2f MB), VmHWM %+d KiB (%+.2f MB)\n",
        unit, step, (n - 1) * step, dr, dr / 1024, dh, dh / 1024
      if (dr < bound && dh < bound) {
        printf "  verdict: %s: flat (growth under %d KiB)\n", name, bound
      } else {
        printf "  verdict: %s: GROWS (%+d KiB resident, %+d KiB peak; the bound is %d KiB)\n", name, dr, dh, bound
        exit 1
      }
    }' "$work/$name.jsonl"
}

# ---- Save and load, in the demo as built.
step=$((cycles / 10))
{
  echo "# Into the first scenario's story: the logo, the start, the first"
  echo "# scenario's button, two pages, the name input's end button, the name."
  echo "until-idle"
  for at in "320 240" "320 127" "320 159" "320 240" "320 240" "555 420" "320 240" "320 240"; do
    printf 'click %s\nuntil-idle\n' "$at"
  done
  echo "memory"
  for ((i = 1; i <= cycles; i++)); do
    printf 'answer yes\ncommand 40002\nuntil-idle\nanswer yes\ncommand 40007\nuntil-idle\n'
    ((i % step == 0)) && echo "memory"
  done
  echo "quit"
} >"$work/saves.txt"
play saves "$demo" "$work/saves.txt" || exit 1
writes=$(grep -c '"call":"Write","path":"[^"]*savedata\.001"' "$work/saves.jsonl" || true)
loads=$(grep -c '"call":"MessageBox","text":"[^"]*ロードします' "$work/saves.jsonl" || true)
echo "saves: $cycles save-and-load cycles in one process: $writes saves written, $loads loads;" \
  "$((virtual / 1000)) s of virtual time in $real s"
if [ "$writes" != "$cycles" ] || [ "$loads" != "$cycles" ]; then
  echo "  the cycles did not all save and load"
  status=1
fi
report saves cycles "$step" || status=1

# ---- Pages, of a generated game beside the demo's pictures and voices.
step=$((pages / 10))
mkdir -p "$work/pages-game"
for f in "$demo"/*; do ln -s "$f" "$work/pages-game/"; done
rm "$work/pages-game/quill.plt"
{
  echo "// The growth bench's game: the first scenario's picture and message"
  echo "// window, then $pages pages; every tenth changes the picture and speaks."
  echo "SetMode( PLAY )"
  echo "DrawSw( 1 )"
  echo "LoadPutBMP( TITLE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )"
  echo "MesWindowCreate( trap )"
  echo "MesWindowCustum( 96 , 344 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )"
  for ((i = 1; i <= pages; i++)); do
    if ((i % 10 == 0)); then
      if ((i % 20 == 0)); then picture=TITLE; else picture=NIGHT; fi
      echo "LoadPutBMP( $picture , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )"
      echo "Wave( v00$((i / 10 % 5 + 1)).SAY )"
    fi
    printf '%d頁目。同じ道を、何度でも歩いていく。\n頁をめくるたびに、少しだけ違う景色が見える（%d）。\n\nWaitClick\n' "$i" "$i"
  done
  # The last click shows a closing page, which waits while the last sample is taken.
  printf 'おしまい。\n\nWaitClick\nGOTO END_____\n'
} >"$work/pages.plt.txt"
"$sjistool" script "$work/pages.plt.txt" "$work/pages-game/quill.plt"
{
  echo "until-idle"
  echo "memory"
  for ((i = 1; i <= pages; i++)); do
    printf 'click 320 240\nuntil-idle\n'
    ((i % step == 0)) && echo "memory"
  done
  echo "quit"
} >"$work/pages.txt"
play pages "$work/pages-game" "$work/pages.txt" || exit 1
shown=$(grep -c '"call":"Page"' "$work/pages.jsonl" || true)
echo "pages: $pages pages clicked through in one process ($shown shown, the closing one with them);" \
  "$((virtual / 1000)) s of virtual time in $real s"
if ((shown != pages + 1)); then
  echo "  not every page was shown"
  status=1
fi
report pages pages "$step" || status=1
exit "$status"
