#!/usr/bin/env bash
# The picture at any window size, in the real window under Xvfb: a window
# resized to 1000x800 shows it across its whole width, at a fraction whose
# edges between flat colours blend over a pixel or two at most; a click
# lands on the picture's pixel drawn under it; full screen fills the
# screen's height; with "whole_scale" the window letterboxes at a whole
# scale as before; and the window asks never to be smaller than the picture.
# Run by CTest inside xvfb-run with a 1600x1000 screen:
#   scale_window_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# Three flat colours: red on the left, blue on the right, green below.
x256="$(dirname "$quillo")/x256"
convert -size 640x480 xc:'#ff0000' -fill '#0000ff' -draw 'rectangle 320,0 639,359' \
  -fill '#00ff00' -draw 'rectangle 0,360 639,479' "$work/flat.png"
"$x256" encode "$work/flat.png" "$work/game/FLAT.BMP" >/dev/null
printf 'DrawSw( 0 )\r\nLoadPutBMP( FLAT , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\n' > "$work/game/quill.plt"
printf 'WaitClick\r\nWaitClick\r\nWaitClick\r\nWaitClick\r\nWaitClick\r\nWaitClick\r\n' >> "$work/game/quill.plt"

pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null || true' EXIT
start() {  # OPTIONS...: a fresh run at the picture's own size, its window found
  rm -f "$trace"
  "$quillo" --game "$work/game" --scale 1 --trace "$trace" "$@" 2>"$work/stderr.txt" &
  pid=$!
  e2e_window
  wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the script did not reach its click wait"
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}
shoot() { import -window root "$work/shot.png"; }
# The colours of a row (Y, X0, WIDTH) or a column (X, Y0, HEIGHT) of the last shot, one a line.
row() { convert "$work/shot.png" -crop "$3x1+$2+$1" -depth 8 txt:- | tail -n +2 | awk '{print $3}'; }
column() { convert "$work/shot.png" -crop "1x$3+$1+$2" -depth 8 txt:- | tail -n +2 | awk '{print $3}'; }
# How many of the colours on stdin are none of the picture's three.
blended() { grep -cvE '^#(FF0000|0000FF|00FF00)$' || true; }
# The first line (from 0) of stdin with this colour; empty: none.
first() { grep -n -m1 "^$1\$" | cut -d: -f1 | awk '{print $1 - 1}'; }
resize() {  # W H: the window moved to the screen's corner and resized, and time for the frame that follows
  xdotool windowmove "$window" 0 0 windowsize "$window" "$1" "$2"
  sleep 0.8
}

# ---- 1000x800: the width filled at 1000/640
start
resize 1000 800
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1000 ] && [ "$HEIGHT" = 800 ] && pass "the window is 1000x800" || fail "the window is ${WIDTH}x${HEIGHT}"
# The picture: 1000x750, centred in the 800 - menu rows below the menu bar.
top=$((Y + menu + (800 - menu - 750) / 2))
# The engine's own pointer drawn well away from the rows and columns looked at.
xdotool mousemove $((X + 100)) $((top + 700))
sleep 0.3
shoot
mid=$(row $((top + 200)) "$X" 1000)
[ "$(echo "$mid" | head -n 1)" = "#FF0000" ] && [ "$(echo "$mid" | tail -n 1)" = "#0000FF" ] &&
  pass "the picture fills the window's width, red at its left edge and blue at its right" ||
  fail "the row's ends are $(echo "$mid" | head -n 1) and $(echo "$mid" | tail -n 1)"
n=$(echo "$mid" | blended)
[ "$n" -le 2 ] && pass "the edge between red and blue blends over $n pixels" || fail "the red-blue edge blends over $n pixels"
down=$(column $((X + 250)) "$top" 750)
n=$(echo "$down" | blended)
[ "$n" -le 2 ] && pass "the edge between red and green blends over $n pixels" || fail "the red-green edge blends over $n pixels"
[ "$(echo "$down" | tail -n 1)" = "#00FF00" ] && pass "the picture's last row is the window's last but its margin" ||
  fail "the picture's last row is $(echo "$down" | tail -n 1)"
green=$(echo "$down" | first '#00FF00')
# Picture row 360 stands at 562.5 window rows.
[ -n "$green" ] && [ "$green" -ge 561 ] && [ "$green" -le 564 ] && pass "green starts at row $green of 750" ||
  fail "green starts at row ${green:-none} of 750"

# A click on the first blue pixel lands on the picture's blue half, one on
# the last red pixel before it on the red half.
blue=$(echo "$mid" | first '#0000FF')
red=$(($(echo "$mid" | grep -n '^#FF0000$' | tail -n 1 | cut -d: -f1) - 1))
xdotool mousemove $((X + blue)) $((top + 200)) click 1
wait_count '"kind":"lbuttondown"' 1 || fail "no click arrived"
cx=$(grep '"kind":"lbuttondown"' "$trace" | tail -n 1 | sed 's/.*"x":\([0-9]*\).*/\1/')
[ "$cx" -ge 320 ] && [ "$cx" -le 321 ] && pass "a click on the first blue pixel (window column $blue) lands at x $cx" ||
  fail "a click on the first blue pixel (window column $blue) lands at x $cx"
xdotool mousemove $((X + red)) $((top + 200)) click 1
wait_count '"kind":"lbuttondown"' 2 || fail "no second click arrived"
cx=$(grep '"kind":"lbuttondown"' "$trace" | tail -n 1 | sed 's/.*"x":\([0-9]*\).*/\1/')
[ "$cx" -ge 318 ] && [ "$cx" -le 319 ] && pass "a click on the last red pixel (window column $red) lands at x $cx" ||
  fail "a click on the last red pixel (window column $red) lands at x $cx"
xdotool mousemove $((X + 999)) $((top + 749)) click 1
wait_count '"kind":"lbuttondown"' 3 || fail "no third click arrived"
last=$(grep '"kind":"lbuttondown"' "$trace" | tail -n 1)
[[ $last == *'"x":639,"y":479'* ]] && pass "a click on the window's last column and the picture's last row lands at (639, 479)" ||
  fail "a click on the window's last column and the picture's last row: $last"

# The window tells the window manager it is never smaller than the picture and the menu bar.
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
echo "$hints" | grep -q "minimum size: 640 by $((480 + menu))" && pass "the window's minimum size is 640x$((480 + menu))" ||
  fail "the window's size hints: $hints"
stop

# ---- full screen on the 1600x1000 screen: the height filled, 1333 wide
start --fullscreen
# Xvfb has no window manager to lay a full-screen window over the screen:
# the test does what one would.
xdotool windowmove "$window" 0 0 windowsize "$window" 1600 1000
xdotool mousemove 800 500
sleep 0.8
shoot
mid=$(row 100 0 1600)
left=$(echo "$mid" | first '#FF0000')
[ -n "$left" ] && [ "$left" -ge 132 ] && [ "$left" -le 135 ] &&
  pass "in full screen the picture starts at column $left" || fail "in full screen the picture starts at column ${left:-none}"
n=$(row 100 200 1200 | blended)
[ "$n" -le 2 ] && pass "and its red-blue edge blends over $n pixels" || fail "in full screen the edge blends over $n pixels"
[ "$(column 400 0 1 | head -n 1)" = "#FF0000" ] && [ "$(column 400 999 1 | head -n 1)" = "#00FF00" ] &&
  pass "and it reaches the screen's top and bottom" || fail "in full screen the picture does not fill the height"
stop

# ---- whole scales only: letterboxed as before
printf '{"whole_scale": true}\n' > "$work/game/quillo-settings.json"
start
resize 1000 800
eval "$(xdotool getwindowgeometry --shell "$window")"
top=$((Y + menu + (800 - menu - 480) / 2))
xdotool mousemove $((X + 200)) $((top + 400))
sleep 0.3
shoot
mid=$(row $((top + 300)) "$X" 1000)
left=$(echo "$mid" | first '#FF0000')
[ "$left" = 180 ] && [ "$(echo "$mid" | head -n 1)" = "#000000" ] && [ "$(echo "$mid" | tail -n 1)" = "#000000" ] &&
  pass "with whole_scale the picture stands at its own size in the middle" ||
  fail "with whole_scale the picture starts at column ${left:-none}"
n=$(row $((top + 300)) $((X + 180)) 640 | blended)
[ "$n" = 0 ] && pass "with no blended pixel" || fail "with whole_scale $n blended pixels"
stop
rm -f "$work/game/quillo-settings.json"
e2e_end
