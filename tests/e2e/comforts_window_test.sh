#!/usr/bin/env bash
# The window's close button and the full-screen menu bar in the real window
# under Xvfb. While a scenario plays the close button asks as the menu's
# exit does: No keeps the program running, Yes closes it as on a close
# (exit code 0, config.qlx written); with the question turned off in the
# settings file it closes at once. In full screen the menu bar is hidden
# until the pointer reaches the top edge, and hides again once the pointer
# leaves it (unless the settings say it stays). Run by CTest inside xvfb-run:
#   comforts_window_test.sh QUILLO SJISTOOL CLOSE_PROBE WORKDIR
set -euo pipefail

quillo="$1"
sjistool="$2"
close_probe="$3"
work="$4"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

cat > "$work/quill.txt" <<'SCRIPT'
SetMode( PLAY )
DrawSw( 0 )
MesWindowCreate( w )
MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )
最初の頁です。

WaitClick
WaitClick
SCRIPT
"$sjistool" script "$work/quill.txt" "$work/game/quill.plt"
waits='"call":"EnableMenuItem","id":40001,"enabled":true'
pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null || true' EXIT

start() {  # OPTIONS...: a fresh run on the game folder, its window found
  rm -f "$trace" "$work/game/config.qlx"
  "$quillo" --game "$work/game" --scale 1 --trace "$trace" "$@" 2>"$work/stderr.txt" &
  pid=$!
  e2e_window
  wait_count "$waits" 1 || fail "the page did not wait for its click"
}

# Waits up to 5 s for the program to end; rc is its exit code, or "running".
ended() {
  rc=running
  for _ in $(seq 250); do
    if ! kill -0 "$pid" 2>/dev/null; then
      rc=0
      wait "$pid" || rc=$?
      pid=""
      return
    fi
    sleep 0.02
  done
}

# The close button asks; No (Esc) keeps the program, Yes (y) closes it.
start
"$close_probe" "$window"
expect_trace '"call":"CloseButton","asks":true' "the close button asks while a scenario plays"
sleep 0.5
grep -q '"call":"Close","how":"posted"' "$trace" && fail "it closed before the answer" || true
xdotool key Escape
expect_trace '"call":"MessageBox","text":"ゲームを終了します。よろしいですか？".*"answer":"no"' \
  "the question is the menu's exit's, answered No"
sleep 0.5
kill -0 "$pid" 2>/dev/null && pass "after No the program still runs" || fail "after No the program ended"
"$close_probe" "$window"
wait_count '"call":"CloseButton","asks":true' 2 || fail "the close button did not ask the second time"
sleep 0.3
xdotool key y
ended
if [ "$rc" = 0 ] && [ -s "$work/game/config.qlx" ] && grep -q '"answer":"yes"' "$trace"; then
  pass "after Yes it closed as on a close, config.qlx written"
else
  fail "after Yes: exit code $rc, config.qlx $([ -s "$work/game/config.qlx" ] && echo written || echo missing)"
fi

# The question turned off: the close button closes at once.
printf '{"ask_on_close": false}\n' > "$work/game/quillo-settings.json"
start
"$close_probe" "$window"
ended
if [ "$rc" = 0 ] && ! grep -q '"call":"MessageBox"' "$trace"; then
  pass "with the question off the close button closes at once"
else
  fail "with the question off: exit code $rc, $(grep -c '"call":"MessageBox"' "$trace" || true) message boxes"
fi
rm -f "$work/game/quillo-settings.json"

# Full screen: the menu bar waits at the top edge. The screen's top row is
# black where the picture (centred, with nothing above it) leaves it so, and
# the menu bar's light grey where the bar shows.
top() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop 200x1+400+6 -colorspace Gray -format '%[fx:mean]' info:
}
start --fullscreen
# Xvfb has no window manager to lay a full-screen window over the screen:
# the test does what one would.
xdotool windowmove "$window" 0 0 windowsize "$window" 1024 768
sleep 0.5
xdotool mousemove 500 400
sleep 0.5
[ "$(top)" = 0 ] && pass "in full screen the menu bar is hidden" || fail "in full screen the bar shows: $(top)"
xdotool mousemove 500 0
expect_trace '"call":"MenuBar","shown":true' "the pointer at the top edge shows the menu bar"
sleep 0.5
awk "BEGIN { exit !($(top) > 0.5) }" && pass "the menu bar is drawn over the top" || fail "no menu bar at the top: $(top)"
xdotool mousemove 500 400
expect_trace '"call":"MenuBar","shown":false' "the pointer leaving it hides the menu bar"
sleep 0.5
[ "$(top)" = 0 ] && pass "and the top is the picture's again" || fail "the bar stayed drawn: $(top)"
kill -TERM "$pid"
ended

# With the setting off, the bar stands above the picture in full screen too.
printf '{"menu_bar_hides": false}\n' > "$work/game/quillo-settings.json"
start --fullscreen
xdotool windowmove "$window" 0 0 windowsize "$window" 1024 768
xdotool mousemove 500 400
sleep 0.8
awk "BEGIN { exit !($(top) > 0.5) }" && ! grep '"call":"MenuBar"' "$trace" | tail -n 1 | grep -q false &&
  pass "with the setting off the menu bar stays in full screen" || fail "with the setting off: top $(top)"
kill -TERM "$pid"
ended
rm -f "$work/game/quillo-settings.json"
e2e_end
