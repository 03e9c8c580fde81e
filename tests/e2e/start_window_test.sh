#!/usr/bin/env bash
# A start without a game folder in the real window under Xvfb: the start
# screen shows, the demo chosen by keys plays to its title, a folder without
# quill.plt chosen in the program's own folder chooser is refused with the
# reason, a game chosen there plays, and it is listed at the next start,
# where the mouse opens the chooser too.
# Run by CTest inside xvfb-run:
#   start_window_test.sh QUILLO GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
game="$(realpath "$2")"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
# No desktop portal here: the folder chooser is the program's own.
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$work/save" "$work/here/notagame" "$work/here/other"
cp -r "$game" "$work/here/mygame"
cd "$work/here"
pid=""
trap '[ -n "$pid" ] && kill -TERM $pid 2>/dev/null || true' EXIT

# Starts quillo in the empty folder, tracing into `trace`; the saves go
# under the work folder whichever game is chosen.
start() {
  trace="$work/$1.jsonl"
  "$quillo" --scale 1 --trace "$trace" "$work/save/" 2>"$work/$1.stderr" &
  pid=$!
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}
key() {
  xdotool key "$@"
  sleep 0.3
}

# ---- the demo, by keys
start demo
expect_trace '"call":"StartScreen","shown":true,"games":0,"demo":true' "started without a game, the start screen shows"
e2e_window
key Return
expect_trace "\"call\":\"StartScreen\",\"start\":\"$game\",\"by\":\"keys\"" "Enter starts the demo game"
expect_count '"call":"Page","lines":\["クリックで始まります"\]' 1 "the demo shows its logo"
expect_count '"call":"SetTimer","id":2,"ms":150' 1 "and waits for a click"
e2e_window
sleep 0.5
key Return
expect_count '"path":"mmenu4.bmp"' 1 "Enter there opens its title"
stop

# ---- a folder without quill.plt, then a game, in the chooser of its own
start chooser
expect_trace '"call":"StartScreen","shown":true' "the start screen shows again"
e2e_window
key Down Return
expect_trace '"call":"StartScreen","chooser":"own"' "open a game folder… opens the chooser of its own"
# Its rows: open this folder, the folder above, mygame/, notagame/, other/.
key Down Down Down Return
key Return
expect_trace '"call":"StartScreen","refused":"[^"]*/here/notagame holds no quill.plt, so there is no game to play there: choose another folder"' \
  "a folder without quill.plt says why"
if grep -q '"call":"StartScreen","start"' "$trace"; then fail "a game started from it"; else pass "and no game starts"; fi
key BackSpace
key Down Down Return
key Return
expect_trace "\"call\":\"StartScreen\",\"start\":\"$work/here/mygame\",\"by\":\"keys\"" "chosen again, a game folder starts"
expect_count '"call":"Page","lines":\["クリックで始まります"\]' 1 "its logo shows"
stop
grep -q "\"folder\": \"$work/here/mygame\"" "$XDG_DATA_HOME/quillo/games.json" && pass "the game is kept in the list" ||
  fail "games.json: $(cat "$XDG_DATA_HOME/quillo/games.json" 2>/dev/null)"

# ---- the next start lists it; a click opens the chooser; Esc leaves
start again
expect_trace '"call":"StartScreen","shown":true,"games":1,"demo":true' "the game played is listed at the next start"
e2e_window
# The third row, "open a game folder…", below mygame and the demo game.
xdotool mousemove $((gx + 300)) $((gy + 200)) sleep 0.2 mousemove $((gx + 300)) $((gy + 206)) click 1
expect_trace '"call":"StartScreen","chooser":"own"' "a click on open a game folder… opens the chooser"
key Escape
key Escape
set +e
wait "$pid"
code=$?
set -e
pid=""
[ "$code" -eq 0 ] && pass "Esc on the list leaves with exit code 0" || fail "Esc left with $code"
expect_trace '"call":"StartScreen","closed":"esc"' "and the trace says so"
e2e_end
