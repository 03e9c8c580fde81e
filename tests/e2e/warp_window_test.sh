#!/usr/bin/env bash
# --warp in the real window under Xvfb: the demo opens straight at a label of
# its second tale, with a flag set, and a label the script lacks is refused
# before any window opens. Run by CTest inside xvfb-run:
#   warp_window_test.sh QUILLO GAME_DIR WORKDIR
set -euo pipefail

quillo="$1"
game="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"
mkdir -p "$work/save"
prefix="$(realpath --relative-to="$game" "$work/save")/"

# Refused: exit code 2, the reason, and no window, no trace.
set +e
"$quillo" --game "$game" --warp inga.plt:NOSUCH__ --trace "$trace" "$prefix" 2>"$work/refused.txt"
code=$?
set -e
[ "$code" -eq 2 ] && pass "a missing label ends with exit code 2" || fail "a missing label ended with $code"
grep -qx 'quillo: --warp: no label “NOSUCH__” in inga.plt' "$work/refused.txt" && pass "stderr names the label" ||
  fail "stderr: $(cat "$work/refused.txt")"
[ ! -e "$trace" ] && pass "nothing opened before the refusal" || fail "a trace was written"

"$quillo" --game "$game" --scale 1 --warp inga.plt:LOOK__20 --flag 3=7 --trace "$trace" "$prefix" \
  2>"$work/stderr.txt" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
e2e_window
expect_trace '"call":"Page","lines":\["窓の外は、真っ赤な夕焼け。"' "the page after the label shows in the window"
if grep -q 'クリックで始まります' "$trace"; then fail "the logo page came first"; else pass "no logo page before it"; fi
expect_trace '"call":"EnableMenuItem","id":40001,"enabled":true' "the page waits for its click"
kill -TERM $pid
wait $pid || true
trap - EXIT
e2e_end
