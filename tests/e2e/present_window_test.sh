#!/usr/bin/env bash
# Presenting never waits for the display server's answer: while the X server
# is stopped (SIGSTOP) and answers nothing, the program goes on with its
# animations and presents their frames (the click-wait indicator's frames
# go on: each looks for its picture, which the trace notes); once the server
# goes on, the frames queued meanwhile have reached it in order and the
# screen shows the sprite and the mouth in one of their cells. With
# QUILLO_PRESENT_WAIT=1 (SDL's own wait after every present) the first
# frame after the stop blocks the program until the server answers. Runs its
# own Xvfb, the one it stops:
#   present_window_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# Three-cell strips: the sprite (3 frames of 16 x 16), the mouth (12 x 12),
# the eyes (12 x 8), each cell a colour of its own; small, so that the frames
# sent while the server reads nothing fit in the connection's buffer.
x256="$(dirname "$quillo")/x256"
for cells in "S 16x16" "M 12x12" "E 12x8"; do
  convert -size "${cells#* }" xc:'#c08040' xc:'#40c080' xc:'#4080c0' +append "$work/${cells% *}.png"
  "$x256" encode "$work/${cells% *}.png" "$work/game/${cells% *}.BMP" >/dev/null
done
# 0.2 s of silence as a wave file: RIFF header, then 8820 zero bytes.
{
  printf 'RIFF\x54\x22\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00'
  printf 'data\x74\x22\x00\x00'
  head -c 8820 /dev/zero
} > "$work/game/knock.wav"
# The three animate while the script goes round a loop at a line every
# 100 ms, playing the knock each time round (the trace notes each).
{
  printf 'LoadBMP( M , 3 , 0 )\r\nLoadBMP( E , 4 , 0 )\r\nLoadAnime( S , 120 , 320 , 3 , 1 )\r\n'
  printf 'StartKutipaku(3,448,180,  0,  0, 35, 11)\r\nStartMepati(4,0,436,148,  0,  0, 35,  7)\r\n'
  printf 'Wait(0100)\r\n:AGAIN___\r\nWaveOnly( knock.wav )\r\nGOTO AGAIN___\r\n'
} > "$work/game/quill.plt"

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; kill "$xvfb"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

SDL_AUDIODRIVER=dummy "$quillo" --game "$work/game" --scale 1 --trace "$trace" ../ 2>"$work/stderr.txt" &
pid=$!
trap 'kill -CONT $xvfb 2>/dev/null || true; kill -KILL $pid 2>/dev/null || true; kill -TERM $xvfb 2>/dev/null || true' EXIT
e2e_window

frames='"call":"Wave","file":"knock.wav"'
expect_count "$frames" 3 "the script goes round its loop"

kill -STOP "$xvfb"
before=$(grep -c -- "$frames" "$trace" || true)
if wait_count "$frames" $((before + 3)); then
  pass "while the display server answers nothing the frames go on"
else
  fail "the program stopped with the display server ($(grep -c -- "$frames" "$trace" || true) frames, $before at the stop)"
fi
kill -CONT "$xvfb"

# The colour of a 10 x 10 square at the picture's (x, y): cell 1, 2, 3 or other.
cell() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "10x10+$((gx + $1))+$((gy + $2))" -format '%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255]' info: |
    awk 'function near(r, g, b) { return ($1 - r) ^ 2 + ($2 - g) ^ 2 + ($3 - b) ^ 2 < 300 }
         { if (near(192, 128, 64)) print 1; else if (near(64, 192, 128)) print 2; else if (near(64, 128, 192)) print 3; else print "other" }'
}
sprite=$(cell 123 323)
mouth=$(cell 449 181)
[ "$sprite" != other ] && pass "after the server goes on the sprite shows its cell $sprite" || fail "the sprite's place shows no cell"
[ "$mouth" != other ] && pass "and the mouth its cell $mouth" || fail "the mouth's place shows no cell"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] && pass "the program closes on SIGTERM" || fail "the program ended with status $status"
e2e_end
