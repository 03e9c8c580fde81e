#!/usr/bin/env bash
# The demo's first minutes in the real window under Xvfb, played by clicks
# as a player would: the logo, the title menu, the first scenario's pages,
# the name input, the picture menu at the crossroads and the list menu of
# the tea house, up to the lamp-lit room where the girl talks, blinks and
# the lamp flickers. Checked through the trace and the screen. Run by CTest
# inside xvfb-run:
#   demo_window_test.sh QUILLO GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
game="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/save"

count() { grep -c -- "$1" "$trace" 2>/dev/null || true; }

# The saves and the configuration go under the work folder: the prefix is
# relative to the game folder.
prefix="$(realpath --relative-to="$game" "$work/save")/"
"$quillo" --game "$game" --scale 1 --trace "$trace" "$prefix" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

e2e_window

# Input at client points.
click() { xdotool mousemove $((gx + $1)) $((gy + $2)) click 1; }
move() { xdotool mousemove $((gx + $1)) $((gy + $2)); }
shot() { import -window root "$work/shot.png"; }
# The colour of a client pixel of the last shot, as six hex digits.
pixel() { convert "$work/shot.png" -format "%[hex:p{$((gx + $1)),$((gy + $2))}]" info: | tail -c 6; }
# The share of a rectangle's pixels (x, y, w, h) of the last shot that have one colour.
share() {
  convert "$work/shot.png" -crop "$4x$5+$((gx + $2))+$((gy + $3))" +repage -fill black +opaque "$1" \
    -fill white -opaque "$1" -format '%[fx:mean]' info:
}
above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }
# A rectangle's pixels, as a short checksum.
sum() { convert "$work/shot.png" -crop "$3x$4+$((gx + $1))+$((gy + $2))" +repage rgb:- | md5sum | cut -c1-12; }

# Every click wait arms the click indicator's timer; a menu arms the
# pointer's. `turn` clicks the page away and waits for the next wait or menu.
waits() { count '"call":"SetTimer","id":\(2\|10\),"ms":150'; }
menus() { count '"call":"SetTimer","id":10,"ms":150'; }
turn() {
  local before
  before=$(waits)
  sleep 0.2
  click 320 240
  wait_count '"call":"SetTimer","id":\(2\|10\),"ms":150' $((before + 1)) 15
}
# Turns pages until one whose first line holds `text` stands, at most `n` pages on.
turn_until() {
  local text="$1" n="$2"
  for _ in $(seq "$n"); do
    grep -q -- "\"call\":\"Page\",\"lines\":\[\"[^\"]*$text" "$trace" && return 0
    turn || return 1
  done
  grep -q -- "\"call\":\"Page\",\"lines\":\[\"[^\"]*$text" "$trace"
}

# ---- the logo and the title menu
expect_count '"call":"Page","lines":\["クリックで始まります"\]' 1 "the logo shows its prompt"
expect_count '"call":"SetTimer","id":2,"ms":150' 1 "and waits for a click"
sleep 0.8
click 320 240
expect_count '"path":"mmenu4.bmp"' 1 "the click opens the title menu"
sleep 1
shot
[ "$(pixel 200 127)" = 3C468C ] && pass "the title's top screen shows its start button" || fail "no start button ($(pixel 200 127))"
click 320 127
expect_count '"path":"mmenu1.bmp"' 1 "the start button shows the five stories"
sleep 1
click 320 159
expect_count '"path":"trap.plt"' 1 "the second button opens the first scenario"

# ---- a scenario's page: the thin white outline of the first window, with its text
expect_count '"call":"Page","lines":\["クイロの見本ゲームへようこそ。"' 1 "the first page"
wait_count '"call":"SetTimer","id":2,"ms":150' 2 || fail "the first page does not wait"
sleep 0.8
shot
[ "$(pixel 300 344)" = FFFFFF ] && [ "$(pixel 96 400)" = FFFFFF ] && pass "the message window's outline is drawn" ||
  fail "no window outline ($(pixel 300 344), $(pixel 96 400))"
text=$(share '#ffffff' 120 358 400 60)
above "$text" 0.05 && pass "the page's text stands in the window (white $text)" || fail "no text in the window ($text)"

# ---- the name input: its end button keeps the default name
turn || fail "no second page"
sleep 0.3
click 320 240
expect_count '"path":"moji.bmp"' 1 "the second page leads to the kana screen"
sleep 1
click 555 420
expect_count '"call":"Page","lines":\["暁さん、ですね。"' 1 "the end button names the hero 暁"

# ---- the picture menu at the crossroads
turn_until "道が二つに分かれている" 12 && pass "the pages lead to the crossroads" || fail "no crossroads"
m=$(menus)
turn || true
wait_count '"call":"SetTimer","id":10,"ms":150' $((m + 1)) || fail "the crossroads' menu did not come up"
sleep 1.2
# The pointer's point, 15 right of and 8 below it, on the left signboard.
move 140 150
sleep 0.5
shot
# "左の森へ" and its CR: nine bytes at x = 120 + (159 - 72 + 1) / 2 = 164, y = 158.
lit=$(share '#ffff00' 164 158 64 16)
other=$(share '#ffff00' 404 158 64 16)
above "$lit" 0.03 && pass "the signboard under the pointer is lit (yellow $lit)" || fail "no lit entry ($lit)"
above "$other" 0.001 && fail "the other signboard is lit too ($other)" || pass "the other signboard stays white"
click 140 150
expect_count '"call":"Page","lines":\["森の小道を抜けると、"' 1 "the click took the left road"

# ---- the list menu in the tea house: a cup of tea, then on
turn_until "店の主人が顔を上げた。" 2 || fail "no tea house"
m=$(menus)
turn || true
wait_count '"call":"SetTimer","id":10,"ms":150' $((m + 1)) || fail "the tea house's menu did not come up"
sleep 0.5
# The second entry's row, 392 to 412: its point at (145, 402).
move 130 394
sleep 0.5
shot
lit=$(share '#ffff00' 120 394 80 16)
above "$lit" 0.03 && pass "the entry under the pointer is lit in the window (yellow $lit)" || fail "no lit entry ($lit)"
click 130 394
expect_count '"call":"Page","lines":\["熱いお茶が出てきた。体が温まる。"' 1 "the second entry brought the tea"
m=$(menus)
turn || true
wait_count '"call":"SetTimer","id":10,"ms":150' $((m + 1)) || fail "the menu did not come back"
sleep 0.5
move 130 414
sleep 0.3
click 130 414
expect_count '"call":"Page","lines":\["礼を言って茶屋を出た。"' 1 "the third entry left the tea house"

# ---- the lamp-lit room: the lamp flickers, the girl talks
# Her mouth moves while the page's talk time (its length in text) runs,
# about two seconds from the page on: the screen is sampled at once.
turn_until "「こんばんは、" 14 && pass "the story reaches the lamp-lit room" || fail "the lamp-lit room was not reached"
declare -A lamp=() mouth=()
for _ in $(seq 12); do
  shot
  mouth[$(sum 448 180 24 12)]=1
  lamp[$(sum 120 320 48 40)]=1
done
[ "${#lamp[@]}" -ge 2 ] && pass "the lamp's flame flickers (${#lamp[@]} pictures)" || fail "the lamp stands still"
[ "${#mouth[@]}" -ge 2 ] && pass "the girl's mouth moves as she talks (${#mouth[@]} pictures)" || fail "her mouth stands still"
grep -q '"call":"Wave","file":"v004.SAY"' "$trace" && pass "her voice plays" || fail "no voice"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
grep -q '"call":"Refused"\|"call":"NotImplemented"' "$trace" && fail "the trace notes a refusal" || pass "nothing refused"
e2e_end
