#!/usr/bin/env bash
# The start screen played by a game controller (start_pad_probe, SDL's
# virtual joystick) under Xvfb: the d-pad and A open the chooser of its own,
# B goes back, and the demo game chosen with the d-pad and A starts.
# Run by CTest inside xvfb-run:
#   start_pad_window_test.sh START_PAD_PROBE GAME_DIR WORKDIR
set -euo pipefail

probe="$1"
game="$(realpath "$2")"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
export SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
mkdir -p "$work/here" "$work/save"
"$probe" "$work/here" "$trace" "$work/save/" >"$work/probe.txt" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the probe ended with $?"
trap - EXIT
cat "$work/probe.txt"
has() { grep -q -- "$1" "$trace" && pass "$2" || fail "$2 (no trace line matching $1)"; }
has '"call":"StartScreen","shown":true' "the start screen shows"
has '"call":"StartScreen","chooser":"own"' "the d-pad down and A open the chooser"
has "\"call\":\"StartScreen\",\"start\":\"$game\",\"by\":\"keys\"" "B, the d-pad up and A start the demo game"
has '"call":"Page","lines":\["クリックで始まります"\]' "which shows its logo"
e2e_end
