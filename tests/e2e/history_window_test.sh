#!/usr/bin/env bash
# The text history in the real window under Xvfb: the mouse wheel opens it
# over the dimmed scene with the pages in the game font and a mark before
# the voiced page; a click on that page plays its voice again; the wheel
# down, Esc, the right button and a click outside close it; F1 opens the
# settings panel. Checked through the trace and screenshots (history.png is
# left in the work folder). Run by CTest inside xvfb-run:
#   history_window_test.sh QUILLO SJISTOOL AUDIO_PROBE WORKDIR
set -euo pipefail

quillo="$1"
sjistool="$2"
probe="$3"
work="$4"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

shot() {  # the client area into FILE
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "640x480+${gx}+${gy}" +repage "$1"
}
mean() {  # FILE GEOMETRY: the mean brightness (0-1) of a rectangle
  convert "$1" -crop "$2" -colorspace Gray -format '%[fx:mean]' info:
}
count_colour() {  # FILE GEOMETRY COLOUR: pixels of exactly that colour
  convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" -format '%[fx:mean*w*h]' info:
}

# A bright scene, a framed message window, three pages (the second with a
# voice, the third in yellow), each waiting for its click.
x256="$(dirname "$quillo")/x256"
convert -size 640x480 gradient:'#a0c0ff-#ffe0a0' "$work/scene.png"
mkdir -p "$work/game/trap"
"$x256" encode "$work/scene.png" "$work/game/trap/SCENE.BMP" --colours 64 >/dev/null
"$probe" tone "$work/game/v1.SAY" 0.5 440
cat > "$work/quill.txt" <<'SCRIPT'
SetMode( PLAY )
DrawSw( 0 )
LoadPutBMP( SCENE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( w )
MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )
最初の頁です。
ここに二行目があります。

WaitClick
Wave( v1.SAY )
「声のある頁です」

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

waits='"call":"EnableMenuItem","id":40001,"enabled":true'
wait_count "$waits" 1 || fail "the first page did not wait"
for n in 2 3; do
  xdotool mousemove --window "$window" 320 $((menu + 200)) click 1
  wait_count "$waits" "$n" || fail "page $n did not wait"
done
sleep 0.3
shot "$work/before.png"

# Wheel up: the history over the dimmed scene.
xdotool mousemove --window "$window" 320 $((menu + 200)) click 4
expect_count '"call":"History","open":true,"pages":3' 1 "the wheel up opens the history of three pages"
sleep 0.5
shot "$work/history.png"
before=$(mean "$work/before.png" 20x300+2+100)
after=$(mean "$work/history.png" 20x300+2+100)
awk -v a="$before" -v b="$after" 'BEGIN { exit !(b < a * 0.5 && b > a * 0.2) }' &&
  pass "the scene is dimmed around the panel (brightness $before -> $after)" || fail "no dimming ($before -> $after)"
white=$(count_colour "$work/history.png" 560x420+40+24 '#FFFFFF')
yellow=$(count_colour "$work/history.png" 560x420+40+24 '#FFFF00')
awk -v w="$white" -v y="$yellow" 'BEGIN { exit !(w > 300 && y > 100) }' &&
  pass "the pages are drawn in the game font in their colours ($white white, $yellow yellow pixels)" ||
  fail "the pages are missing ($white white, $yellow yellow pixels)"
marks=$(count_colour "$work/history.png" 16x420+34+24 '#B0B8C8')
lit=$(count_colour "$work/history.png" 16x420+34+24 '#FFE080')
awk -v m="$marks" -v l="$lit" 'BEGIN { exit !(m + l > 20) }' && pass "the voiced page has its mark" || fail "no voice mark"

# The voiced page: the middle one of three. The pages stand from the
# panel's bottom (456) up, 18 pixels a row and 10 between pages: the third
# at 438-456, the second at 410-428.
row=414
voices=$(grep -c '"voice":true' "$trace" || true)
xdotool mousemove --window "$window" 300 $((menu + row)) click 1
expect_count '"voice":true' $((voices + 1)) "a click on the voiced page plays its voice again"
xdotool click 5
expect_count '"call":"History","open":false,"how":"wheel"' 1 "the wheel down at the bottom closes it"
sleep 0.3
shot "$work/closed.png"
differ=$(compare -metric AE -fuzz 2% "$work/before.png" "$work/closed.png" null: 2>&1 || true)
[ "${differ%% *}" -lt 2000 ] 2>/dev/null && pass "the scene comes back ($differ pixels differ: the click indicator)" ||
  fail "the scene did not come back ($differ pixels differ)"

xdotool click 4
expect_count '"call":"History","open":true' 2 "it opens again"
xdotool key Escape
expect_count '"how":"esc"' 1 "Esc closes it"
xdotool click 4
expect_count '"call":"History","open":true' 3 "and again"
xdotool click 3
expect_count '"how":"rbutton"' 1 "the right button closes it"
sleep 0.3
grep -q '"call":"PopupMenu"' "$trace" && fail "the right button's release went on to open the pop-up menu" ||
  pass "the right button that closed it opens nothing else"
xdotool click 4
expect_count '"call":"History","open":true' 4 "and again"
xdotool mousemove --window "$window" 8 $((menu + 240)) click 1
expect_count '"how":"click"' 1 "a click outside the panel closes it"
sleep 0.3
[ "$(grep -c '"kind":"lbuttondown"' "$trace")" -eq 2 ] && pass "that click reached nothing else" ||
  fail "the click that closed it went on"

# F1: the settings panel, closed again by Esc.
xdotool key F1
sleep 0.5
shot "$work/settings.png"
xdotool key Escape
expect_count '"call":"SettingsPanel"' 1 "F1 opens the settings panel and Esc closes it"
panel=$(mean "$work/settings.png" 200x100+220+190)
base=$(mean "$work/closed.png" 200x100+220+190)
awk -v a="$base" -v b="$panel" 'BEGIN { d = a - b; exit !(d > 0.05 || d < -0.05) }' &&
  pass "the panel was drawn over the game ($base -> $panel)" || fail "no panel seen ($base -> $panel)"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
