#!/usr/bin/env bash
# Self-voicing in the real window under Xvfb, through a real speech service:
# speech-dispatcher started on a socket, configuration and log folder of the
# test's own, speaking with espeak-ng into libao's null output (no sound card
# needed). The service's log shows what it was given: the demo's first page
# in Japanese, then a title button the pointer reaches. Then a run whose
# service cannot be reached: one line on stderr, and the game goes on.
# Exits 77 (skipped) when speech-dispatcher cannot start here. Run by CTest
# inside xvfb-run:
#   voicing_window_test.sh QUILLO GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
game="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/save" "$work/speechd/conf/modules" "$work/speechd/log" "$work/speechd/home"

# The service: its own configuration, espeak-ng through libao into libao's
# null driver, every message it is given in its log (level 5).
sd="$work/speechd"
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$sd/conf/modules/" 2>/dev/null || touch "$sd/conf/modules/espeak-ng.conf"
cat >"$sd/conf/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
echo "default_driver=null" >"$sd/home/.libao"
HOME="$sd/home" XDG_CONFIG_HOME="$sd/home/.config" speech-dispatcher -s -t 0 -l 5 -C "$sd/conf" -S "$sd/sock" \
  -L "$sd/log" -P "$sd/pid" >"$sd/stdout.txt" 2>&1 &
sd_pid=$!
pid=""
trap 'kill -TERM $pid $sd_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -S "$sd/sock" ] && break
  kill -0 $sd_pid 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$sd/sock" ]; then
  echo "skipped: speech-dispatcher did not start here"
  exit 77
fi
log="$sd/log/speech-dispatcher.log"
# Waits up to 15 s for the service's log to show a line with `text`.
heard() {
  for _ in $(seq 150); do
    grep -q -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

prefix="$(realpath --relative-to="$game" "$work/save")/"
echo '{"self_voicing": true}' >"$work/save/quillo-settings.json"
SPEECHD_ADDRESS="unix_socket:$sd/sock" "$quillo" --game "$game" --scale 1 --trace "$trace" "$prefix" \
  2>"$work/stderr.txt" &
pid=$!
e2e_window

# The demo's first page, in the window's trace and at the service in Japanese.
expect_trace '"call":"Speak","text":"クリックで始まります"' "the first page is said"
if heard "DATA:|クリックで始まります"; then pass "the service was given the first page"; else fail "the service's log has no first page"; fi
if grep -q "SET SELF LANGUAGE ja" "$log"; then pass "as Japanese"; else fail "the language was not set to Japanese"; fi
# The click takes the page away: its speech stops; on the title the pointer
# reaches the first button.
sleep 0.3
xdotool mousemove $((gx + 320)) $((gy + 240)) click 1
expect_trace '"call":"SpeakStop"' "the page's speech stops when it goes"
expect_trace '"call":"Open","path":"mmenu4.bmp"' "the title opens"
sleep 0.5
xdotool mousemove $((gx + 300)) $((gy + 120))
sleep 0.2
xdotool mousemove $((gx + 310)) $((gy + 125))
expect_trace '"call":"Speak","text":"はじめから"' "the title's first button is said as the pointer reaches it"
if heard "DATA:|はじめから"; then pass "the service was given it"; else fail "the service's log has no title button"; fi
# The window's own menu bar says the item the pointer reaches.
xdotool mousemove $((gx + 20)) $((gy - menu / 2))
sleep 0.2
xdotool mousemove $((gx + 22)) $((gy - menu / 2))
expect_trace '"call":"Speak","text":"セーブ"' "the menu bar's item is said as the pointer reaches it"
if heard "DATA:|セーブ"; then pass "the service was given it"; else fail "the service's log has no menu item"; fi
# The menu bar's "終了", found by what is said as the pointer moves along
# the bar: its question is said with its buttons, and No leaves the game on.
exit_x=""
for x in $(seq 200 8 520); do
  xdotool mousemove $((gx + x)) $((gy - menu / 2))
  sleep 0.05
  if grep -q '"call":"Speak","text":"終了"' "$trace"; then exit_x=$x; break; fi
done
if [ -n "$exit_x" ]; then
  pass "the menu bar's 終了 is said as the pointer reaches it"
  xdotool click 1
  expect_trace '"call":"Speak","text":"ゲームを終了します。よろしいですか？\\nはい\\nいいえ"' "the message box is said with its buttons"
  if heard "いいえ"; then pass "the service was given it"; else fail "the service's log has no message box"; fi
  sleep 0.3
  xdotool key n
  expect_trace '"call":"MessageBox".*"answer":"no"' "No leaves the game on"
else
  fail "no menu bar item 終了 was said along the bar"
fi
# The save and load screen says the slot chosen as it opens.
xdotool mousemove $((gx + 320)) $((gy + 470))
xdotool key F2
expect_trace '"call":"Speak","text":"No.1' "the save and load screen's slot is said"
if heard "DATA:|No.1"; then pass "the service was given it"; else fail "the service's log has no slot"; fi
xdotool key Escape
expect_trace '"call":"SlotScreen"' "the save and load screen closes"
if grep -q "self-voicing is off" "$work/stderr.txt"; then fail "stderr says the service is missing"; else pass "no line about a missing service"; fi
kill -TERM $pid 2>/dev/null || true
wait $pid 2>/dev/null || true

# A service that cannot be reached (nor started on that socket): one line, and the game goes on.
rm -f "$trace"
SPEECHD_ADDRESS="unix_socket:$work/no-such-folder/sock" "$quillo" --game "$game" --scale 1 --trace "$trace" "$prefix" \
  2>"$work/stderr2.txt" &
pid=$!
e2e_window
expect_trace '"call":"Speak","text":"クリックで始まります"' "without the service the page is still noted"
sleep 0.3
xdotool mousemove $((gx + 320)) $((gy + 240)) click 1
expect_trace '"call":"Open","path":"mmenu4.bmp"' "the game goes on to the title"
xdotool mousemove $((gx + 300)) $((gy + 120))
sleep 0.2
xdotool mousemove $((gx + 310)) $((gy + 125))
expect_trace '"call":"Speak","text":"はじめから"' "and on speaking"
line="quillo: self-voicing is off: the speech service could not be reached (is the package speech-dispatcher installed?); the game goes on silent"
n=$(grep -cF -- "$line" "$work/stderr2.txt" || true)
if [ "$n" = 1 ]; then pass "stderr says so once"; else fail "stderr has the line $n times: $(cat "$work/stderr2.txt")"; fi
kill -TERM $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
kill -TERM $sd_pid 2>/dev/null || true
wait $sd_pid 2>/dev/null || true
e2e_end
