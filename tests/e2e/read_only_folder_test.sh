#!/usr/bin/env bash
# A game folder on a read-only disk (a read-only bind mount): a save and
# config.qlx cannot be written. The player is told once for each, in the
# messages the game always used, and play goes on. Skipped (exit 77) where
# mounting is not allowed.
#   read_only_folder_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
view="$work/view"
if mountpoint -q "$view" 2>/dev/null; then umount "$view"; fi
rm -rf "$work"
mkdir -p "$work/game" "$view"
if ! mount --bind "$work/game" "$view" 2>/dev/null; then
  echo "skipped: bind mounts are not allowed here (they need root and CAP_SYS_ADMIN)"
  exit 77
fi
trap 'umount "$view" 2>/dev/null || true' EXIT
if ! mount -o remount,bind,ro "$view" 2>/dev/null; then
  echo "skipped: a bind mount cannot be made read-only here"
  exit 77
fi
source "$(dirname "$0")/lib.sh"
failures=0

# Pages that wait for their click, counted in flags2[0].
printf 'SetMode( PLAY )\r\nCustumup(0)\r\nMesWindowCreate( w )\r\n' > "$work/game/quill.plt"
printf 'MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )\r\n:LOOP____\r\nIncFlag2( 0 )\r\n' >> "$work/game/quill.plt"
printf 'page\r\n\r\nWaitClick\r\nGOTO LOOP____\r\n' >> "$work/game/quill.plt"
# Save to slot 1, turn two pages, switch the message wait off, quit.
printf 'until-idle\nanswer yes\ncommand 40001\nclick 10 10\nuntil-idle\nclick 10 10\nuntil-idle\ncommand 40014\nquit\n' > "$work/input.txt"
trace="$work/trace.jsonl"
status=0
(cd "$view" && "$quillo" --headless --input "$work/input.txt" --trace "$trace" >"$work/out.txt" 2>"$work/err.txt") || status=$?

messages() { grep -o '"call":"MessageBox","text":"[^"]*","caption":"Error!*"' "$trace" | sed 's/.*"text":"\([^"]*\)".*/\1/'; }
expected=$(printf '%s\n' 'ﾌｧｲﾙ｢savedata.000｣が開けません' 'ﾌｧｲﾙ｢config.qlx｣が作成できません。')
[ "$(messages)" = "$expected" ] && pass "one message for the save and one for config.qlx: $(messages | tr '\n' ' ')" ||
  fail "the messages: $(messages | tr '\n' ' ')"
[ "$(grep -c '"call":"Page"' "$trace")" = 3 ] && pass "play went on after the failed save (three pages)" ||
  fail "$(grep -c '"call":"Page"' "$trace") pages"
[ "$status" = 0 ] && grep -q 'the input script quit' "$work/out.txt" && pass "the run ended when the input said" ||
  fail "the run ended with $status: $(head -n 1 "$work/out.txt")"
[ ! -s "$work/err.txt" ] && pass "nothing else on the terminal" || fail "the run printed: $(cat "$work/err.txt")"
[ "$(ls "$work/game")" = quill.plt ] && pass "nothing was written into the folder" || fail "the folder holds $(ls "$work/game")"
e2e_end
