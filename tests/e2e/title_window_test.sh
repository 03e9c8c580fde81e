#!/usr/bin/env bash
# The demo's title menu in the real window under Xvfb, driven by clicks: the
# four screens, then a save and a load through the pop-up menu and through
# the menu bar. Run by CTest inside xvfb-run:
#   title_window_test.sh QUILLO GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
game="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/save"

# The saves go under the work folder: the prefix is relative to the game folder.
prefix="$(realpath --relative-to="$game" "$work/save")/"
"$quillo" --game "$game" --scale 1 --trace "$trace" "$prefix" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

e2e_window

# Clicks at client points; the menu bar at window points.
click() { xdotool mousemove $((gx + $1)) $((gy + $2)) click "${3:-1}"; }
hover() { xdotool mousemove $((gx + $1)) $((gy + $2)); sleep 0.5; }
bar_click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
# The colour of a client pixel, as six hex digits.
pixel() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:p{$((gx + $1)),$((gy + $2))}]" info: | tail -c 6
}
expect_pixel() {
  local got
  got=$(pixel "$1" "$2")
  if [ "$got" = "$3" ]; then pass "$4"; else fail "$4 (pixel ($1, $2) is $got, not $3)"; fi
}
# A message box is traced once it is answered: presses the key until the
# `n`-th box has closed (a key pressed before the box is up goes to the menu
# that was open, or to the game, where a typed letter does nothing).
answer() {
  for _ in $(seq 20); do
    sleep 0.5
    xdotool key "$1"
    if wait_count_quick '"call":"MessageBox"' "$2"; then return 0; fi
  done
  fail "message box $2 was not answered"
}
wait_count_quick() {
  for _ in $(seq 5); do
    if [ "$(grep -c -- "$1" "$trace" 2>/dev/null || true)" -ge "$2" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}
answer_yes() { answer y "$1"; }

# The logo waits for its click; then the title's top screen.
expect_count '"call":"EnableMenuItem","id":40001,"enabled":true' 1 "the logo waits for its click"
click 320 240
expect_count '"path":"mmenu4.bmp"' 1 "the click opens the title menu's top screen"
sleep 0.8
expect_pixel 200 127 3C468C "the top screen shows its start button"

# The menu bar on the top screen: the save items are grayed and cannot be
# chosen; a drop-down is as tall as its items; Esc closes it and goes no further.
win_pixel() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:p{$((X + $1)),$((Y + $2))}]" info: | tail -c 6
}
bar_click 28 8
bar_click 40 42
sleep 0.3
if grep -q '"kind":"command"' "$trace"; then fail "a grayed menu bar item was chosen"; else pass "a grayed menu bar item cannot be chosen"; fi
xdotool key Escape
sleep 0.3
bar_click 135 8
sleep 0.3
[ "$(win_pixel 175 50)" = FAFAFB ] && pass "the music drop-down is open" || fail "no music drop-down ($(win_pixel 175 50))"
[ "$(win_pixel 140 100)" != FAFAFB ] && pass "the drop-down ends below its two items" || fail "a blank area below the drop-down's items"
xdotool key Escape
sleep 0.4
[ "$(win_pixel 175 50)" != FAFAFB ] && pass "Esc closes the drop-down" || fail "the drop-down stayed open after Esc"
if grep -q '"code":27' "$trace"; then fail "Esc reached the game"; else pass "Esc closing a drop-down does not reach the game"; fi
if grep -q '"call":"PopupMenu"' "$trace"; then fail "Esc opened the pop-up menu"; else pass "no pop-up menu opened"; fi
# The pop-up on the top screen: its save items are grayed and cannot be chosen.
hover 300 200
click 300 200 3
sleep 0.5
hover 240 216
hover 330 216
click 330 216
sleep 0.5
xdotool key Escape
expect_count '"call":"PopupMenu","x":300,"y":200,"choice":-1' 1 "a grayed pop-up item cannot be chosen"
if grep -q '"kind":"command"' "$trace"; then fail "a command arrived"; else pass "no command arrived"; fi
click 600 460
xdotool mousemove $((gx + 600)) $((gy + 460))
sleep 0.3

# Start screen, and back with the right button.
click 320 127
expect_count '"path":"mmenu1.bmp"' 1 "the start button shows the scenarios"
sleep 0.8
expect_pixel 170 79 3C468C "the start screen shows its first scenario button"
click 320 300 3
expect_count '"path":"mmenu4.bmp"' 2 "the right button goes back to the top screen"

# The bonus screen: nothing finished yet, every scenario locked.
sleep 0.5
click 320 350
expect_count '"path":"mmenu2.bmp"' 1 "the bonus screen patches its locks from mmenu2.bmp"
sleep 0.8
expect_pixel 175 48 505058 "a scenario not finished shows its locked strip"
click 320 100
sleep 0.3
if grep -q '"path":"dream.plt"' "$trace"; then fail "a locked button started its scenario"; else pass "a locked button does nothing"; fi
click 320 410
expect_count '"path":"mmenu4.bmp"' 3 "the back button returns to the top screen"

# The load screen, empty: its slots are missing.
sleep 0.5
click 320 240
expect_count '"path":"mmenu5.bmp"' 1 "the load button shows the slots"
sleep 0.5
click 320 79
answer Return 1
expect_count '"text":"セーブデータ(No.１)は有りません。"' 1 "an empty slot says so"
click 320 300 3
expect_count '"path":"mmenu4.bmp"' 4 "back from the load screen"

# The first scenario, at its first page.
sleep 0.5
click 320 127
expect_count '"path":"mmenu1.bmp"' 2 "the start screen again"
sleep 0.5
click 320 159
expect_count '"path":"trap.plt"' 1 "the second button opens trap.plt"
expect_count '"call":"Page"' 2 "the first page is shown"
expect_count '"call":"EnableMenuItem","id":40001,"enabled":true' 2 "the page waits for its click"
sleep 0.8

# Save 1 through the pop-up: its rows are 20 pixels apart below the click,
# the submenu opens to the right of it.
click 300 200 3
sleep 0.5
hover 240 216
hover 330 216
click 330 216
answer_yes 2
expect_count '"path":"'"$prefix"'savedata.000".*"bytes":6042,"ok":true' 1 "save 1 through the pop-up menu"

# The next page (the first click only closes the pop-up's mode), then save 2
# through the menu bar.
sleep 0.3
click 20 300
sleep 0.3
click 20 300
expect_count '"call":"Page"' 3 "the second page"
expect_count '"call":"EnableMenuItem","id":40001,"enabled":true' 3 "it waits for its click"
sleep 0.3
bar_click 28 8
bar_click 40 62
answer_yes 3
expect_count '"path":"'"$prefix"'savedata.001".*"bytes":6042,"ok":true' 1 "save 2 through the menu bar"

# Load 1 through the menu bar: the first page again.
sleep 0.3
bar_click 78 8
bar_click 90 42
answer_yes 4
expect_count '"text":"シナリオ名：小さな罠\\nセーブファイル１から' 1 "the menu bar asks before loading slot 1"
expect_count '"call":"Page"' 4 "loading slot 1 shows its page"

# Load 2 through the pop-up: the second page again.
sleep 0.8
click 300 200 3
sleep 0.5
hover 240 236
hover 330 236
hover 330 256
click 330 256
answer_yes 5
expect_count '"call":"Page"' 5 "loading slot 2 through the pop-up shows its page"

pages=$(grep '"call":"Page"' "$trace" | sed 's/.*"lines":\["\([^"]*\)".*/\1/' | tr '\n' '|')
expected="クリックで始まります|クイロの見本ゲームへようこそ。|クリックを待っている間なら、右クリックか|クイロの見本ゲームへようこそ。|クリックを待っている間なら、右クリックか|"
if [ "$pages" = "$expected" ]; then pass "the pages went: first, second, first (slot 1), second (slot 2)"; else fail "pages: $pages"; fi
if [ "$(stat -c %s "$work/save/savedata.000")" = 6042 ] && [ "$(stat -c %s "$work/save/savedata.001")" = 6042 ]; then
  pass "both save files are 6042 bytes under the folder prefix"
else
  fail "the save files are missing or the wrong size"
fi

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
