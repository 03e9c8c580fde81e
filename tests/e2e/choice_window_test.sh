#!/usr/bin/env bash
# The choice menus and the program-drawn pointer in the real window under
# Xvfb, driven with xdotool and checked through the trace and screenshots.
# Run by CTest inside xvfb-run:
#   choice_window_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

shot() { import -window root "$work/shot.png"; }
# The share of pixels of one colour in a rectangle of the picture (x, y, w, h in 640x480).
share() {
  convert "$work/shot.png" -crop "$4x$5+$((gx + $2))+$((gy + $3))" +repage -fill black +opaque "$1" \
    -fill white -opaque "$1" -format '%[fx:mean]' info:
}
above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }

# A grey scene, a picture menu of two entries in red when lit, and behind
# each a page and a click wait in the framed window.
x256="$(dirname "$quillo")/x256"
convert -size 640x480 xc:'#808080' "$work/grey.png"
"$x256" encode "$work/grey.png" "$work/game/GREY.BMP" >/dev/null
{
  printf 'DrawSw( 0 )\r\nLoadPutBMP( GREY , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\n'
  printf 'SetMode( PLAY )\r\nMesWindowCreate( w )\r\nMesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n'
  printf 'menu(0000FF,000000,FFFFFF,000000)\r\n'
  printf '     100,100 - 299,131  LEFT____ LEFT\r\n'
  printf '     340,100 - 539,131  RIGHT___ RIGHT\r\n'
  printf '}\r\n'
  printf ':LEFT____\r\nwent left\r\n\r\nWaitClick\r\nLoopTilClick\r\nIncFlag2( 0 )\r\n}\r\n'
  printf ':RIGHT___\r\nwent right\r\n\r\nWaitClick\r\n'
} > "$work/game/quill.plt"

"$quillo" --game "$work/game" --scale 1 --trace "$trace" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
wait_trace '"call":"SetTimer","id":10,"ms":150' || fail "the menu did not come up"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
menu=$((${geometry#*x} - 480))
position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
gx=${position%,*}
gy=$((${position#*,} + menu))
xdotool windowfocus --sync "$window" 2>/dev/null || true
expect_trace '"call":"ShowSystemPointer","shown":false' "the system pointer is hidden while the menu's pointer shows"

# The pointer at client (120, 105): its point (135, 113) is in the first box.
# "LEFT" and its CR: five bytes at x = 100 + (199 - 40 + 1) / 2 = 180, y = 108.
xdotool mousemove --window "$window" 120 $((menu + 105))
expect_trace '"kind":"mousemove","x":120,"y":105' "the mouse moved over the first entry"
sleep 0.4
shot
lit=$(share '#ff0000' 180 108 40 16)
above "$lit" 0.03 && pass "the entry under the pointer is drawn in the highlight colour (red $lit)" ||
  fail "no highlight at the entry ($lit)"
other=$(share '#ff0000' 420 108 48 16)
above "$other" 0.001 && fail "the other entry is lit too ($other)" || pass "the other entry stays in the normal colour"
white=$(share '#ffffff' 136 117 4 6)
above "$white" 0.5 && pass "the program-drawn arrow stands at the mouse (white $white)" || fail "no drawn pointer ($white)"

# A click takes the entry and the story branches.
xdotool click 1
expect_trace '"call":"Page","lines":\["went left"\]' "the click chose the first entry and the story went left"
expect_trace '"call":"ShowSystemPointer","shown":true' "the system pointer is back after the choice"
expect_trace '"call":"SetTimer","id":2,"ms":150' "the click wait arms the indicator's timer"

# The indicator at the framed window's origin + (408, 80) runs its frames.
sleep 0.3
declare -A seen=()
for _ in $(seq 10); do
  shot
  sum=$(convert "$work/shot.png" -crop "32x32+$((gx + 504))+$((gy + 448))" +repage rgb:- | md5sum | cut -c1-12)
  seen[$sum]=1
  sleep 0.07
done
frames=${#seen[@]}
[ "$frames" -ge 2 ] && pass "the click indicator animates ($frames different pictures in 0.7 s)" ||
  fail "the click indicator does not animate ($frames picture)"
drawn=$(share '#808080' 504 448 32 32)
awk -v v="$drawn" 'BEGIN { exit !(v < 0.95) }' && pass "the indicator is drawn over the scene" ||
  fail "nothing drawn at the indicator's place (grey $drawn)"

# The click ends the wait: timer 2 stops and the indicator's area shows the scene again.
xdotool mousemove --window "$window" 20 $((menu + 20)) click 1
expect_trace '"call":"KillTimer","id":2' "the click stops the indicator"
sleep 0.3
shot
drawn=$(share '#808080' 504 448 32 32)
above "$drawn" 0.99 && pass "the indicator's area is put back" || fail "the indicator stays (grey $drawn)"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
