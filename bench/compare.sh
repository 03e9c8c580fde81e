#!/usr/bin/env bash
# quillo side by side with ONScripter (Debian's `onscripter`), on the same
# scenes, built here for both: a 640x480 picture, the message window with
# one page and a click wait; pictures changing through fine dissolves
# (ONScripter: its crossfade) back to back; the demo game's title (for
# ONScripter a scene of the same picture, music, dissolve and prompt); a
# sprite, a mouth and a blink animating while a click is awaited
# (ONScripter: three animated sprites of the same cells and periods); a
# save and a load (ONScripter: its savegame and loadgame commands, driven
# by its script). And quillo alone, its headless runner over the complete
# demo game: once through, and an hour of virtual time round and round.
# Every figure is the median of interleaved runs on a virtual X display:
#   start -> window mapped, idle CPU and wakeups over every thread, idle
#   resident memory and threads, CPU during the dissolves; start -> the
#   title wholly shown, and what of it is beyond the scene's two 600 ms
#   dissolves; idle CPU and wakeups while the three animate; the
#   time of a save and of a load and the bytes each writes; the headless
#   runner's peak resident memory and its virtual seconds per real second;
#   and from quillo_bench_picture the X256 decoder against a copy and SDL2.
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
demo="$build/game"
map_wait="$build/bench/quillo_map_wait"
bench_picture="$build/bench/quillo_bench_picture"
for tool in "$quillo" "$x256" "$map_wait"; do
  [ -x "$tool" ] || { echo "compare: $tool is missing (build first: cmake --build build)" >&2; exit 2; }
done
[ -f "$demo/quill.plt" ] || { echo "compare: the demo game $demo is missing (build first: cmake --build build)" >&2; exit 2; }
for tool in xvfb-run convert iconv strace /usr/bin/time realpath; do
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

# The demo's title: where its picture is wholly shown. Points above the
# message window, each X,Y,RRGGBB of the picture (map_wait watches them).
"$x256" decode "$demo/TITLE.BMP" "$work/title.png" >/dev/null
title_points=()
for point in 80,60 240,60 400,60 560,60 80,300 240,300 400,300 560,300 510,90; do
  title_points+=("$point,$(convert "$work/title.png" -format "%[hex:p{$point}]" info: | cut -c1-6)")
done

# The title scene's own time: the virtual time at which the headless
# runner first shows the same picture (its dissolves, its Wait lines and the
# pace of its script's lines, with nothing of the machine's), to 10 ms: a
# screenshot after every 10 ms of virtual time, each timed by the trace (a
# transition runs inside one step, so the steps' times tell, not their count).
own_dir="$work/own-title"
mkdir -p "$own_dir"
{
  for ((i = 0; i < 250; ++i)); do printf 'screenshot %s/%d.png\nwait 10\n' "$own_dir" "$i"; done
  printf 'quit\n'
} >"$own_dir/input.txt"
"$quillo" --headless --game "$demo" --input "$own_dir/input.txt" --trace "$own_dir/trace.json" \
  "$(realpath --relative-to="$demo" "$own_dir")/" >/dev/null 2>&1 || true
title_own=""
while read -r line; do
  shot=$(grep -o '"file":"[^"]*"' <<<"$line" | cut -d'"' -f4)
  [ -f "$shot" ] || continue
  all=1
  for p in "${title_points[@]}"; do
    IFS=, read -r px py colour <<<"$p"
    [ "$(convert "$shot" -format "%[hex:p{$px,$py}]" info: | cut -c1-6)" = "$colour" ] || { all=0; break; }
  done
  if ((all)); then title_own=$(grep -o '"t":[0-9]*' <<<"$line" | cut -d: -f2); break; fi
done < <(grep '"call":"Screenshot"' "$own_dir/trace.json" 2>/dev/null)
# ONScripter's scene asks for its two 600 ms dissolves and a 40 ms wait.
ons_title_own=1240

# A sprite (3 frames of 48x64, 130 ms each), a mouth (3 cells of 24x12,
# 110 ms) and eyes (3 cells of 48x16: open 2-6 s, shut and half shut 100 ms).
for cells in "S 48x64" "M 24x12" "E 48x16"; do
  convert -size "${cells#* }" xc:'#c08040' xc:'#40c080' xc:'#4080c0' +append "$work/${cells% *}.png"
done
g="$work/quillo-anims"
mkdir -p "$g"
"$x256" encode "$work/a.png" "$g/A.BMP" >/dev/null
for cell in S M E; do "$x256" encode "$work/$cell.png" "$g/$cell.BMP" >/dev/null; done
wave "$g/knock.wav"
{
  printf 'WaveOnly( knock.wav )\r\nDrawSw( 0 )\r\nLoadPutBMP( A , 0 , 0 , 640 , 480 , 0 , 0 , 6 , 1 , 1 )\r\n'
  printf 'LoadBMP( M , 3 , 0 )\r\nLoadBMP( E , 4 , 0 )\r\nLoadAnime( S , 120 , 320 , 3 , 1 )\r\n'
  printf 'StartKutipaku(3,448,180,  0,  0, 71, 11)\r\nStartMepati(4,0,436,148,  0,  0,143, 15)\r\nWaitClick\r\nWaitClick\r\n'
} >"$work/quillo-anims/quill.plt"

# The headless runner on the demo: its configuration and saves go to a
# scratch folder (the prefix is relative to the game folder; one that
# began with "/" would name the voice folder), so the game stays as built.
mkdir -p "$work/headless"
prefix="$(realpath --relative-to="$demo" "$work/headless")/"
# The first page of the first scenario, from the logo and the title menu.
to_page='until-idle\nclick 320 240\nuntil-idle\nclick 320 127\nuntil-idle\nclick 320 159\nuntil-idle\n'
saves=500
input() {  # NAME SAVES LOADS: the first page, a save first when there are loads, then the saves and loads
  {
    printf "$to_page"
    (($3 > 0)) && printf 'answer yes\ncommand 40001\n'
    for ((i = 0; i < $2; ++i)); do printf 'answer yes\ncommand 40001\n'; done
    for ((i = 0; i < $3; ++i)); do printf 'answer yes\ncommand 40006\nuntil-idle\n'; done
    printf 'quit\n'
  } >"$work/headless/$1.txt"
}
input save0 0 0
input save1 1 0
input saveN "$saves" 0
input load1 0 1
input loadN 0 "$saves"
# The input script's "load0" is "save0" with the one save the loads read.
input load0 1 0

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
  # The title as quillo shows it: the first paint dissolving the black
  # screen in (600 ms), the music, the demo's picture dissolving in (600 ms),
  # and the prompt in a text window over the lower part.
  g="$work/ons-title"
  mkdir -p "$g"
  convert "$work/title.png" BMP3:"$g/title.bmp"
  cp "$demo/title.mid" "$g/title.mid"
  [ -n "$font" ] && ln -s "$font" "$g/default.ttf"
  prompt=$(printf 'クリックで始まります' | iconv -f UTF-8 -t CP932)
  printf '*define\neffect 2,10,600\ngame\n*start\nsetwindow 144,404,25,4,24,24,0,4,20,0,1,#999999,96,360,544,470\n' >"$g/0.txt"
  printf 'bg black,2\nwait 40\nbgm "title.mid"\nbg "title.bmp",2\n%s\\\nend\n' "$prompt" >>"$g/0.txt"
  # The three animations as sprites: cells side by side, their periods in ms.
  g="$work/ons-anims"
  mkdir -p "$g"
  convert "$work/a.png" BMP3:"$g/a.bmp"
  for cell in S M E; do convert "$work/$cell.png" BMP3:"$g/$cell.bmp"; done
  wave "$g/knock.wav"
  printf '*define\ngame\n*start\nwave "knock.wav"\nbg "a.bmp",1\nlsp 1,":c/3,130,0;S.bmp",120,320\n' >"$g/0.txt"
  printf 'lsp 2,":c/3,110,0;M.bmp",448,180\nlsp 3,":c/3,<4000,100,100>,0;E.bmp",436,148\nprint 1\nclick\nend\n' >>"$g/0.txt"
  # Saves and loads, by the script: a picture and a page, then N saves to
  # slot 1; or a picture, one save and N loads of it. A global variable,
  # which a load keeps, counts them; a load resumes at the line of its
  # savegame, where that variable skips the save, so a load saves nothing.
  ons_saves() {  # SAVES LOADS: writes the scene's script
    local g="$work/ons-save"
    mkdir -p "$g"
    [ -e "$g/a.bmp" ] || { convert "$work/a.png" BMP3:"$g/a.bmp"; [ -n "$font" ] && ln -s "$font" "$g/default.ttf"; }
    rm -f "$g"/save*.dat "$g/gloval.sav" "$g/envdata"
    {
      printf '*define\nglobalon\ngame\n*start\nbg "a.bmp",1\n'
      # (A load goes back to the last page shown: the loads have none.)
      (($2 == 0)) && printf '%s\n' "$page"
      (($1 > 0)) && printf 'for %%1 = 1 to %d\nsavegame 1\nnext\n' "$1"
      if (($2 > 0)); then
        printf 'mov %%200,0\nif %%200 == 0 savegame 1\n*back\ninc %%200\nif %%200 > %d goto *done\nloadgame 1\ngoto *back\n*done\n' "$2"
      fi
      printf 'end\n'
    } >"$g/0.txt"
  }
fi

# ---- running and sampling
pid=""
start_program() {  # ENGINE SCENE: starts it in the background, sets pid
  local engine="$1" scene="$2"
  if [ "$engine" = quillo ] && [ "$scene" = title ]; then
    "$quillo" --game "$demo" --scale 1 "$prefix" >/dev/null 2>&1 &
  elif [ "$engine" = quillo ]; then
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

# Milliseconds from the exec to the program's end: COMMAND...
run_ms() {
  local t0
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  awk -v a="$t0" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f\n", (b - a) / 1e6 }'
}
# Bytes the program writes to files under the scratch folder: COMMAND...
# (and which files, for the last run, in $work/files.LABEL)
bytes_written() {
  local label="$1"
  shift
  strace -f -y -qq -e trace=write,pwrite64,writev -o "$work/strace.txt" "$@" >/dev/null 2>&1 || true
  awk -v dir="$work/" 'index($0, "<" dir) && / = [0-9]+$/ {
      f = substr($0, index($0, "<") + 1); f = substr(f, 1, index(f, ">") - 1); sub(".*/", "", f); bytes[f] += $NF }
    END { for (f in bytes) printf "%s %d\n", f, bytes[f] }' "$work/strace.txt" | sort >"$work/files.$label"
  awk '{ n += $2 } END { print n + 0 }' "$work/files.$label"
}
headless() {  # INPUT: the runner on the demo with an input script
  "$quillo" --headless --game "$demo" --input "$work/headless/$1.txt" "$prefix"
}
ons_run() { env SDL_VIDEO_X11_WMCLASS=onscripter "$onscripter" --window -r "$work/ons-save"; }
per_op() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.3f\n", (b - a) / n }'; }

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
    # Start-up to the title wholly shown.
    coproc WAITER { exec "$map_wait" "$(class_of "$engine")" 10000 "${title_points[@]}"; }
    waiter_pid=$WAITER_PID
    exec {from_waiter}<&"${WAITER[0]}"
    read -r _ <&"$from_waiter"
    t0=$(date +%s%N)
    start_program "$engine" title
    if read -r _ <&"$from_waiter" && read -r shown <&"$from_waiter"; then
      awk -v a="$t0" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }' >>"$work/$engine.title"
      # What is left beside the scene's two 600 ms dissolves.
      awk -v a="$t0" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 - 1200 }' >>"$work/$engine.title_over"
      # And beside all the scene itself asks for (quillo: as the headless runner shows it).
      own=$([ "$engine" = quillo ] && echo "$title_own" || echo "$ons_title_own")
      [ -n "$own" ] &&
        awk -v a="$t0" -v b="$shown" -v own="$own" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 - own }' >>"$work/$engine.title_beyond"
    fi
    exec {from_waiter}<&-
    wait "$waiter_pid" 2>/dev/null || true
    stop_program
    # Idle at a click while the sprite, the mouth and the eyes animate.
    start_program "$engine" anims
    sleep 2
    read -r cpu wake < <(cpu_over "$idle_seconds")
    echo "$cpu" >>"$work/$engine.anims_cpu"
    echo "$wake" >>"$work/$engine.anims_wake"
    stop_program
    # A save and a load: the time from runs with many against runs with
    # none, and the bytes from runs with one against runs with none.
    if [ "$engine" = quillo ]; then
      rm -f "$work"/headless/savedata.* "$work"/headless/*.qlx
      base=$(run_ms headless save0)
      many=$(run_ms headless saveN)
      per_op "$base" "$many" "$saves" >>"$work/$engine.save_ms"
      base=$(run_ms headless load0)
      many=$(run_ms headless loadN)
      per_op "$base" "$many" "$saves" >>"$work/$engine.load_ms"
      base=$(bytes_written quillo-save0 "$quillo" --headless --game "$demo" --input "$work/headless/save0.txt" "$prefix")
      one=$(bytes_written quillo-save1 "$quillo" --headless --game "$demo" --input "$work/headless/save1.txt" "$prefix")
      echo $((one - base)) >>"$work/$engine.save_bytes"
      base=$(bytes_written quillo-load0 "$quillo" --headless --game "$demo" --input "$work/headless/load0.txt" "$prefix")
      one=$(bytes_written quillo-load1 "$quillo" --headless --game "$demo" --input "$work/headless/load1.txt" "$prefix")
      echo $((one - base)) >>"$work/$engine.load_bytes"
      # The runner over the complete demo, once through and for an hour,
      # each from a fresh configuration (no scenario finished yet).
      rm -f "$work"/headless/*.qlx "$work"/headless/savedata.*
      t0=$(date +%s%N)
      /usr/bin/time -f %M -o "$work/rss.txt" "$quillo" --headless --autoplay --game "$demo" "$prefix" >"$work/summary.txt" 2>&1 || true
      t1=$(date +%s%N)
      virtual=$(sed -n 's/.*ended after \([0-9]*\) ms of virtual time.*/\1/p' "$work/summary.txt")
      awk -v v="$virtual" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f\n", v / ((b - a) / 1e6) }' >>"$work/$engine.speed_once"
      echo "$virtual" >>"$work/$engine.virtual_once"
      awk '{ printf "%.1f\n", $1 / 1024 }' "$work/rss.txt" >>"$work/$engine.rss_once"
      rm -f "$work"/headless/*.qlx "$work"/headless/savedata.*
      t0=$(date +%s%N)
      /usr/bin/time -f %M -o "$work/rss.txt" "$quillo" --headless --autoplay-loop --max-ms 3600000 --game "$demo" "$prefix" >"$work/summary.txt" 2>&1 || true
      t1=$(date +%s%N)
      virtual=$(sed -n 's/.*ended after \([0-9]*\) ms of virtual time.*/\1/p' "$work/summary.txt")
      awk -v v="$virtual" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f\n", v / ((b - a) / 1e6) }' >>"$work/$engine.speed_hour"
      awk '{ printf "%.1f\n", $1 / 1024 }' "$work/rss.txt" >>"$work/$engine.rss_hour"
      sed -n 's/.* \([0-9]*\) text pages.*/\1/p' "$work/summary.txt" >>"$work/$engine.pages_hour"
    else
      ons_saves 0 0; base=$(run_ms ons_run)
      ons_saves "$saves" 0; many=$(run_ms ons_run)
      per_op "$base" "$many" "$saves" >>"$work/$engine.save_ms"
      ons_saves 1 0; base=$(run_ms ons_run)
      ons_saves 0 "$saves"; many=$(run_ms ons_run)
      per_op "$base" "$many" "$saves" >>"$work/$engine.load_ms"
      ons=(env SDL_VIDEO_X11_WMCLASS=onscripter "$onscripter" --window -r "$work/ons-save")
      ons_saves 0 0; base=$(bytes_written ons-save0 "${ons[@]}")
      ons_saves 1 0; one=$(bytes_written ons-save1 "${ons[@]}")
      echo $((one - base)) >>"$work/$engine.save_bytes"
      ons_saves 1 0; base=$(bytes_written ons-load0 "${ons[@]}")
      ons_saves 0 1; one=$(bytes_written ons-load1 "${ons[@]}")
      echo $((one - base)) >>"$work/$engine.load_bytes"
    fi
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
row() {  # NAME UNIT FILE [quillo]: the last for a figure of quillo alone
  local q o
  q=$(m quillo "$3")
  if [ -n "$onscripter" ] && [ "${4:-}" = quillo ]; then
    echo "| $1 | $q$2 | — | — |"
  elif [ -n "$onscripter" ]; then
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
row "start → the demo's title wholly shown" " ms" title
row "start → the title: beyond its two 0.6 s dissolves" " ms" title_over
row "start → the title: beyond the scene's own time (quillo ${title_own:-?} ms, ONScripter $ons_title_own ms)" " ms" title_beyond
row "idle CPU while a sprite, a mouth and a blink animate" " %" anims_cpu
row "idle wakeups per second while they animate" "" anims_wake
row "a save" " ms" save_ms
row "bytes a save writes" "" save_bytes
row "a load (to the page's click wait)" " ms" load_ms
row "bytes a load writes" "" load_bytes
row "headless, the whole demo once: virtual time" " ms" virtual_once quillo
row "headless, the whole demo once: peak resident memory" " MB" rss_once quillo
row "headless, the whole demo once: virtual s per real s" "" speed_once quillo
row "headless, an hour of autoplay: peak resident memory" " MB" rss_hour quillo
row "headless, an hour of autoplay: text pages" "" pages_hour quillo
row "headless, an hour of autoplay: virtual s per real s" "" speed_hour quillo

echo
echo "Files written (bytes) by the last runs with one save or one load, and by those with none:"
for label in quillo-save1 quillo-save0 quillo-load1 quillo-load0 ons-save1 ons-save0 ons-load1 ons-load0; do
  [ -f "$work/files.$label" ] && echo "  $label: $(tr '\n' ' ' <"$work/files.$label")"
done

if [ -x "$bench_picture" ]; then
  echo
  echo "X256 640x480 decode to XRGB (quillo_bench_picture, $(basename "$build")):"
  "$bench_picture" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | sed -n '/^ratios/,$p'
fi
