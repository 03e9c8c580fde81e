#!/usr/bin/env bash
# Reloading in the real window: Shift+R reads the edited script again and the
# next page shows the new text; with --watch, writing the script is enough.
# Run by CTest inside xvfb-run:
#   reload_window_test.sh QUILLO DEMO_GAME WORKDIR
set -euo pipefail

quillo="$1"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# The scene: a page that waits, then the page an edit changes.
scene() {
  printf '%s\r\n' 'SetMode( PLAY )' 'DrawSw( 0 )' 'MesWindowCreate( w )' \
    'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )' ':SCENE' 'first page' '' 'WaitClick' \
    "$1" '' 'WaitClick' "$2" '' 'WaitClick' 'end' > "$work/game/quill.plt"
}

run() {
  SDL_AUDIODRIVER=dummy "$quillo" --game "$work/game" --scale 1 --trace "$trace" "$@" 2> "$work/stderr" &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null || true' EXIT
  e2e_window
  expect_trace '"lines":\["first page"\]' "the first page shows"
  # The click indicator starts with the click wait: a click before it would
  # only take the page away, and the wait would still come.
  expect_trace '"call":"SetTimer","id":2,' "the first page waits for its click"
}

stop() {
  kill -TERM $pid
  wait $pid || true
  trap - EXIT
}

scene 'old second page' 'old third page'
run
scene 'new second page' 'new third page'
xdotool key shift+r
expect_trace '"call":"Reload".*"changed":true.*"label":"SCENE\\r\\n","lines":3' "Shift+R reloads at the same label and line"
xdotool mousemove $((gx + 320)) $((gy + 240)) click 1
expect_trace '"lines":\["new second page"\]' "the next page shows the new text"
stop

: > "$trace"
scene 'old second page' 'old third page'
run --watch
scene 'new second page' 'watched third page'
expect_trace '"call":"Reload".*"changed":true' "--watch reloads when the script is written"
xdotool mousemove $((gx + 320)) $((gy + 240)) click 1
expect_trace '"lines":\["new second page"\]' "the next page shows the new text"
stop
e2e_end
