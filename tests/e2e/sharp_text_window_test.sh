#!/usr/bin/env bash
# The demo's first page in a window three times the picture's size under
# Xvfb: the text drawn from the font at the window's size (soft edges,
# each cell at its place times three) while the picture keeps its blocks;
# the history over it; the screenshots at the picture's and at the window's
# size; and with --text pixel the old look, every 3x3 block one colour;
# through the software renderer and through OpenGL.
# Run by CTest inside xvfb-run:
#   sharp_text_window_test.sh QUILLO GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
game="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# Pictures of the window: the picture's 1920x1440 at gx, gy.
shot() { import -window root "$work/screen.png" && convert "$work/screen.png" -crop "1920x1440+$gx+$gy" +repage "$1"; }
# A rectangle (x, y, w, h in window pixels of the picture) of a picture.
crop() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }
# How many pixels of a picture differ from the picture sampled down three
# times and up again: 0 when every 3x3 block is one colour.
unblocky() {
  local w h
  read -r w h < <(identify -format '%w %h' "$1")
  convert "$1" -sample "$((w / 3))x$((h / 3))" -sample "${w}x$h" "$work/blocks.png"
  compare -metric AE "$1" "$work/blocks.png" null: 2>&1 || true
}
colours() { convert "$1" -format '%k' info:; }
# The bounding box of a picture's white pixels as W H X Y (none: nothing).
ink() {
  local box
  box=$(convert "$1" -fill black +opaque white -fill white -opaque white -trim -format '%w %h %X %Y' info: | tr -d +)
  [ "$(convert "$1" -fill black +opaque white -format '%[fx:maxima]' info:)" = 0 ] && box="none"
  echo "$box"
}

# The picture's text lines stand at x 120, y 360 to 420 (16-pixel cells);
# the picture above the message window is drawn from y 0 to 330.
start() {
  local dir="$1"
  shift
  mkdir -p "$work/$dir"
  local prefix
  prefix="$(realpath --relative-to="$game" "$work/$dir")/"
  trace="$work/$dir/trace.jsonl"
  "$quillo" --game "$game" --scale 3 --warp trap.plt --trace "$trace" "$@" "$prefix" 2>"$work/$dir/stderr.txt" &
  pid=$!
  trap 'kill -TERM $pid 2>/dev/null || true' EXIT
  window=$(find_window)
  [ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$window")"
  gx=$X
  gy=$((Y + HEIGHT - 1440))
  expect_count '"call":"Page","lines":\["クイロの見本ゲームへようこそ。"' 1 "$dir: the first page"
  wait_count '"call":"SetTimer","id":2,"ms":150' 1 || fail "$dir: the first page does not wait"
  sleep 1
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  trap - EXIT
}

# ---- --text pixel: today's look
start pixel --text pixel
shot "$work/pixel.png"
n=$(unblocky "$work/pixel.png")
[ "$n" = 0 ] && pass "pixel text: every 3x3 block of the picture is one colour" || fail "pixel text: $n pixels off the blocks"
grep -q '"sharp_text": false' "$work/pixel/quillo-settings.json" && pass "--text pixel is kept" || fail "--text pixel not kept"
stop

# ---- sharp text, the default
start sharp
shot "$work/sharp.png"
crop "$work/sharp.png" 0 0 1920 990 "$work/sharp-picture.png"
n=$(unblocky "$work/sharp-picture.png")
[ "$n" = 0 ] && pass "the picture above the window keeps its blocks" || fail "the picture is smoothed ($n pixels)"
crop "$work/sharp.png" 360 1080 1440 180 "$work/sharp-text.png"
crop "$work/pixel.png" 360 1080 1440 180 "$work/pixel-text.png"
n=$(unblocky "$work/sharp-text.png")
[ "$n" != 0 ] && pass "the text is drawn at the window's resolution ($n pixels off the blocks)" ||
  fail "the text is blocks of 3x3"
s=$(colours "$work/sharp-text.png")
p=$(colours "$work/pixel-text.png")
[ "$s" -gt "$p" ] && pass "the glyphs' edges have colours between ($s colours, $p in pixel text)" ||
  fail "no colours between ($s colours, $p in pixel text)"
# Each cell of the first line (x 120 + 16 i, y 360, 16 high) times three:
# ink where the pixel text has ink, its middle within a source pixel of the
# old glyph's.
cells_ok=1
for i in $(seq 0 14); do
  x=$((360 + 48 * i))
  crop "$work/sharp.png" "$x" 1080 48 48 "$work/cell-sharp.png"
  crop "$work/pixel.png" "$x" 1080 48 48 "$work/cell-pixel.png"
  read -r sw sh sx sy < <(ink "$work/cell-sharp.png") || true
  read -r pw ph px py < <(ink "$work/cell-pixel.png") || true
  if [ "$sw" = none ] || [ "$pw" = none ]; then
    [ "$sw" = "$pw" ] || { cells_ok=0; echo "cell $i: ink ($sw) against ($pw)"; }
    continue
  fi
  dx=$((2 * sx + sw - 2 * px - pw))
  dy=$((2 * sy + sh - 2 * py - ph))
  if [ "${dx#-}" -gt 6 ] || [ "${dy#-}" -gt 6 ]; then
    cells_ok=0
    echo "cell $i: sharp ink ${sw}x$sh+$sx+$sy, pixel ink ${pw}x$ph+$px+$py"
  fi
done
[ "$cells_ok" = 1 ] && pass "the first line's cells stand at their places times three" || fail "cells off their places"

# The screenshots: F12 the picture as ever, Shift+F12 the window's size as shown.
xdotool key F12
xdotool key shift+F12
for _ in $(seq 50); do [ -f "$work/sharp/quillo-002.png" ] && break; sleep 0.1; done
[ "$(identify -format '%wx%h' "$work/sharp/quillo-001.png")" = 640x480 ] && pass "F12: the picture at its size" ||
  fail "F12 is not 640x480"
convert "$work/pixel.png" -sample 640x480 "$work/pixel-1x.png"
crop "$work/pixel-1x.png" 0 0 640 420 "$work/a.png"
crop "$work/sharp/quillo-001.png" 0 0 640 420 "$work/b.png"
n=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
[ "$n" = 0 ] && pass "F12 with sharp text: the picture's own pixels, text and all" || fail "F12 differs ($n pixels)"
[ "$(identify -format '%wx%h' "$work/sharp/quillo-002.png")" = 1920x1440 ] && pass "Shift+F12: the window's size" ||
  fail "Shift+F12 is not 1920x1440"
crop "$work/sharp/quillo-002.png" 0 0 1920 1260 "$work/a.png"
crop "$work/sharp.png" 0 0 1920 1260 "$work/b.png"
n=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
[ "$n" = 0 ] && pass "Shift+F12 holds what the window shows" || fail "Shift+F12 differs from the window ($n pixels)"

# The history over the dimmed page: none of the page's sharp text shows through.
sleep 3.5 # the screenshot's note is gone
xdotool mousemove $((gx + 960)) $((gy + 720))
xdotool click 4
expect_trace '"call":"History","open":true' "the wheel opens the history"
sleep 0.5
shot "$work/history.png"
n=$(unblocky "$work/history.png")
[ "$n" = 0 ] && pass "the history over the page: no sharp text shows through" || fail "$n pixels off the blocks"
xdotool key Escape
expect_trace '"call":"History","open":false' "Esc closes it"
sleep 0.5
shot "$work/after.png"
crop "$work/after.png" 360 1080 1440 180 "$work/after-text.png"
n=$(compare -metric AE "$work/after-text.png" "$work/sharp-text.png" null: 2>&1 || true)
[ "$n" = 0 ] && pass "the page's sharp text comes back" || fail "the text differs after the history ($n pixels)"
stop

# ---- the same through the OpenGL renderer (Mesa's, on the CPU here)
start gpu --renderer gpu
shot "$work/gpu.png"
crop "$work/gpu.png" 360 1080 1440 180 "$work/gpu-text.png"
n=$(unblocky "$work/gpu-text.png")
[ "$n" != 0 ] && pass "OpenGL: the text is drawn at the window's resolution" || fail "OpenGL: the text is blocks of 3x3"
crop "$work/gpu.png" 0 0 1920 990 "$work/gpu-picture.png"
n=$(unblocky "$work/gpu-picture.png")
[ "$n" = 0 ] && pass "OpenGL: the picture keeps its blocks" || fail "OpenGL: the picture is smoothed ($n pixels)"
xdotool key shift+F12
for _ in $(seq 50); do [ -f "$work/gpu/quillo-001.png" ] && break; sleep 0.1; done
crop "$work/gpu/quillo-001.png" 0 0 1920 1260 "$work/a.png"
crop "$work/gpu.png" 0 0 1920 1260 "$work/b.png"
n=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
[ "$n" = 0 ] && pass "OpenGL: Shift+F12 holds what the window shows" || fail "OpenGL: Shift+F12 differs ($n pixels)"
stop
e2e_end
