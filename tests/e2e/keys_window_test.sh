#!/usr/bin/env bash
# Keys alone in the real window under Xvfb: a choice menu's entries by the
# arrows (the pointer goes with the focus, the entry lights) and Enter, and
# the close button's question answered by the arrows and Enter.
# Run by CTest inside xvfb-run:
#   keys_window_test.sh QUILLO CLOSE_PROBE WORKDIR
set -euo pipefail

quillo="$1"
close_probe="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# A picture menu of two entries side by side; the right one leads to a page
# that waits.
{
  printf 'SetMode( PLAY )\r\nMesWindowCreate( w )\r\nMesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n'
  printf 'menu(0000FF,000000,FFFFFF,000000)\r\n'
  printf '     100,100 - 299,131  LEFT____ LEFT\r\n'
  printf '     340,100 - 539,131  RIGHT___ RIGHT\r\n'
  printf '}\r\n'
  printf ':LEFT____\r\nwent left\r\n\r\nWaitClick\r\n'
  printf ':RIGHT___\r\nwent right\r\n\r\nWaitClick\r\nWaitClick\r\n'
} > "$work/game/quill.plt"

"$quillo" --game "$work/game" --scale 1 --trace "$trace" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -KILL $pid 2>/dev/null || true' EXIT
window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
wait_trace '"call":"SetTimer","id":10,"ms":150' || fail "the menu did not come up"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
menu=$((${geometry#*x} - 480))
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 20 $((menu + 20))
expect_trace '"kind":"mousemove","x":20,"y":20' "the mouse stands left above the entries"

# The first arrow goes to the entry nearest the pointer, the next one to the
# right; the menus look 15 right of and 8 below the pointer, so the pointer
# stands at an entry's middle less (15, 8).
xdotool key Right
expect_trace '"call":"SetPointerPos","x":184,"y":107' "the first arrow takes the pointer to the nearest entry"
xdotool key Right
expect_trace '"call":"SetPointerPos","x":424,"y":107' "the next one to the entry on the right"
expect_trace '"kind":"mousemove","x":424,"y":107' "the system pointer went there too"
xdotool key Return
expect_trace '"call":"Page","lines":\["went right"\]' "Enter took the entry the arrows chose"

# The close button's question: the arrow to No, Enter; then Enter on Yes.
"$close_probe" "$window"
expect_trace '"call":"CloseButton","asks":true' "the close button asks"
sleep 0.5
xdotool key Right
sleep 0.3
xdotool key Return
expect_trace '"call":"MessageBox".*"answer":"no","default":false' "the arrow and Enter answered No"
sleep 0.5
kill -0 "$pid" 2>/dev/null && pass "after No the program still runs" || fail "after No the program ended"
"$close_probe" "$window"
wait_count '"call":"CloseButton","asks":true' 2 || fail "the close button did not ask the second time"
sleep 0.5
xdotool key Return
expect_trace '"call":"MessageBox".*"answer":"yes","default":false' "Enter alone answers the default, Yes"
for _ in $(seq 250); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$pid" 2>/dev/null && fail "the program did not close after Yes" || pass "after Yes it closed"
trap - EXIT
e2e_end
