#!/usr/bin/env bash
# The window's own parts seen in play, under Xvfb: the settings panel's
# window-size drop-down opens and takes a choice; the sliders' values stand
# beside their handles, never under them; F12 says in the window itself that
# the screenshot was saved (in the menu bar, for as long as the title says
# it), and takes no name at which anything stands (a named pipe, a link that
# leads nowhere). Checked through the trace, the files and screenshots (left
# in the work folder). Run by CTest inside xvfb-run:
#   window_faults_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

shot() {  # the window, menu bar and picture, into FILE
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "640x$((480 + menu))+${gx}+$((gy - menu))" +repage "$1"
}
differ() {  # FILE FILE GEOMETRY: pixels that differ in a rectangle
  convert "$1" -crop "$3" +repage "$work/a.png"
  convert "$2" -crop "$3" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
dark() {  # FILE GEOMETRY: pixels darker than a quarter of white (text) in a rectangle
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 25% -negate -format '%[fx:mean*w*h]' info:
}

# A page that waits for its click, and what stands at the first two
# screenshot names: a named pipe and a link to nothing.
printf 'SetMode( PLAY )\r\nMesWindowCreate( w )\r\nMesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )\r\n' > "$work/game/quill.plt"
printf '\x82\xa0\x82\xa2\x82\xa4\r\n\r\nWaitClick\r\nWaitClick\r\n' >> "$work/game/quill.plt"
mkfifo "$work/game/quillo-001.png"
ln -s "$work/nowhere.png" "$work/game/quillo-002.png"

"$quillo" --game "$work/game" --scale 1 --music-volume 50 --trace "$trace" 2>"$work/stderr.txt" &
pid=$!
trap 'kill -KILL $pid 2>/dev/null || true' EXIT
e2e_window
wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the page did not wait"
sleep 0.3

# F12: the first name nothing stands at, and a note in the menu bar.
shot "$work/before.png"
xdotool key F12
for _ in $(seq 50); do [ -s "$work/game/quillo-003.png" ] && break; sleep 0.1; done
[ "$(identify -format '%wx%h' "$work/game/quillo-003.png" 2>/dev/null)" = 640x480 ] &&
  pass "F12 saved quillo-003.png" || fail "no quillo-003.png after F12"
[ -p "$work/game/quillo-001.png" ] && pass "the named pipe at quillo-001.png is left alone" ||
  fail "quillo-001.png is no longer the named pipe"
bar="320x$((menu))+320+0"  # the menu bar's right half
seen=0
for _ in $(seq 20); do
  shot "$work/note.png"
  n=$(differ "$work/before.png" "$work/note.png" "$bar")
  [ "${n%% *}" -gt 200 ] 2>/dev/null && { seen=1; break; }
  sleep 0.1
done
[ "$seen" = 1 ] && pass "the window says so in its menu bar ($n pixels)" || fail "no note in the window after F12"
title=$(xdotool getwindowname "$window")
[[ $title == *"screenshot quillo-003.png saved"* ]] && pass "and the title too" || fail "the title is \"$title\""
gone=0
for _ in $(seq 80); do
  shot "$work/after.png"
  n=$(differ "$work/before.png" "$work/after.png" "$bar")
  [ "${n%% *}" = 0 ] && { gone=1; break; }
  sleep 0.1
done
[ "$gone" = 1 ] && pass "the note goes when the title's does" || fail "the note stays ($n pixels)"
# Once more: the next free name, past the link.
xdotool key F12
for _ in $(seq 50); do [ -s "$work/game/quillo-004.png" ] && break; sleep 0.1; done
[ -s "$work/game/quillo-004.png" ] && pass "F12 again saved quillo-004.png" || fail "no quillo-004.png after F12 again"
[ -L "$work/game/quillo-002.png" ] && [ ! -e "$work/nowhere.png" ] && pass "the dangling link quillo-002.png is left alone" ||
  fail "quillo-002.png is no longer the dangling link"
differ "$work/before.png" "$work/note.png" "640x480+0+$menu" > "$work/picture-differ.txt"
[ "$(cut -d' ' -f1 "$work/picture-differ.txt")" -lt 2000 ] 2>/dev/null &&
  pass "the picture itself is left as it was" || fail "the note covers the picture"

# F1: the settings panel, centred in the window. Its rows stand where the
# dialog's layout puts them in the pinned font (16 pixels): from the window's
# top, the music slider at 142-162 and the window-size drop-down at 224-245,
# both 150 to 370 pixels into the panel. The music volume is 50 %, so the
# slider's handle stands in its middle, where a value drawn inside it would be.
xdotool key F1
sleep 0.8
shot "$work/panel.png"
# The panel's left edge: the first pixel of its title bar over the black picture.
panel_left=$(convert "$work/panel.png" -crop "640x1+0+$((menu + 100))" +repage -depth 8 txt:- |
  awk -F'[,:]' 'NR > 1 && $0 !~ /#000000/ { print $1; exit }' || true)
[ -n "$panel_left" ] || { fail "no settings panel"; panel_left=100; }
inside=$(dark "$work/panel.png" "210x12+$((panel_left + 155))+146")
[ "${inside%.*}" = 0 ] && pass "no number under the music slider's handle" ||
  fail "$inside dark pixels inside the music slider: its value is under the handle"
beside="40x20+$((panel_left + 374))+142"
ink=$(dark "$work/panel.png" "$beside")
ground=$(convert "$work/panel.png" -crop "$beside" +repage -colorspace Gray -threshold 80% -format '%[fx:mean*w*h]' info:)
[ "${ink%.*}" -gt 10 ] && [ "${ground%.*}" -gt 200 ] && pass "its value stands beside it, on the panel ($ink pixels)" ||
  fail "no value beside the slider on the panel ($ink dark, $ground light pixels)"

# The window-size drop-down: a click opens it, a second on its first entry
# (画面に合わせる) takes it.
xdotool mousemove --window "$window" $((panel_left + 250)) 234 click 1
sleep 0.5
shot "$work/combo.png"
n=$(differ "$work/panel.png" "$work/combo.png" "200x60+$((panel_left + 160))+250")
[ "${n%% *}" -gt 500 ] 2>/dev/null && pass "the window-size drop-down opens ($n pixels)" ||
  fail "the drop-down did not open ($n pixels)"
xdotool mousemove --window "$window" $((panel_left + 200)) 258 click 1
sleep 0.3
xdotool key Escape
expect_trace '"call":"SettingsPanel"' "the panel closes"
grep -q '"window_scale": 0' "$work/game/quillo-settings.json" 2>/dev/null &&
  grep -q '"fullscreen": false' "$work/game/quillo-settings.json" &&
  pass "its entry 画面に合わせる was taken" ||
  fail "the drop-down's entry was not taken: $(tr -d '\n' < "$work/game/quillo-settings.json" 2>/dev/null)"

kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
e2e_end
