#!/usr/bin/env bash
# Writes onto a full disk (a small tmpfs): a save, the configuration file
# written at shut-down and a screenshot (the input script's, and F12 in the
# real window). The old save and configuration stay whole, no part of a
# file is left, the player is told in one message each, and the game goes
# on. Skipped (exit 77) where mounting is not allowed. Run by CTest inside
# xvfb-run:
#   full_disk_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
disk="$work/disk"
if mountpoint -q "$disk" 2>/dev/null; then umount "$disk"; fi
rm -rf "$work"
mkdir -p "$work/game" "$disk"
if ! mount -t tmpfs -o size=64k,nr_inodes=64 tmpfs "$disk" 2>/dev/null; then
  echo "skipped: mounting a small tmpfs is not allowed here (it needs root and CAP_SYS_ADMIN)"
  exit 77
fi
trap 'umount "$disk" 2>/dev/null || true' EXIT
source "$(dirname "$0")/lib.sh"
failures=0
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

printf 'SetMode( PLAY )\r\nIncFlag2( 0 )\r\nWaitClick\r\nLoopTilClick\r\n}\r\n' > "$work/game/quill.plt"
# The game folder's prefix (where the saves and config.qlx go) is the disk.
prefix="$(realpath --relative-to="$work/game" "$disk")/"
run() {
  (cd "$work/game" && "$quillo" --headless --input "$work/$1.txt" --trace "$work/$1.jsonl" "$prefix" >"$work/$1.out" 2>"$work/$1.err") || true
}

# A first save while there is room, with the message wait on.
printf 'until-idle\nanswer yes\ncommand 40001\ncommand 40013\nquit\n' > "$work/first.txt"
run first
[ "$(stat -c %s "$disk/savedata.000" 2>/dev/null)" = 6042 ] || fail "the first save was not written"
[ "$(stat -c %s "$disk/config.qlx" 2>/dev/null)" = 818 ] || fail "the first configuration was not written"
cp "$disk/savedata.000" "$work/old.000"
cp "$disk/config.qlx" "$work/old.qlx"
# Fill the disk up.
dd if=/dev/zero of="$disk/filler" bs=1k count=1024 2>/dev/null || true
free=$(df --output=avail -B1 "$disk" | tail -n 1 | tr -d ' ')
[ "$free" -lt 818 ] || fail "the disk still has $free bytes free"

# The second run, one page further and with the message wait off: a
# screenshot, a save and the configuration file, none of which fits.
sed -i 's/IncFlag2( 0 )/IncFlag2( 0 )\r\nIncFlag2( 0 )/' "$work/game/quill.plt"
printf 'until-idle\nscreenshot %s\nanswer yes\ncommand 40001\ncommand 40014\nquit\n' "$disk/shot.png" > "$work/second.txt"
run second
trace="$work/second.jsonl"

cmp -s "$disk/savedata.000" "$work/old.000" && pass "the full disk kept the old save whole" || fail "the old save changed"
grep -q '"text":"ﾌｧｲﾙ｢'"$prefix"'savedata.000｣に書き込めません"' "$trace" &&
  pass "the player is told the slot could not be written" || fail "no message that the save failed"
grep -q '"call":"Write","path":"'"$prefix"'savedata.000".*"ok":false,"failed":"write"' "$trace" &&
  pass "the trace names the failed save" || fail "no failed save in the trace"

cmp -s "$disk/config.qlx" "$work/old.qlx" && pass "the full disk kept the old config.qlx whole" || fail "config.qlx changed"
grep -q '"text":"ﾌｧｲﾙ｢'"$prefix"'config.qlx｣が作成できません。"' "$trace" &&
  pass "the player is told config.qlx could not be written" || fail "no message that config.qlx failed"

[ ! -e "$disk/shot.png" ] && pass "no part of the screenshot is left" ||
  fail "a screenshot of $(stat -c %s "$disk/shot.png") bytes is left"
line="quillo: input line 2: cannot write the screenshot $disk/shot.png"
[ "$(cat "$work/second.err")" = "$line" ] && pass "the screenshot's failure is one line: $line" ||
  fail "the run printed: $(cat "$work/second.err")"
# The game went on after the screenshot: it saved (or tried to), then
# quit when told.
grep -q '"Screenshot".*"ok":false' "$trace" && grep -A 1000 '"Screenshot"' "$trace" | grep -q '"call":"Write"' &&
  pass "the game went on after the screenshot" || fail "nothing happened after the screenshot"
grep -q 'the input script quit' "$work/second.out" && pass "the run ended when the input said" ||
  fail "the run ended: $(head -n 1 "$work/second.out")"

# F12 in the real window, its folder the full disk: the title says the
# screenshot could not be saved, and the game takes the next click.
trace="$work/window.jsonl"
(cd "$work/game" && exec "$quillo" --game "$work/game" --scale 1 --trace "$trace" "$prefix") >"$work/window.out" 2>&1 &
pid=$!
window=$(find_window)
if [ -z "$window" ] || ! wait_trace '"call":"EnableMenuItem","id":40001,"enabled":true'; then
  fail "the window did not reach its click wait"
else
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key F12
  title=""
  for _ in $(seq 50); do
    # _NET_WM_NAME, the UTF-8 title window managers show (the program
    # takes a UTF-8 character set, so the note reaches it).
    title=$(xprop -id "$window" _NET_WM_NAME 2>/dev/null || true)
    [[ $title == *"screenshot could not be saved"* ]] && break
    sleep 0.1
  done
  [[ $title == *"screenshot could not be saved"* ]] && pass "F12 on the full disk: the title says the screenshot could not be saved" ||
    fail "F12 on the full disk: the title is \"$title\""
  xdotool mousemove --window "$window" 100 100 click 1
  expect_trace '"kind":"lbuttondown"' "the game takes the next click after the failed screenshot"
fi
# Closing the window: config.qlx cannot be written either, and the window
# says so in its message box (answered here) before it goes.
kill -TERM "$pid" 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool key Return 2>/dev/null || true
  sleep 0.1
done
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q '"call":"MessageBox","text":"ﾌｧｲﾙ｢'"$prefix"'config.qlx｣が作成できません。"' "$trace" &&
  pass "the window says config.qlx could not be written" || fail "the window said nothing of config.qlx"
shots=$(find "$disk" -name 'quillo-*' | wc -l)
[ "$shots" = 0 ] && pass "no part of the F12 screenshot is left" || fail "$shots screenshot files on the disk"

leftover=$(find "$disk" -name '*.tmp-*' | wc -l)
[ "$leftover" = 0 ] && pass "no temporary file is left behind" || fail "$leftover temporary files left on the disk"
exit $((failures > 0))
