#!/usr/bin/env bash
# The name input in the real window under Xvfb: a name typed with clicks
# (and Enter at the pointer) on the demo's kana screen, then seen in the
# next page. Run by CTest inside xvfb-run:
#   names_window_test.sh QUILLO DEMO_GAME WORKDIR
set -euo pipefail

quillo="$1"
demo="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# The mean brightness (0-1) of a rectangle of the picture (x, y, w, h in 640x480).
brightness() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$((gx + $1))+$((gy + $2))" -colorspace Gray -format '%[fx:mean]' info:
}

# The demo's kana screen and its mark, and a script that asks for the name
# and greets the hero by it.
cp "$demo/moji.bmp" "$demo/ber.bmp" "$work/game/"
printf '%s\r\n' 'DrawSw( 0 )' 'MesWindowCreate( w )' 'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )' \
  'InputName' '＠＠＠さん、こんにちは。' '' 'WaitClick' 'WaitClick' | iconv -f UTF-8 -t CP932 > "$work/game/quill.plt"

"$quillo" --game "$work/game" --scale 1 --trace "$trace" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
wait_trace '"call":"Open","path":"ber.bmp"' || fail "the name input did not open"
wait_trace '"call":"KillTimer","id":1' || fail "the script did not stop for the name input"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
geometry=$(xdotool getwindowgeometry "$window")
position=$(awk '/Position/ {print $2}' <<<"$geometry")
size=$(awk '/Geometry/ {print $2}' <<<"$geometry")
menu=$((${size#*x} - 480))
gx=${position%,*}
gy=$((${position#*,} + menu))

# The kana screen is shown: あ's cell is a light tile, the name box dark.
cell=$(brightness 46 101 22 23)
box=$(brightness 256 44 70 24)
awk -v c="$cell" -v b="$box" 'BEGIN { exit !(c > 0.6 && b < 0.25) }' \
  && pass "the kana screen is shown (cell $cell, name box $box)" || fail "no kana screen (cell $cell, name box $box)"

click() {
  xdotool mousemove --window "$window" "$1" $((menu + $2)) click 1
  expect_trace "\"kind\":\"lbuttondown\",\"x\":$1,\"y\":$2" "$3"
}
click 57 112 "a click on あ"
click 81 112 "a click on い"
click 105 112 "a click on う"
sleep 0.3
typed=$(brightness 256 44 70 24)
awk -v a="$box" -v b="$typed" 'BEGIN { exit !(b > a + 0.3) }' \
  && pass "three characters stand in the name box (brightness $box -> $typed)" || fail "the name box stayed dark ($typed)"
click 75 420 "a click on the delete button"
# Enter clicks at the pointer: え's cell.
xdotool mousemove --window "$window" 129 $((menu + 112))
expect_trace '"kind":"mousemove","x":129,"y":112' "the pointer over え"
xdotool key Return
expect_trace '"kind":"keydown","code":13' "Enter at the pointer"
click 555 420 "a click on the end button"
expect_trace '"call":"EnableMenuItem","id":40001,"enabled":true' "the end button gives the save items back"
expect_trace '"call":"Page","lines":\["あいえさん、こんにちは。"\]' "the next page calls the hero by the name typed"
sleep 0.3
grid=$(brightness 40 90 560 270)
awk -v g="$grid" 'BEGIN { exit !(g < 0.05) }' && pass "the kana screen is gone (brightness $grid)" || fail "the kana screen stayed ($grid)"
text=$(brightness 120 380 200 16)
awk -v t="$text" 'BEGIN { exit !(t > 0.05) }' && pass "the page is drawn in the window (brightness $text)" || fail "no page text ($text)"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
