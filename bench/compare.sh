#!/usr/bin/env bash
# quillo side by side with ONScripter (Debian's `onscripter`), on the same
# scenes, built here for both: a 640x480 picture, the message window with
# one page and a click wait; and pictures changing through fine dissolves
# (ONScripter: its crossfade) back to back. Every figure is the median of
# interleaved runs on a virtual X display:
#   start -> window mapped, idle CPU and wakeups over every thread, idle
#   resident memory and threads, CPU during the dissolves; and from
#   quillo_bench_picture the X256 decoder against a copy and against SDL2.
# Without ONScripter the table has quillo's column alone. The script
# installs nothing; `apt-get install onscripter` brings the peer.
#
#   bench/compare.sh [--runs N] [--idle-seconds N] [--build DIR] [--quillo PATH]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
runs=7
idle_seconds=10
build="$here/../build"
quillo=""
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --idle-seconds) idle_seconds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --quillo) quillo="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--idle-seconds N] [--build DIR] [--quillo PATH]" >&2; exit 2 ;;
  esac
done
quillo="${quillo:-$build/src/quillo}"
x256="$build/src/x256"
map_wait="$build/bench/quillo_map_wait"
bench_picture="$build/bench/quillo_bench_picture"
for tool in "$quillo" "$x256" "$map_wait"; do
  [ -x "$tool" ] || { echo "compare: $tool is missing (build first: cmake --build build)" >&2; exit 2; }
done
for tool in xvfb-run convert iconv; do
  command -v "$tool" >/dev/null || { echo "compare: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 2; }
done

if [ -z "${COMPARE_UNDER_XVFB:-}" ]; then
  export COMPARE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --runs "$runs" --idle-seconds "$idle_seconds" --build "$build" --quillo "$quillo"
fi

onscripter=""
for candidate in onscripter /usr/games/onscripter; do
  if command -v "$candidate" >/dev/null; then onscripter="$(command -v "$candidate")"; break; fi
done
if [ -z "$onscripter" ]; then
  echo "compare: ONScripter is not installed; quillo alone (as root: apt-get install onscripter)" >&2
fi
font=$(fc-match -f '%{file}' 'sans-serif:lang=ja' 2>/dev/null || true)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export SDL_AUDIODRIVER=dummy

# ---- the scenes
convert -size 640x480 gradient:'#203060-#e0a040' -fill '#ffffff' -draw 'circle 320,200 320,120' "$work/a.png"
convert -size 640x480 gradient:'#602030-#40a0e0' -fill '#000000' -draw 'rectangle 200,100 440,300' "$work/b.png"
page=$(printf 'ひとつの場面、ひとつのページ。' | iconv -f UTF-8 -t CP932)
# A short sound played at the start, so that the idle figures include the
# sound device's threads: 0.2 s of silence, 22050 Hz, 16-bit mono.
wave() {
  local bytes=8820
  le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
  {
    printf 'RIFF'; printf "$(le32 $((36 + bytes)))"; printf 'WAVEfmt '
    printf "$(le32 16)"; printf '\x01\x00\x01\x00'; printf "$(le32 22050)"; printf "$(le32 44100)"; printf '\x02\x00\x10\x00'
    printf 'data'; printf "$(le32 $bytes)"
    head -c "$bytes" /dev/zero
  } >"$1"
}

for scene in page dissolve; do
  g="$work/quillo-$scene"
  mkdir -p "$g"
  "$x256" encode "$work/a.png" "$g/A.BMP" >/dev/null
  "$x256" encode "$work/b.png" "$g/B.BMP" >/dev/null
  wave "$g/knock.wav"
done
{
  printf 'WaveOnly( knock.wav )\r\nDrawSw( 0 )\r\nLoadPutBMP( A , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\nMesWindowCreate( w )\r\n'
  printf 'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n%s\r\n\r\nWaitClick\r\nWaitClick\r\n' "$page"
} >"$work/quillo-page/quill.plt"
{
  printf 'DrawSw( 1 )\r\nSetDrawSpeed(0)\r\n:LOOP____\r\n'
  printf 'LoadPutBMP( A , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\nLoadPutBMP( B , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\n'
  printf 'GOTO LOOP____\r\n'
} >"$work/quillo-dissolve/quill.plt"

if [ -n "$onscripter" ]; then
  for scene in page dissolve; do
    g="$work/ons-$scene"
    mkdir -p "$g"
    convert "$work/a.png" BMP3:"$g/a.bmp"
    convert "$work/b.png" BMP3:"$g/b.bmp"
    [ -n "$font" ] && ln -s "$font" "$g/default.ttf"
    wave "$g/knock.wav"
  done
  printf '*define\ngame\n*start\nwave "knock.wav"\nbg "a.bmp",1\n%s\\\n%s\\\nend\n' "$page" "$page" >"$work/ons-page/0.txt"
  printf '*define\neffect 2,10,600\ngame\n*start\n*loop\nbg "a.bmp",2\nbg "b.bmp",2\ngoto *loop\n' >"$work/ons-dissolve/0.txt"
fi

# ---- running and sampling
pid=""
start_program() {  # ENGINE SCENE: starts it in the background, sets pid
  local engine="$1" scene="$2"
  if [ "$engine" = quillo ]; then
    "$quillo" --game "$work/quillo-$scene" --scale 1 "$work/" >/dev/null 2>&1 &
  else
    SDL_VIDEO_X11_WMCLASS=onscripter "$onscripter" --window -r "$work/ons-$scene" >/dev/null 2>&1 &
  fi
  pid=$!
}
stop_program() {
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$work"/runtime/quillo/instance.* 2>/dev/null || true
}
# CPU ticks and context switches of every thread of the process.
sample() {
  local ticks=0 switches=0 task
  for task in /proc/"$pid"/task/*; do
    local stat
    read -r -a stat < <(sed 's/^.*) //' "$task/stat" 2>/dev/null) || continue
    ticks=$((ticks + stat[11] + stat[12]))
    switches=$((switches + $(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null || echo 0)))
  done
  echo "$ticks $switches"
}
hz=$(getconf CLK_TCK)
cpu_over() {  # SECONDS: percent of one core and wakeups per second over every thread
  local t0 s0 t1 s1
  read -r t0 s0 < <(sample)
  sleep "$1"
  read -r t1 s1 < <(sample)
  awk -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v hz="$hz" -v secs="$1" 'BEGIN { printf "%.2f %.1f\n", 100 * t / hz / secs, s / secs }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

engines=(quillo)
[ -n "$onscripter" ] && engines+=(ons)
class_of() { [ "$1" = quillo ] && echo quillo || echo onscripter; }

for ((run = 1; run <= runs; ++run)); do
  for engine in "${engines[@]}"; do
    # Start-up: from the exec to the window on the display.
    coproc WAITER { exec "$map_wait" "$(class_of "$engine")" 10000; }
    waiter_pid=$WAITER_PID
    exec {from_waiter}<&"${WAITER[0]}"
    read -r _ <&"$from_waiter"
    t0=$(date +%s%N)
    start_program "$engine" page
    if read -r mapped <&"$from_waiter"; then
      awk -v a="$t0" -v b="$mapped" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }' >>"$work/$engine.start"
    fi
    exec {from_waiter}<&-
    wait "$waiter_pid" 2>/dev/null || true
    sleep 2  # the page is drawn and the click wait begins
    read -r cpu wake < <(cpu_over "$idle_seconds")
    echo "$cpu" >>"$work/$engine.cpu"
    echo "$wake" >>"$work/$engine.wake"
    awk '/VmRSS/ { printf "%.1f\n", $2 / 1024 }' /proc/"$pid"/status >>"$work/$engine.rss"
    ls /proc/"$pid"/task | wc -l >>"$work/$engine.threads"
    stop_program
    # Back-to-back dissolves.
    start_program "$engine" dissolve
    sleep 2
    read -r cpu _ < <(cpu_over 5)
    echo "$cpu" >>"$work/$engine.dissolve"
    stop_program
  done
done

m() { if [ -f "$work/$1.$2" ]; then median <"$work/$1.$2"; else echo "-"; fi; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }

echo "quillo ($("$quillo" --version 2>/dev/null || echo "$quillo")) and ${onscripter:-no ONScripter}: medians of $runs interleaved runs"
echo
if [ -n "$onscripter" ]; then
  echo "| figure | quillo | ONScripter | quillo / ONScripter |"
  echo "|---|---|---|---|"
else
  echo "| figure | quillo |"
  echo "|---|---|"
fi
row() {  # NAME UNIT FILE
  local q o
  q=$(m quillo "$3")
  if [ -n "$onscripter" ]; then
    o=$(m ons "$3")
    echo "| $1 | $q$2 | $o$2 | $(ratio "$q" "$o") |"
  else
    echo "| $1 | $q$2 |"
  fi
}
row "start → window mapped" " ms" start
row "idle CPU, every thread" " %" cpu
row "idle wakeups per second, every thread" "" wake
row "idle resident memory" " MB" rss
row "threads while idle" "" threads
row "CPU during back-to-back dissolves" " %" dissolve

if [ -x "$bench_picture" ]; then
  echo
  echo "X256 640x480 decode to XRGB (quillo_bench_picture, $(basename "$build")):"
  "$bench_picture" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | sed -n '/^ratios/,$p'
fi
