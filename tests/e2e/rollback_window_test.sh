#!/usr/bin/env bash
# Going back in the real window under Xvfb: PageUp brings the page before
# back as it was shown, PageDown the next one again, and the text history's
# "return here" mark beside a page goes back to it. Checked through the
# trace and screenshots (left in the work folder). Run by CTest inside
# xvfb-run:
#   rollback_window_test.sh QUILLO SJISTOOL WORKDIR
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
differ() {  # A B: pixels that differ
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  echo "${n%% *}"
}

# Three pages over a scene, each in a colour of its own, each waiting for its click.
x256="$(dirname "$quillo")/x256"
convert -size 640x480 gradient:'#a0c0ff-#ffe0a0' "$work/scene.png"
mkdir -p "$work/game/trap"
"$x256" encode "$work/scene.png" "$work/game/trap/SCENE.BMP" --colours 64 >/dev/null
cat > "$work/quill.txt" <<'SCRIPT'
SetMode( PLAY )
DrawSw( 0 )
LoadPutBMP( SCENE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( w )
MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )
最初の頁です。

WaitClick
SetFontColor(00FFFF)
二つめの頁は水色です。

WaitClick
SetFontColor(FFFF00)
三つめの頁は黄色です。

WaitClick
WaitClick
SCRIPT
"$sjistool" script "$work/quill.txt" "$work/game/quill.plt"

"$quillo" --game "$work/game" --scale 1 --trace "$trace" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
e2e_window

# Between two screenshots of a page only the click indicator moves.
waits='"call":"EnableMenuItem","id":40001,"enabled":true'
wait_count "$waits" 1 || fail "the first page did not wait"
xdotool mousemove --window "$window" 320 $((menu + 200)) click 1
wait_count "$waits" 2 || fail "page 2 did not wait"
sleep 0.3
shot "$work/page2.png"
xdotool click 1
wait_count "$waits" 3 || fail "page 3 did not wait"
sleep 0.3
shot "$work/page3.png"

xdotool key Prior
expect_count '"call":"GoBack","from":2,"to":1' 1 "PageUp goes back to the second page"
sleep 0.3
shot "$work/back.png"
n=$(differ "$work/page2.png" "$work/back.png")
[ "$n" -lt 400 ] 2>/dev/null && pass "the second page is back as it was shown ($n pixels differ: the click indicator)" ||
  fail "the second page did not come back ($n pixels differ)"

xdotool key Next
expect_count '"call":"GoForward","from":1,"to":2' 1 "PageDown comes forward to the third page"
sleep 0.3
shot "$work/forward.png"
n=$(differ "$work/page3.png" "$work/forward.png")
[ "$n" -lt 400 ] 2>/dev/null && pass "the third page is back ($n pixels differ)" || fail "not the third page ($n pixels differ)"

# The history: the pages stand from the panel's bottom (456) up, 18 pixels
# a row and 10 between pages: the first of three at 382-400; its "return
# here" mark in the column at x 25-34.
xdotool mousemove --window "$window" 320 $((menu + 200)) click 4
expect_count '"call":"History","open":true,"pages":3' 1 "the wheel up opens the history"
xdotool mousemove --window "$window" 29 $((menu + 390)) click 1
expect_count '"how":"return"' 1 "a click on the first page's return mark closes the history"
expect_count '"call":"GoBack","from":2,"to":0' 1 "and goes back to the first page"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
