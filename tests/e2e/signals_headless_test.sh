#!/usr/bin/env bash
# The close signals (SIGTERM, SIGINT, SIGHUP) sent to the headless runner in
# the states where it spends its time: the script running, transitions of
# hours (DrawSpeed 65535) one after the other, line reveals, sounds played
# through (WaveOnly), a message box and the pop-up menu held open, the
# text history waiting inside it. In each the run ends within a few seconds
# as on a close: exit code 0, config.qlx written, the state file written,
# no temporary file left, and the summary names the signal. Each state is
# reached by a small script and an input script whose `screenshot` marks
# the moment just before the state begins.
#   signals_headless_test.sh QUILLO AUDIO_PROBE DEMO_GAME WORKDIR
set -euo pipefail

quillo="$1"
probe="$2"
demo="$3"
work="$4"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

"$probe" tone "$work/long.wav" 30 440
pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null || true' EXIT

page=('SetMode( PLAY )' 'MesWindowCreate( w )' '最初の頁です。' '' 'WaitClick')
script_of() {
  case $1 in
    running) printf '%s\n' 'LoopTilClick' 'IncFlag2( 0 )' '}' ;;
    transitions) printf '%s\n' 'SetDrawSpeed(65535)' 'DrawSw( 1 )' 'LoopTilClick' \
      'LoadPutBMP( NIGHT , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )' '}' ;;
    reveals) printf '%s\n' 'DrawSw( 0 )' 'LoadBMP( NIGHT , 2 , 0 )' 'LoopTilClick' \
      'SlowPutBMP(2,  0,  0,  0,  0,639,479)' '}' ;;
    waveonly) printf '%s\n' 'LoopTilClick' 'WaveOnly( long.wav )' '}' ;;
    box | popup | history) printf '%s\n' "${page[@]}" ;;
  esac
}
input_of() {
  case $1 in
    running | transitions | reveals | waveonly) printf '%s\n' 'screenshot ready.png' 'wait 40000000000' ;;
    box) printf '%s\n' 'until-idle' 'choose 40016' 'answer no 40000000000' 'screenshot ready.png' 'rclick 320 200' ;;
    popup) printf '%s\n' 'until-idle' 'choose none 40000000000' 'screenshot ready.png' 'rclick 320 200' ;;
    history) printf '%s\n' 'until-idle' 'wheel up' 'screenshot ready.png' 'wait 40000000000' ;;
  esac
}
# What the trace shows of the state once the run has ended.
ended_in() {
  case $1 in
    transitions) grep -q '"path":"NIGHT.BMP"' "$trace" ;;
    reveals) grep -q '"call":"SetTimer","id":5' "$trace" ;;
    waveonly) grep -q '"call":"Wave","file":"long.wav","flags":0' "$trace" ;;
    box) grep -q '"call":"MessageBox","text":"ゲームを終了します' "$trace" ;;
    popup) grep -q '"call":"PopupMenu"' "$trace" ;;
    history) grep -q '"call":"History","open":false,"how":"close"' "$trace" ;;
    *) true ;;
  esac
}

one() {  # STATE SIGNAL
  local state="$1" signal="$2" game="$work/$1-$2"
  mkdir -p "$game"
  cp "$demo/NIGHT.BMP" "$work/long.wav" "$game/"
  script_of "$state" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$game/quill.plt"
  input_of "$state" > "$game/input.txt"
  trace="$game/trace.jsonl"
  # The signals as they are by default, not as a shell leaves them for a
  # job in the background (SIGINT ignored).
  (cd "$game" && exec env --default-signal=TERM,INT,HUP "$quillo" --headless --game "$game" --input input.txt \
    --max-ms 50000000000 --trace "$trace" --state "$game/state.json" >"$game/out.txt" 2>"$game/err.txt") &
  pid=$!
  local ready=""
  for _ in $(seq 100); do
    if [ -s "$game/ready.png" ]; then ready=1; break; fi
    sleep 0.05
  done
  if [ -z "$ready" ]; then
    fail "$state, $signal: the run never came to the state"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    return
  fi
  sleep 0.3
  kill -s "$signal" "$pid"
  local gone=""
  for _ in $(seq 250); do
    if ! kill -0 "$pid" 2>/dev/null; then gone=1; break; fi
    sleep 0.02
  done
  local rc=0
  if [ -z "$gone" ]; then
    fail "$state, $signal: still running 5 s later"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || rc=$?
  pid=""
  [ -z "$gone" ] && return
  local temporaries
  temporaries=$(find "$game" -name '*.tmp-*' | wc -l)
  if [ "$rc" -eq 0 ] && [ -s "$game/config.qlx" ] && [ -s "$game/state.json" ] && [ "$temporaries" -eq 0 ] &&
    grep -q "SIG$signal closed the window" "$game/out.txt" && grep -q "\"call\":\"Signal\",\"name\":\"SIG$signal\"" "$trace" &&
    ended_in "$state"; then
    pass "$state, $signal: closed as on a close, config.qlx and the state written"
  else
    fail "$state, $signal: exit code $rc, config.qlx $( [ -s "$game/config.qlx" ] && echo written || echo missing)," \
      "$temporaries temporaries, summary: $(head -n 1 "$game/out.txt" 2>/dev/null)$(ended_in "$state" || echo ', the state not seen in the trace')"
  fi
}

for state in running transitions reveals waveonly box popup history; do
  for signal in TERM INT HUP; do one "$state" "$signal"; done
done
e2e_end
