#!/usr/bin/env bash
# A talking mouth in the real window under Xvfb: while a page talks, the
# mouth's cell changes on the screen; when the page's talk time is over, the
# resting cell stays. Checked through screenshots and the trace. Run by
# CTest inside xvfb-run:
#   anim_window_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# The mouth's strip: three 30 x 30 cells, red (resting), green, blue.
x256="$(dirname "$quillo")/x256"
convert -size 30x30 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' +append "$work/strip.png"
"$x256" encode "$work/strip.png" "$work/game/M.BMP" >/dev/null

# The mouth at (300, 200) moves from StartKutipaku on; the page of four
# lines of twenty characters talks for 4 x 42 x 20 = 3360 ms.
line=$(printf '\\x82\\xa0%.0s' $(seq 20))
{
  printf 'DrawSw( 0 )\r\nLoadBMP( M , 3 , 0 )\r\nMesWindowCreate( w )\r\n'
  printf 'MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n'
  printf 'StartKutipaku(3,300,200,  0,  0, 89, 29)\r\n'
  for _ in 1 2 3 4; do printf "$line\r\n"; done
  printf '\r\nWaitClick\r\nWaitClick\r\n'
} > "$work/game/quill.plt"

"$quillo" --game "$work/game" --scale 1 --trace "$trace" ../ &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

window=$(find_window)
[ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
wait_trace '"call":"SetTimer","id":8,"ms":3360' && pass "the page started a talk time of 3360 ms" || fail "no talk time"

geometry=$(xdotool getwindowgeometry "$window")
position=$(awk '/Position/ {print $2}' <<<"$geometry")
size=$(awk '/Geometry/ {print $2}' <<<"$geometry")
menu=$((${size#*x} - 480))
mx=$((${position%,*} + 310))
my=$((${position#*,} + menu + 210))

# The colour of the middle of the mouth on the screen: red, green, blue or other.
mouth() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "10x10+${mx}+${my}" -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info: |
    awk '{ if ($1 > 0.8 && $2 < 0.2 && $3 < 0.2) print "red"; else if ($2 > 0.8 && $1 < 0.2 && $3 < 0.2) print "green";
           else if ($3 > 0.8 && $1 < 0.2 && $2 < 0.2) print "blue"; else print "other" }'
}

# The mouth's first cell is drawn at its timer's first tick, which may come
# after the page: wait for it before sampling.
for _ in $(seq 30); do
  [ "$(mouth)" != other ] && break
  sleep 0.05
done
seen=""
for _ in $(seq 15); do
  c=$(mouth)
  case " $seen " in *" $c "*) ;; *) seen="$seen $c" ;; esac
  sleep 0.07
done
talking=$(wc -w <<<"$seen")
if [ "$talking" -ge 2 ] && ! grep -q other <<<"$seen"; then
  pass "while the page talks the mouth shows several cells:$seen"
else
  fail "the mouth did not change while the page talked (seen:$seen)"
fi

wait_trace '"call":"KillTimer","id":7' && pass "the talk time ended the mouth" || fail "the mouth never stopped"
sleep 0.3
rest1=$(mouth)
sleep 0.4
rest2=$(mouth)
[ "$rest1" = red ] && [ "$rest2" = red ] && pass "the resting cell stays afterwards" || fail "after the talk time: $rest1, $rest2"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
