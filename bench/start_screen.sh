#!/usr/bin/env bash
# The start screen's time to show: from the program's start in a folder
# without a game to the trace's note of the start screen's first frame
# (drawn and presented), on a virtual X display, with the games played list
# holding N game folders (copies of the demo, each with its title picture).
# Prints each run's time and the median; the runs close it with Esc.
#
#   bench/start_screen.sh [--runs N] [--games N] [--quillo PATH]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
runs=9
games=3
quillo="$here/../build/src/quillo"
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --games) games="$2"; shift 2 ;;
    --quillo) quillo="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--games N] [--quillo PATH]" >&2; exit 2 ;;
  esac
done
demo="$(dirname "$(realpath "$quillo")")/../game"
[ -x "$quillo" ] || { echo "start_screen: $quillo is missing (build first)" >&2; exit 2; }
[ -f "$demo/quill.plt" ] || { echo "start_screen: the demo game $demo is missing (build first)" >&2; exit 2; }

if [ -z "${START_SCREEN_UNDER_XVFB:-}" ]; then
  export START_SCREEN_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --runs "$runs" --games "$games" --quillo "$quillo"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here" "$work/data/quillo" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
unset DBUS_SESSION_BUS_ADDRESS
list='{"games":['
for i in $(seq "$games"); do
  cp -r "$demo" "$work/game$i"
  [ "$i" -gt 1 ] && list+=','
  list+="{\"folder\":\"$work/game$i\"}"
done
printf '%s]}\n' "$list" >"$work/data/quillo/games.json"
cd "$work/here"

times=()
for run in $(seq "$runs"); do
  trace="$work/trace$run.jsonl"
  t0=$(date +%s%N)
  "$quillo" --trace "$trace" 2>/dev/null &
  pid=$!
  until grep -q '"call":"StartScreen","shown":true' "$trace" 2>/dev/null; do :; done
  t1=$(date +%s%N)
  times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')")
  grep -q "\"games\":$games" "$trace" || echo "start_screen: run $run listed other than $games games" >&2
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --class quillo 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] && xdotool windowfocus --sync "$window" key Escape 2>/dev/null || kill -TERM "$pid"
  wait "$pid" || true
done
echo "start → the start screen's first frame, $games games listed: ${times[*]} ms"
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms over %d runs\n", v[int((NR + 1) / 2)], NR }'
