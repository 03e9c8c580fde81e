#!/usr/bin/env bash
# Measures what a program costs while it waits for a click: CPU time and
# wakeups (context switches of all its threads) per second over a window of
# time, on a virtual X display. By default it runs quillo on a small game
# that stops at a click wait; give another command after "--" to measure
# something else the same way.
#
#   bench/idle_cpu.sh [--seconds N] [--quillo PATH] [--animations] [-- COMMAND ARGS...]
#
# With --animations the click wait has a sprite animation (130 ms), a
# talking mouth (110 ms) and an eye blink (100 ms twice, then 2-6 s) running.
set -euo pipefail

seconds=30
quillo="$(dirname "$0")/../build/src/quillo"
animations=""
command=()
while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --quillo) quillo="$2"; shift 2 ;;
    --animations) animations=1; shift ;;
    --) shift; command=("$@"); break ;;
    *) echo "usage: $0 [--seconds N] [--quillo PATH] [--animations] [-- COMMAND ARGS...]" >&2; exit 2 ;;
  esac
done

if [ -z "${DISPLAY:-}" ] || [ -z "${IDLE_CPU_UNDER_XVFB:-}" ]; then
  export IDLE_CPU_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --seconds "$seconds" --quillo "$quillo" ${animations:+--animations} \
    ${command:+-- "${command[@]}"}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ((${#command[@]} == 0)); then
  mkdir -p "$work/game" "$work/runtime"
  chmod 700 "$work/runtime"
  printf 'SetMode( PLAY )\r\nWaitClick\r\nGOTO END_____\r\n' > "$work/game/quill.plt"
  if [ -n "$animations" ]; then
    # Three-cell strips: the sheet (3 frames of 48 x 64), the mouth (24 x 12), the eyes (48 x 16).
    for cells in "S 48x64" "M 24x12" "E 48x16"; do
      convert -size "${cells#* }" xc:'#c08040' xc:'#40c080' xc:'#4080c0' +append "$work/${cells% *}.png"
      "$(dirname "$quillo")/x256" encode "$work/${cells% *}.png" "$work/game/${cells% *}.BMP" >/dev/null
    done
    printf 'LoadBMP( M , 3 , 0 )\r\nLoadBMP( E , 4 , 0 )\r\nLoadAnime( S , 120 , 320 , 3 , 1 )\r\n' > "$work/game/quill.plt"
    printf 'StartKutipaku(3,448,180,  0,  0, 71, 11)\r\nStartMepati(4,0,436,148,  0,  0,143, 15)\r\nWaitClick\r\n' \
      >> "$work/game/quill.plt"
  fi
  export XDG_RUNTIME_DIR="$work/runtime"
  command=("$quillo" --game "$work/game" --scale 1 "$work/")
fi

"${command[@]}" >/dev/null 2>&1 &
pid=$!
sleep 3  # start-up, and the wait begins

# CPU ticks (user + system) and context switches of every thread.
sample() {
  local ticks=0 switches=0 task
  for task in /proc/"$pid"/task/*; do
    read -r -a stat < <(sed 's/^.*) //' "$task/stat")
    ticks=$((ticks + stat[11] + stat[12]))
    switches=$((switches + $(awk '/ctxt_switches/ {s += $2} END {print s}' "$task/status")))
  done
  echo "$ticks $switches"
}

read -r t0 s0 < <(sample)
sleep "$seconds"
read -r t1 s1 < <(sample)
threads=$(ls /proc/"$pid"/task | wc -l)
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

hz=$(getconf CLK_TCK)
awk -v t="$((t1 - t0))" -v s="$((s1 - s0))" -v hz="$hz" -v secs="$seconds" -v threads="$threads" -v cmd="${command[*]}" 'BEGIN {
  printf "command:        %s\n", cmd
  printf "threads:        %d\n", threads
  printf "cpu while idle: %.2f %% of one core over %d s\n", 100 * t / hz / secs, secs
  printf "wakeups:        %.2f per second (%d context switches)\n", s / secs, s
}'
