#!/usr/bin/env bash
# Two copies at once: one copy plays a game folder, headless or in the
# window; a second copy on the same folder says so in one line and leaves
# (headless with exit code 2; a window brings the first to the front), and a
# copy on another game folder starts normally. Run by CTest inside xvfb-run:
#   two_copies_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/other"
script='SetMode( PLAY )\r\na page\r\n\r\nWaitClick\r\nLoopTilClick\r\nIncFlag2( 0 )\r\n}\r\n'
printf "$script" >"$work/game/quill.plt"
printf "$script" >"$work/other/quill.plt"
pids=()
trap 'for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done' EXIT

# True while some copy holds a lock in the runtime folder.
lock_held() {
  local f
  for f in "$work/runtime/quillo/"*.lock; do
    [ -e "$f" ] || continue
    flock -n "$f" true || return 0
  done
  return 1
}
wait_lock() {
  for _ in $(seq 100); do
    lock_held && return 0
    sleep 0.1
  done
  return 1
}

# A headless copy that holds the lock while it waits to write its trace into
# a named pipe: it stays until the pipe is read.
mkfifo "$work/hold"
"$quillo" --headless --game "$work/game" --max-ms 3000 --trace "$work/hold" >"$work/first.out" 2>&1 &
first=$!
pids+=("$first")
wait_lock || fail "the first headless copy took no lock"

# headless + headless, same folder.
status=0
"$quillo" --headless --game "$work/game" --max-ms 3000 >"$work/second.out" 2>"$work/second.err" || status=$?
said=$(cat "$work/second.err")
[ "$status" = 2 ] && pass "a second headless copy exits 2" || fail "a second headless copy exited $status"
if [ "$(wc -l <"$work/second.err")" = 1 ] && grep -q "^quillo: another copy is playing the game in .*game already$" "$work/second.err"; then
  pass "it says so in one line: $said"
else
  fail "it said: $said"
fi
[ ! -e "$work/game/config.qlx" ] && pass "the second copy wrote nothing" || fail "config.qlx was written"

# headless on another folder, whatever else runs.
status=0
"$quillo" --headless --game "$work/other" --max-ms 3000 >"$work/other.out" 2>&1 || status=$?
[ "$status" = 0 ] && grep -q "1 text pages" "$work/other.out" && pass "a headless copy on another folder plays" ||
  fail "a headless copy on another folder exited $status: $(cat "$work/other.out")"

# A window on the same folder as the headless copy: one line, no window.
status=0
"$quillo" --game "$work/game" >"$work/w1.out" 2>"$work/w1.err" || status=$?
if [ "$status" = 0 ] && [ "$(wc -l <"$work/w1.err")" = 1 ] &&
  grep -q "^quillo: another copy is playing the game in .*game already (without a window to bring to the front)$" "$work/w1.err"; then
  pass "a window on the headless copy's folder says so: $(cat "$work/w1.err")"
else
  fail "a window on the headless copy's folder exited $status and said: $(cat "$work/w1.err")"
fi
[ -z "$(xdotool search --onlyvisible --class quillo 2>/dev/null || true)" ] && pass "and shows no window" ||
  fail "a window was shown"

# The first copy goes on once its pipe is read, and ends as it should.
cat "$work/hold" >"$work/first.jsonl"
status=0
wait "$first" || status=$?
[ "$status" = 0 ] && grep -q '"call":"Page"' "$work/first.jsonl" && pass "the first headless copy played on to its end" ||
  fail "the first headless copy exited $status"

# A window plays the folder now.
"$quillo" --game "$work/game" --trace "$trace" &
window_pid=$!
pids+=("$window_pid")
wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true' || fail "the window did not reach its click wait"
e2e_window
before=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')

# window + headless, same folder.
status=0
"$quillo" --headless --game "$work/game" --max-ms 3000 >/dev/null 2>"$work/h2.err" || status=$?
[ "$status" = 2 ] && grep -q "another copy is playing the game in" "$work/h2.err" &&
  pass "a headless copy on the window's folder exits 2: $(cat "$work/h2.err")" ||
  fail "a headless copy on the window's folder exited $status: $(cat "$work/h2.err")"

# window + autoplay without a folder prefix: it plays in a scratch folder of
# its own, so it can lose nobody's progress and runs beside the window.
status=0
"$quillo" --headless --game "$work/game" --autoplay --max-ms 3000 >"$work/auto.out" 2>"$work/auto.err" || status=$?
[ "$status" = 0 ] && grep -q "1 text pages" "$work/auto.out" && pass "an autoplay in its scratch folder plays beside the window" ||
  fail "an autoplay beside the window exited $status: $(cat "$work/auto.err")"

# window + window, same folder: the first comes to the front, nothing else changes.
status=0
"$quillo" --game "$work/game" --scale 1 >/dev/null 2>"$work/w2.err" || status=$?
if [ "$status" = 0 ] && [ "$(wc -l <"$work/w2.err")" = 1 ] &&
  grep -q "^quillo: another copy is playing the game in .*game already: it was brought to the front$" "$work/w2.err"; then
  pass "a second window says so: $(cat "$work/w2.err")"
else
  fail "a second window exited $status and said: $(cat "$work/w2.err")"
fi
expect_trace '"call":"Raise"' "the first window was asked to come to the front"
sleep 0.5
after=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$before" = "$after" ] && pass "the first window keeps its size ($after)" || fail "the first window went from $before to $after"
windows=$(xdotool search --onlyvisible --class quillo 2>/dev/null | wc -l)
[ "$windows" = 1 ] && pass "no second window" || fail "$windows shown windows"

# A window on another folder starts normally beside it.
"$quillo" --game "$work/other" --trace "$work/other.jsonl" &
other_pid=$!
pids+=("$other_pid")
started=no
for _ in $(seq 100); do
  if grep -q '"call":"EnableMenuItem","id":40001,"enabled":true' "$work/other.jsonl" 2>/dev/null; then started=yes; break; fi
  sleep 0.1
done
[ "$started" = yes ] && pass "a window on another folder plays beside the first" || fail "a window on another folder did not start"
for _ in $(seq 50); do
  windows=$(xdotool search --onlyvisible --class quillo 2>/dev/null | wc -l)
  [ "$windows" = 2 ] && break
  sleep 0.1
done
[ "$windows" = 2 ] && pass "two windows are shown" || fail "$windows shown windows"

# Both close as on a close request.
for p in "$other_pid" "$window_pid"; do
  kill -TERM "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
done
pids=()
e2e_end
