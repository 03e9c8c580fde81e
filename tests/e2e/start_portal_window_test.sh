#!/usr/bin/env bash
# The start screen's "open a game folder…" through a file chooser portal:
# a stand-in portal (portal_probe) on a private session bus answers with a
# folder without quill.plt, which is refused with the reason, and then with a
# game folder, which plays. Run by CTest inside xvfb-run:
#   start_portal_window_test.sh QUILLO PORTAL_PROBE GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
probe="$2"
game="$(realpath "$3")"
work="$4"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/save" "$work/here/notagame"
cp -r "$game" "$work/here/mygame"
cd "$work/here"
pid="" probe_pid="" bus_pid=""
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  true
}
trap cleanup EXIT

dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
bus_pid=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS="$(cat "$work/bus.address")"
"$probe" "$work/portal.log" "$work/here/notagame" "$work/here/mygame" &
probe_pid=$!
for _ in $(seq 100); do
  grep -q ready "$work/portal.log" 2>/dev/null && break
  sleep 0.1
done
grep -q ready "$work/portal.log" || { echo "FAIL: the stand-in portal did not start"; exit 1; }

"$quillo" --scale 1 --trace "$trace" "$work/save/" 2>"$work/stderr.txt" &
pid=$!
expect_trace '"call":"StartScreen","shown":true' "the start screen shows"
e2e_window
xdotool key Down Return
expect_trace '"call":"StartScreen","chooser":"portal"' "open a game folder… asks the desktop's portal"
grep -q '^OpenFile title=Open a game folder directory=true parent=set$' "$work/portal.log" &&
  pass "for a folder, over the window" || fail "the portal was asked: $(cat "$work/portal.log")"
expect_trace '"call":"StartScreen","refused":"[^"]*/here/notagame holds no quill.plt' "its folder without quill.plt says why"
sleep 0.3
xdotool key Return
expect_trace "\"call\":\"StartScreen\",\"start\":\"$work/here/mygame\",\"by\":\"portal\"" "chosen again, the game starts"
expect_count '"call":"Page","lines":\["クリックで始まります"\]' 1 "its logo shows"
e2e_end
