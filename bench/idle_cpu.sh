#!/usr/bin/env bash
# Measures what a program costs while it waits for a click: CPU time and
# wakeups (context switches) per second over a window of time, summed over
# every thread of the process and listed for each thread that woke, on a
# virtual X display. By default it runs quillo on a small game that plays a
# short sound (so the sound device's threads are there) and stops at a click
# wait; give another command after "--" to measure something else the same way.
#
#   bench/idle_cpu.sh [--seconds N] [--quillo PATH] [--animations] [--present-both] [-- COMMAND ARGS...]
#
# With --animations the click wait has a sprite animation (130 ms), a
# talking mouth (110 ms) and an eye blink (100 ms twice, then 2-6 s) running.
# With --present-both it measures twice in the same run: first with every
# present waiting for the display server's answer (QUILLO_PRESENT_WAIT=1,
# SDL's own way), then as the program presents by default.
set -euo pipefail

seconds=30
quillo="$(dirname "$0")/../build/src/quillo"
animations=""
both=""
command=()
while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --quillo) quillo="$2"; shift 2 ;;
    --animations) animations=1; shift ;;
    --present-both) both=1; shift ;;
    --) shift; command=("$@"); break ;;
    *) echo "usage: $0 [--seconds N] [--quillo PATH] [--animations] [--present-both] [-- COMMAND ARGS...]" >&2; exit 2 ;;
  esac
done

if [ -z "${DISPLAY:-}" ] || [ -z "${IDLE_CPU_UNDER_XVFB:-}" ]; then
  export IDLE_CPU_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --seconds "$seconds" --quillo "$quillo" ${animations:+--animations} ${both:+--present-both} \
    ${command:+-- "${command[@]}"}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ((${#command[@]} == 0)); then
  mkdir -p "$work/game" "$work/runtime"
  chmod 700 "$work/runtime"
  # 0.2 s of silence as a wave file: RIFF header, then 8820 zero bytes.
  {
    printf 'RIFF\x54\x22\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00'
    printf 'data\x74\x22\x00\x00'
    head -c 8820 /dev/zero
  } > "$work/game/knock.wav"
  printf 'SetMode( PLAY )\r\nWaveOnly( knock.wav )\r\nWaitClick\r\nGOTO END_____\r\n' > "$work/game/quill.plt"
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  if [ -n "$animations" ]; then
    # Three-cell strips: the sheet (3 frames of 48 x 64), the mouth (24 x 12), the eyes (48 x 16).
    for cells in "S 48x64" "M 24x12" "E 48x16"; do
      convert -size "${cells#* }" xc:'#c08040' xc:'#40c080' xc:'#4080c0' +append "$work/${cells% *}.png"
      "$(dirname "$quillo")/x256" encode "$work/${cells% *}.png" "$work/game/${cells% *}.BMP" >/dev/null
    done
    printf 'WaveOnly( knock.wav )\r\nLoadBMP( M , 3 , 0 )\r\nLoadBMP( E , 4 , 0 )\r\nLoadAnime( S , 120 , 320 , 3 , 1 )\r\n' > "$work/game/quill.plt"
    printf 'StartKutipaku(3,448,180,  0,  0, 71, 11)\r\nStartMepati(4,0,436,148,  0,  0,143, 15)\r\nWaitClick\r\n' \
      >> "$work/game/quill.plt"
  fi
  export XDG_RUNTIME_DIR="$work/runtime"
  command=("$quillo" --game "$work/game" --scale 1 "$work/")
fi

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

# Each thread's name and context switches, to tell which one wakes.
per_thread() {
  local task
  for task in /proc/"$pid"/task/*; do
    echo "${task##*/} $(cat "$task/comm" 2>/dev/null | tr ' ' '_') $(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null)"
  done
}

# One run of the command, measured; LABEL (when given) says how it presents.
measure() {
  if [ -n "${1:-}" ]; then echo "presents:       $1"; fi
  "${command[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep 3  # start-up, and the wait begins

  per_thread > "$work/before.txt"
  read -r t0 s0 < <(sample)
  sleep "$seconds"
  read -r t1 s1 < <(sample)
  per_thread > "$work/after.txt"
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
  awk -v secs="$seconds" 'NR == FNR { before[$1] = $3; next }
    { d = $3 - before[$1]; if (d > 0) printf "  thread %-16s %.2f wakeups per second\n", $2, d / secs }' "$work/before.txt" "$work/after.txt"
}

if [ -n "$both" ]; then
  QUILLO_PRESENT_WAIT=1 measure "each waits for the display server's answer (QUILLO_PRESENT_WAIT=1)"
  echo
  QUILLO_PRESENT_WAIT= measure "without waiting for the answer (the default)"
else
  measure
fi
