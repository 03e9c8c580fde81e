#!/usr/bin/env bash
# A save onto a full disk (a small tmpfs) keeps the old slot whole and says
# it could not write. Skipped (exit 77) where mounting is not allowed.
#   save_full_disk_test.sh QUILLO WORKDIR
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
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

printf 'SetMode( PLAY )\r\nIncFlag2( 0 )\r\nWaitClick\r\nLoopTilClick\r\n}\r\n' > "$work/game/quill.plt"
printf 'until-idle\nanswer yes\ncommand 40001\nquit\n' > "$work/input.txt"
prefix="$(realpath --relative-to="$work/game" "$disk")/"
run() {
  (cd "$work/game" && "$quillo" --headless --input "$work/input.txt" --trace "$work/$1.jsonl" "$prefix" >/dev/null 2>&1) || true
}

# A first save while there is room.
run first
[ "$(stat -c %s "$disk/savedata.000" 2>/dev/null)" = 6042 ] || fail "the first save was not written"
cp "$disk/savedata.000" "$work/old.000"
# Fill the disk up to less than one save's room.
dd if=/dev/zero of="$disk/filler" bs=1k count=1024 2>/dev/null || true
free=$(df --output=avail -B1 "$disk" | tail -n 1 | tr -d ' ')
[ "$free" -lt 6042 ] || fail "the disk still has $free bytes free"

# The second save does not fit: the old slot stays, and the player is told.
sed -i 's/IncFlag2( 0 )/IncFlag2( 0 )\r\nIncFlag2( 0 )/' "$work/game/quill.plt"
run second
if cmp -s "$disk/savedata.000" "$work/old.000"; then echo "ok: the full disk kept the old save whole"; else fail "the old save changed"; fi
if grep -q '"text":"ﾌｧｲﾙ｢'"$prefix"'savedata.000｣に書き込めません"' "$work/second.jsonl"; then
  echo "ok: the player is told the slot could not be written"
else
  fail "no write failure message"
fi
grep -q '"call":"Write".*"ok":false,"failed":"write"' "$work/second.jsonl" && echo "ok: the trace names the failed write" ||
  fail "no failed write in the trace"
leftover=$(find "$disk" -name 'savedata.000?*' | wc -l)
[ "$leftover" = 0 ] && echo "ok: no temporary file is left behind" || fail "$leftover temporary files left on the disk"
exit $((failures > 0))
