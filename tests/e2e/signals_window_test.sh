#!/usr/bin/env bash
# A close request (the window manager's close button) and the close signals
# (SIGTERM, SIGINT, SIGHUP) in every state of the real window under Xvfb:
# a transition of hours (DrawSpeed 65535), a line reveal, a sound played
# through (WaveOnly), a Yes/No message box (answered No, as Esc answers it:
# the debug log is not opened), the pop-up menu, the text history, the
# settings panel, the staff roll and the name input. In each the program
# ends within a few seconds as on a close: exit code 0, config.qlx written,
# no temporary file left. Each state takes the close request and one of the
# signals, in turn (QUILLO_ALL_SIGNALS=1: every signal in every state). Run
# by CTest inside xvfb-run:
#   signals_window_test.sh QUILLO AUDIO_PROBE CLOSE_PROBE DEMO_GAME WORKDIR
set -euo pipefail

quillo="$1"
probe="$2"
close_probe="$3"
demo="$4"
work="$5"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

"$probe" tone "$work/long.wav" 30 440
pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null || true' EXIT

# The script of each state, in UTF-8 (written as Shift-JIS with CR LF).
page=('DrawSw( 0 )' 'MesWindowCreate( w )' 'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )'
  '最初の頁です。' '' 'WaitClick')
script_of() {
  case $1 in
    transition) printf '%s\n' 'DrawSw( 1 )' 'SetDrawSpeed(65535)' \
      'LoadPutBMP( NIGHT , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )' 'WaitClick' ;;
    reveal) printf '%s\n' 'DrawSw( 0 )' 'LoadBMP( NIGHT , 2 , 0 )' 'SlowPutBMP(2,  0,  0,  0,  0,639,479)' 'WaitClick' ;;
    waveonly) printf '%s\n' "${page[@]}" 'WaveOnly( long.wav )' 'WaitClick' ;;
    box | popup | history | settings) printf '%s\n' 'SetMode( PLAY )' "${page[@]}" 'WaitClick' ;;
    staffroll) printf '%s\n' 'DrawSw( 0 )' 'Readystaff' 'WaitClick' ;;
    nameinput) printf '%s\n' "${page[@]:0:3}" 'InputName' 'WaitClick' ;;
  esac
}

# Brings the running program into the state; false when it did not get there.
reach() {
  local waits='"call":"EnableMenuItem","id":40001,"enabled":true'
  case $1 in
    transition) wait_trace '"path":"NIGHT.BMP".*"ok":true' && sleep 0.5 ;;
    reveal) wait_trace '"call":"SetTimer","id":5' && sleep 0.3 ;;
    waveonly)
      wait_count "$waits" 1 || return 1
      xdotool mousemove --window "$window" 320 $((menu + 200)) click 1
      wait_trace '"kind":"lbuttondown"' && sleep 0.5 ;;
    box)  # the debug word asks whether to turn the debug log on
      wait_count "$waits" 1 || return 1
      xdotool type --delay 30 kwyxh
      wait_trace '"kind":"keydown","code":72' && sleep 0.3 ;;
    popup)
      wait_count "$waits" 1 || return 1
      xdotool mousemove --window "$window" 320 $((menu + 200)) click 3
      wait_trace '"kind":"rbuttondown"' && sleep 0.3 ;;
    history)
      wait_count "$waits" 1 || return 1
      xdotool mousemove --window "$window" 320 $((menu + 200)) click 4
      wait_trace '"call":"History","open":true' && sleep 0.3 ;;
    settings)
      wait_count "$waits" 1 || return 1
      xdotool key F1
      wait_trace '"kind":"keydown","code":112' && sleep 0.3 ;;
    staffroll) wait_trace '"call":"StaffRoll"' && sleep 0.5 ;;
    nameinput) wait_trace '"call":"Open","path":"ber.bmp"' && wait_trace '"call":"KillTimer","id":1' && sleep 0.3 ;;
  esac
}

# What the trace shows of the state once the program has ended.
ended_in() {
  case $1 in
    transition) grep -q '"call":"DestroyWindow"' "$trace" ;;
    waveonly) grep -q '"call":"Wave","file":"long.wav","flags":0' "$trace" ;;
    box) grep -q '"call":"MessageBox".*"answer":"no"' "$trace" && ! grep -q '"mode":"wt"' "$trace" ;;
    popup) grep -q '"call":"PopupMenu".*"choice":-1' "$trace" ;;
    history) grep -q '"call":"History","open":false,"how":"close"' "$trace" ;;
    settings) grep -q '"call":"SettingsPanel"' "$trace" ;;
    *) true ;;
  esac
}

one() {  # STATE HOW: HOW is close, TERM, INT or HUP
  local state="$1" how="$2" game="$work/$1-$2"
  mkdir -p "$game"
  cp "$demo/NIGHT.BMP" "$demo/moji.bmp" "$demo/ber.bmp" "$demo/staff.dat" "$work/long.wav" "$game/"
  script_of "$state" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$game/quill.plt"
  trace="$game/trace.jsonl"
  # A runtime folder of its own (a copy killed after a failure leaves its
  # instance socket behind); the signals as they are by default, not as a
  # shell leaves them for a job in the background (SIGINT ignored).
  export XDG_RUNTIME_DIR="$game/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  env --default-signal=TERM,INT,HUP "$quillo" --game "$game" --scale 1 --trace "$trace" 2>"$game/stderr.txt" &
  pid=$!
  e2e_window
  if ! reach "$state"; then
    fail "$state: the state was not reached"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    return
  fi
  local sent gone="" took
  sent=$(date +%s%N)
  if [ "$how" = close ]; then "$close_probe" "$window"; else kill -s "$how" "$pid"; fi
  for _ in $(seq 250); do
    if ! kill -0 "$pid" 2>/dev/null; then gone=1; break; fi
    sleep 0.02
  done
  took=$((($(date +%s%N) - sent) / 1000000))
  local rc=0
  if [ -z "$gone" ]; then
    fail "$state, $how: still running 5 s later"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || rc=$?
  pid=""
  [ -z "$gone" ] && return
  local temporaries
  temporaries=$(find "$game" -name '*.tmp-*' | wc -l)
  local noted='"call":"Close","how":"posted"'
  [ "$how" = close ] || noted="\"call\":\"Signal\",\"name\":\"SIG$how\""
  if [ "$rc" -eq 0 ] && [ -s "$game/config.qlx" ] && [ "$temporaries" -eq 0 ] && grep -q "$noted" "$trace" &&
    grep -q '"call":"Write","path":"config.qlx".*"ok":true' "$trace" && ended_in "$state"; then
    pass "$state, $how: closed as on a close, config.qlx written (gone after about $took ms)"
  else
    fail "$state, $how: exit code $rc, config.qlx $( [ -s "$game/config.qlx" ] && echo written || echo missing)," \
      "$temporaries temporaries$(ended_in "$state" || echo ', the state not seen in the trace')"
  fi
}

signals=(TERM INT HUP)
n=0
for state in transition reveal waveonly box popup history settings staffroll nameinput; do
  one "$state" close
  if [ "${QUILLO_ALL_SIGNALS:-0}" = 1 ]; then
    for s in "${signals[@]}"; do one "$state" "$s"; done
  else
    one "$state" "${signals[$((n % 3))]}"
  fi
  n=$((n + 1))
done
e2e_end
