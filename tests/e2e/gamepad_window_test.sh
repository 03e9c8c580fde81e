#!/usr/bin/env bash
# A game controller in the real window under Xvfb, played by SDL's virtual
# joystick (gamepad_probe): A clicks, the stick and the d-pad move the
# pointer, the right trigger is Ctrl, Start opens the pop-up menu and B
# closes it, the shoulder buttons open and close the text history, Y
# switches auto-advance; unplugged and plugged in again it still plays.
# Run by CTest inside xvfb-run:
#   gamepad_window_test.sh GAMEPAD_PROBE WORKDIR
set -euo pipefail

probe="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
# Under Xvfb no window manager gives the focus for sure: the controller is
# read without it.
export SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
has() { grep -q -- "$1" "$trace" && pass "$2" || fail "$2 (no trace line matching $1)"; }

# Pages that wait for their clicks, the second of them kept in the history.
{
  printf 'SetMode( PLAY )\r\n'
  for n in 1 2 3 4 5 6; do printf 'page %s\r\n\r\nWaitClick\r\n' "$n"; done
} > "$work/game/quill.plt"

"$probe" "$work/game" "$trace" > "$work/probe.txt" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 200 200
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the probe ended with $?"
trap - EXIT
cat "$work/probe.txt"

has '"call":"Controller","connected":true,"name":"quillo test pad"' "the controller is found at the start"
has '"kind":"lbuttondown"' "A is a left click"
# The moves after the first click: the stick's to the right (0.9 of the
# picture's height a second, 400 ms), then the d-pad's down (0.45, 400 ms).
sed -n '/"kind":"lbuttonup"/,$p' "$trace" | grep '"kind":"mousemove"' |
  sed -E 's/.*"x":([0-9-]+),"y":([0-9-]+).*/\1 \2/' > "$work/moves.txt"
awk 'NR == 1 { x0 = $1; y0 = $2; xm = $1; ym = $2 } { if ($1 > xm) xm = $1; if ($2 > ym) ym = $2 }
     END { exit !(xm > x0 + 100 && ym > y0 + 40) }' "$work/moves.txt" &&
  pass "the stick and the d-pad move the pointer right and down ($(head -n 1 "$work/moves.txt") to $(tail -n 1 "$work/moves.txt"))" ||
  fail "the pointer did not move with the stick and the d-pad ($(head -n 1 "$work/moves.txt") .. $(tail -n 1 "$work/moves.txt"))"
has '"kind":"keydown","code":204' "the d-pad's down comes to the game as a key of its own too"
has '"kind":"keydown","code":17' "the right trigger held is Ctrl"
has '"kind":"keyup","code":17' "and let go, Ctrl is released"
has '"kind":"rbuttondown"' "Start asks for the pop-up menu"
has '"call":"PopupMenu".*"choice":-1' "B closes the pop-up menu as Esc does"
has '"call":"History","open":true' "the left shoulder opens the text history"
has '"call":"History","open":false,"how":"wheel"' "the right shoulder closes it at the bottom"
has '"kind":"keydown","code":198' "Y arrives as the controller's Y"
has '"call":"AutoAdvanceMark","shown":true' "Y switches auto-advance on, with its mark"
has '"call":"AutoAdvanceMark","shown":false' "and off again"
has '"call":"Controller","connected":false' "unplugging is noticed"
[ "$(grep -c '"call":"Controller","connected":true' "$trace")" -ge 2 ] && pass "plugging in again is noticed" ||
  fail "the controller plugged in again was not found"
[ "$(grep -c '"kind":"lbuttondown"' "$trace")" -ge 2 ] && pass "A clicks after it came back" || fail "no click after it came back"
e2e_end
