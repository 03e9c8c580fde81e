#!/usr/bin/env bash
# The real window under Xvfb, driven with xdotool and checked through the
# trace and screenshots. Run by CTest inside xvfb-run:
#   window_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/save"

# The mean brightness (0-1) of a rectangle of the screen.
brightness() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "$1" -colorspace Gray -format '%[fx:mean]' info:
}

# Passes when a number went up by more than `step` ("what", before, after, step).
expect_rise() {
  if awk -v a="$2" -v b="$3" -v d="$4" 'BEGIN { exit !(b > a + d) }'; then
    pass "$1 (brightness $2 -> $3)"
  else
    fail "$1 (brightness $2 -> $3)"
  fi
}

# A scenario that plays and then waits for a click.
printf 'SetMode( PLAY )\r\nWaitClick\r\nLoopTilClick\r\nIncFlag2( 0 )\r\n}\r\n' > "$work/game/quill.plt"

# The folder prefix is relative to the game folder: a leading "/" would name the voice folder.
"$quillo" --game "$work/game" --scale 2 --trace "$trace" ../save/ &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

# The window: found by its class, at twice the picture's size with the menu bar above.
window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the script did not reach its click wait"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
width=${geometry%x*}
height=${geometry#*x}
menu=$((height - 960))
if [ "$width" = 1280 ] && [ "$menu" -gt 10 ] && [ "$menu" -lt 40 ]; then
  pass "window ${geometry}: 1280x960 and a menu bar of ${menu} pixels"
else
  fail "window geometry $geometry"
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true

# A click lands in client coordinates, whatever the scale.
xdotool mousemove --window "$window" 201 $((menu + 101)) click 1
expect_trace '"kind":"lbuttondown","x":100,"y":50' "a click at window (201, menu + 101) arrives at client (100, 50)"
expect_trace '"kind":"mousemove","x":100,"y":50' "the pointer moved there first"

# Keys arrive as the old virtual-key codes.
xdotool key Return
expect_trace '"kind":"keydown","code":13' "Enter arrives as 0x0D"
xdotool key Control_L
expect_trace '"kind":"keydown","code":17' "Ctrl arrives as 0x11"
xdotool key Right
expect_trace '"kind":"keydown","code":39' "Right arrives as 0x27"
expect_trace '"call":"SetPointerPos","x":108,"y":50' "the arrow key moved the pointer 8 pixels"
before=$(brightness 120x100+300+230)
xdotool key Escape
expect_trace '"kind":"keydown","code":27' "Esc arrives as 0x1B"
sleep 0.5
expect_rise "Esc opens the pop-up menu with its right edge at the pointer" "$before" "$(brightness 120x100+300+230)" 0.3
xdotool key Escape
expect_trace '"call":"PopupMenu","x":108,"y":50,"choice":-1' "Esc closes the pop-up menu without a choice"
xdotool mousemove --window "$window" 640 $((menu + 900)) click 1
expect_trace '"kind":"lbuttondown","x":320,"y":450' "the next click reaches the game again"

# The debug word asks its question in a message box, answered by keyboard.
before=$(brightness 320x80+640+560)
xdotool type --delay 40 kwyxh
expect_trace '"kind":"keydown","code":72' "the typed letters arrive"
sleep 0.5
expect_rise "the message box is drawn over the game" "$before" "$(brightness 320x80+640+560)" 0.1
xdotool key n
expect_trace '"text":"デバッグ・モードをＯＮにしますか？".*"answer":"no"' "the debug question is answered No by keyboard"

# F12 saves a screenshot beside the configuration file.
xdotool key F12
for _ in $(seq 50); do [ -s "$work/save/quillo-001.png" ] && break; sleep 0.1; done
if [ "$(identify -format '%wx%h' "$work/save/quillo-001.png" 2>/dev/null)" = 640x480 ]; then
  pass "F12 saved a 640x480 screenshot as quillo-001.png"
else
  fail "no screenshot after F12"
fi

# A second start brings the first to the front and leaves at once.
start=$(date +%s%N)
if "$quillo" --game "$work/game" >/dev/null 2>&1; then
  elapsed=$((($(date +%s%N) - start) / 1000000))
  pass "a second start exits (after ${elapsed} ms)"
else
  fail "the second start failed"
fi
expect_trace '"call":"Raise"' "the first copy was asked to come to the front"
windows=$(xdotool search --onlyvisible --class quillo 2>/dev/null | wc -l)
[ "$windows" -le 1 ] && pass "no second window" || fail "$windows shown windows of class quillo"

# Closing the window shuts down in order and writes the configuration file.
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
if [ "$(stat -c %s "$work/save/config.qlx" 2>/dev/null)" = 818 ]; then
  pass "closing wrote the 818-byte config.qlx under the folder prefix"
else
  fail "no config.qlx after closing"
fi
grep -q '"call":"DestroyWindow"' "$trace" && pass "the window was destroyed through the close request" || fail "no DestroyWindow"

# A picture comes in through a slow dissolve: part of it while the
# transition runs, all of it afterwards.
x256="$(dirname "$quillo")/x256"
mkdir -p "$work/pictures"
convert -size 640x480 xc:'#ff0000' "$work/red.png"
"$x256" encode "$work/red.png" "$work/pictures/RED.BMP" >/dev/null
printf 'DrawSw( 1 )\r\nSetDrawSpeed(4)\r\nLoadPutBMP( RED , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\nWaitClick\r\n' \
  > "$work/pictures/quill.plt"
trace="$work/pictures.jsonl"
"$quillo" --game "$work/pictures" --scale 1 --trace "$trace" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
wait_trace '"call":"Open","path":"RED.BMP"' || fail "the picture was not loaded"
window=$(find_window)
position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
wx=${position%,*}
wy=${position#*,}
area="640x480+${wx}+$((wy + menu))"
redness() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "$area" -format '%[fx:mean.r]' info:
}
partial=""
for _ in $(seq 30); do
  r=$(redness)
  if awk -v r="$r" 'BEGIN { exit !(r > 0.05 && r < 0.9) }'; then partial=$r; break; fi
  sleep 0.1
done
[ -n "$partial" ] && pass "the dissolve was seen half done (red $partial)" || fail "no dissolve in progress was seen"
wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the script did not go on after the transition"
r=$(redness)
if awk -v r="$r" 'BEGIN { exit !(r > 0.95) }'; then pass "after the dissolve the window is red (red $r)"; else fail "after the dissolve red is only $r"; fi
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT

# A page of Japanese text in the framed window, over the scene, until a click.
printf 'DrawSw( 0 )\r\nLoadPutBMP( RED , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\nMesWindowCreate( w )\r\n' > "$work/pictures/quill.plt"
printf 'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n' >> "$work/pictures/quill.plt"
printf '\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\r\n\r\nWaitClick\r\nWaitClick\r\n' >> "$work/pictures/quill.plt"
trace="$work/page.jsonl"
"$quillo" --game "$work/pictures" --scale 1 --trace "$trace" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
wait_trace '"call":"Page"' || fail "no page"
wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the page did not wait for its click"
sleep 0.3
window=$(find_window)
position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
gx=${position%,*}
gy=$((${position#*,} + menu))
# The share of white pixels in a rectangle of the picture (x, y, w, h in 640x480).
white() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$((gx + $1))+$((gy + $2))" -fill black +opaque white -format '%[fx:mean]' info:
}
cells_ok=1
for i in 0 1 2 3 4; do
  w=$(white $((120 + 16 * i)) 380 16 16)
  awk -v w="$w" 'BEGIN { exit !(w > 0.1) }' || cells_ok=0
done
[ $cells_ok = 1 ] && pass "five characters stand in their five cells from (120, 380)" || fail "text missing from its cells"
after=$(white 200 380 40 16)
awk -v w="$after" 'BEGIN { exit !(w < 0.01) }' && pass "nothing after the fifth cell" || fail "text after the fifth cell ($after)"
inside=$(convert "$work/shot.png" -crop "40x20+$((gx + 300))+$((gy + 430))" -format '%[fx:mean.r]' info:)
awk -v r="$inside" 'BEGIN { exit !(r > 0.95) }' && pass "the scene shows through the window's mask (red $inside)" || fail "the scene is hidden ($inside)"
outline=$(white 96 368 448 1)
awk -v w="$outline" 'BEGIN { exit !(w > 0.95) }' && pass "the window's outline is drawn at (96, 368)" || fail "no outline ($outline)"
xdotool mousemove --window "$window" 20 $((menu + 20)) click 1
wait_trace '"kind":"lbuttondown","x":20,"y":20' || fail "the click did not arrive"
sleep 0.3
gone=$(white 120 380 80 16)
awk -v w="$gone" 'BEGIN { exit !(w < 0.01) }' && pass "a click removes the page" || fail "the page is still there ($gone)"
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT

# Both ways of presenting show the engine's picture pixel for pixel: the
# window's client area equals the F12 screenshot of the engine's surface,
# after a dissolve (whose steps the software renderer presents without
# redrawing the menu bar) and a page; and a frame drawn whole afterwards
# (the pointer moved over the menu bar) changes nothing. The click-wait
# indicator animates meanwhile at (96 + 408, 368 + 80): its 32 x 32 square is
# left out of every comparison.
indicator() {  # FILE TOP: blacks out the indicator's square, the picture starting TOP rows down
  convert "$1" -fill black -draw "rectangle 504,$((448 + $2)) 535,$((479 + $2))" "$1"
}
mkdir -p "$work/present"
cp "$work/pictures/RED.BMP" "$work/present/"
{
  printf 'DrawSw( 1 )\r\nLoadPutBMP( RED , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\nMesWindowCreate( w )\r\n'
  printf 'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n'
  printf '\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\r\n\r\nWaitClick\r\nWaitClick\r\n'
} > "$work/present/quill.plt"
for renderer in software gpu; do
  rm -f "$work/present/quillo-001.png"
  trace="$work/present-$renderer.jsonl"
  "$quillo" --game "$work/present" --scale 1 --renderer "$renderer" --verbose --trace "$trace" 2>"$work/present-$renderer.err" &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null || true' EXIT
  wait_trace '"call":"Page"' || fail "no page ($renderer)"
  wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the page did not wait for its click ($renderer)"
  sleep 0.5
  window=$(find_window)
  position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
  wx=${position%,*}
  wy=${position#*,}
  xdotool key F12
  for _ in $(seq 50); do [ -s "$work/present/quillo-001.png" ] && break; sleep 0.1; done
  sleep 0.3  # the frame with F12's note in the menu bar
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "640x480+${wx}+$((wy + menu))" +repage "$work/shown-$renderer.png"
  convert "$work/shot.png" -crop "640x$((480 + menu))+${wx}+${wy}" +repage "$work/whole-$renderer.png"
  indicator "$work/shown-$renderer.png" 0
  indicator "$work/present/quillo-001.png" 0
  indicator "$work/whole-$renderer.png" "$menu"
  differ=$(compare -metric AE "$work/shown-$renderer.png" "$work/present/quillo-001.png" null: 2>&1 || true)
  said=$(grep -m1 'presenting through' "$work/present-$renderer.err" || true)
  [ "$differ" = 0 ] && pass "--renderer $renderer shows the engine's picture exactly ($said)" ||
    fail "--renderer $renderer: $differ pixels differ from the engine's picture ($said)"
  xdotool mousemove --window "$window" 600 $((menu / 2))
  sleep 0.3
  xdotool mousemove --window "$window" 600 $((menu + 300))
  sleep 0.5
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "640x$((480 + menu))+${wx}+${wy}" +repage "$work/redrawn-$renderer.png"
  indicator "$work/redrawn-$renderer.png" "$menu"
  differ=$(compare -metric AE "$work/whole-$renderer.png" "$work/redrawn-$renderer.png" null: 2>&1 || true)
  [ "$differ" = 0 ] && pass "--renderer $renderer: a frame drawn whole matches the one the transition left" ||
    fail "--renderer $renderer: $differ pixels changed when the frame was drawn whole"
  kill -TERM "$pid"
  wait "$pid" || true
  trap - EXIT
done

# A run that opens the window, shows a page and closes leaves nothing
# behind: under LeakSanitizer (the sanitizer build) any leak of ours is
# reported on stderr, the system libraries' being suppressed.
"$quillo" --game "$work/pictures" --scale 1 2>"$work/leaks.err" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
find_window >/dev/null
sleep 1
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
if grep -q "LeakSanitizer" "$work/leaks.err"; then
  fail "leaks after closing: $(grep -m3 -A4 'leak of' "$work/leaks.err" | tr '\n' ' ')"
else
  pass "closing the window leaves no leak of ours"
fi

# Without a Japanese font the window and the headless runner say the same
# line, the headless runner once however many pages it draws.
mkdir -p "$work/nofont"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/nofont/cache</cachedir></fontconfig>\n' "$work" > "$work/nofont/fonts.conf"
printf 'a page\r\n\r\nanother page\r\n\r\n' > "$work/nofont/quill.plt"
window_says=$(FONTCONFIG_FILE="$work/nofont/fonts.conf" "$quillo" --game "$work/nofont" 2>&1 >/dev/null || true)
headless_says=$(FONTCONFIG_FILE="$work/nofont/fonts.conf" "$quillo" --game "$work/nofont" --headless --autoplay --max-ms 5000 2>&1 >/dev/null || true)
if [ -n "$window_says" ] && [ "$headless_says" = "$window_says" ]; then
  pass "without a Japanese font both say, once: $headless_says"
else
  fail "without a Japanese font: the window said \"$window_says\", headless \"$headless_says\""
fi

# Without a display the program says how to play headless.
if out=$(env -u DISPLAY SDL_VIDEODRIVER= "$quillo" --game "$work/game" 2>&1); then
  fail "started without a display"
elif grep -q -- '--headless' <<<"$out"; then
  pass "without a display: \"$out\""
else
  fail "without a display, the message was: $out"
fi

e2e_end
