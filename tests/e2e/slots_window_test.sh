#!/usr/bin/env bash
# The quick slot and the save and load screen in the real window under
# Xvfb: F5 saves with the notice, F2 opens the screen drawn over the game,
# Esc leaves it, PageDown and Enter save into the first slot of the second
# page with its thumbnail, the screen opens there again and Tab and Enter
# load it (the load's question answered by Enter), and the wheel turns the
# pages. Checked through the trace, the files and a
# screenshot (slots.png is left in the work folder). Run by CTest inside
# xvfb-run:
#   slots_window_test.sh QUILLO SJISTOOL WORKDIR
set -euo pipefail

quillo="$1"
sjistool="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

shot() {  # the client area into FILE
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "640x480+${gx}+${gy}" +repage "$1"
}

x256="$(dirname "$quillo")/x256"
convert -size 640x480 gradient:'#a0c0ff-#ffe0a0' "$work/scene.png"
mkdir -p "$work/game/trap"
"$x256" encode "$work/scene.png" "$work/game/trap/SCENE.BMP" --colours 64 >/dev/null
cat > "$work/quill.txt" <<'SCRIPT'
Custumup(0)
SetMode( PLAY )
DrawSw( 0 )
LoadPutBMP( SCENE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( w )
MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )
最初の頁です。

WaitClick
次の頁です。

WaitClick
WaitClick
SCRIPT
"$sjistool" script "$work/quill.txt" "$work/game/quill.plt"

"$quillo" --game "$work/game" --scale 1 --trace "$trace" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
e2e_window

waits='"call":"EnableMenuItem","id":40001,"enabled":true'
wait_count "$waits" 1 || fail "the first page did not wait"
sleep 0.3
shot "$work/before.png"

xdotool key F5
expect_trace '"call":"Notice","text":"saved"' "F5 saves to the quick slot with its notice"
[ "$(stat -c %s "$work/game/quillo-saves/quicksave" 2>/dev/null)" = 6042 ] && pass "the quick slot is a 6042-byte save" ||
  fail "no quick slot"

xdotool key F2
sleep 0.6
shot "$work/slots.png"
xdotool key Escape
expect_trace '"call":"SlotScreen".*"choice":"close"' "F2 opens the screen and Esc leaves it"
differ=$(compare -metric AE -fuzz 5% "$work/before.png" "$work/slots.png" null: 2>&1 || true)
[ "${differ%% *}" -gt 100000 ] 2>/dev/null && pass "the screen was drawn over the game ($differ pixels differ)" ||
  fail "no screen seen ($differ pixels differ)"
sleep 0.3
grep -q '"call":"PopupMenu"' "$trace" && fail "the Esc that left the screen went on to the pop-up menu" ||
  pass "the Esc that left it opens nothing else"

xdotool key F2
sleep 0.3
xdotool key Next
sleep 0.2
xdotool key Return
expect_trace '"call":"SlotScreen".*"choice":"save","slot":10' "PageDown and Enter save into slot 11"
wait_trace '"call":"Write","path":"quillo-saves/savedata.010.info"' || true
[ -s "$work/game/quillo-saves/savedata.010" ] && [ -s "$work/game/quillo-saves/savedata.010.png" ] &&
  pass "the slot and its thumbnail are written beside the configuration" || fail "slot 11 or its thumbnail is missing"

xdotool mousemove --window "$window" 320 $((menu + 200)) click 1
wait_count "$waits" 2 || fail "the second page did not wait"
xdotool key F2  # opens at the slot chosen last
sleep 0.3
xdotool key Tab
sleep 0.1
xdotool key Return
expect_trace '"call":"SlotScreen".*"choice":"load","slot":10' "it opens at slot 11 again, Tab turns to loading and Enter loads it"
sleep 0.5
xdotool key Return  # the load's question, Yes
expect_count '"call":"Page","lines":\["最初の頁です。"\]' 2 "the first page stands again"
grep -q '"call":"MessageBox","text":"シナリオ名：小さな罠\\nセーブファイル１１から' "$trace" &&
  pass "the load asked its question" || fail "no load question"

wait_count "$waits" 3 || fail "the loaded page did not wait"
xdotool key F2
sleep 0.3
xdotool mousemove --window "$window" 320 $((menu + 240)) click 5 click 5
sleep 0.2
xdotool key Return
expect_trace '"call":"SlotScreen".*"choice":"save","slot":30' "the wheel turns two pages and Enter saves into slot 31"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
