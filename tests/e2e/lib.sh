# What the real-window tests share; each test sources it after
# `set -euo pipefail`. Checks print "ok: ..." or "FAIL: ..."; e2e_end exits
# non-zero when any failed.

# A fresh work folder WORK with the game folder WORK/game and a runtime
# folder of its own (the single-instance lock lives there, so tests never
# meet another copy) and a data folder of its own (the list of the games
# played); the trace at WORK/trace.jsonl.
e2e_begin() {
  work="$1"
  rm -rf "$work"
  mkdir -p "$work/game" "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$work/data"
  export XDG_DATA_HOME="$work/data"
  trace="$work/trace.jsonl"
  failures=0
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Waits up to 10 s for a line of the trace to match.
wait_trace() {
  local pattern="$1"
  for _ in $(seq 100); do
    if grep -q -- "$pattern" "$trace" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}
expect_trace() {
  if wait_trace "$1"; then pass "$2"; else fail "$2 (no trace line matching $1)"; fi
}

# Waits up to `seconds` (10) until at least `count` lines of the trace match.
wait_count() {
  local pattern="$1" count="$2" tries=$((${3:-10} * 10))
  for _ in $(seq "$tries"); do
    if [ "$(grep -c -- "$pattern" "$trace" 2>/dev/null || true)" -ge "$count" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}
expect_count() {
  if wait_count "$1" "$2"; then pass "$3"; else fail "$3 (fewer than $2 trace lines matching $1)"; fi
}

# The program's shown window, waited for up to 10 s. The renderer may
# replace the first, hidden window it is created with, so only a shown one
# counts.
find_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --class quillo 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

# The shown window in `window` (the test ends when there is none), given the
# focus; `menu`, the menu bar's height, and gx, gy, the screen point of the
# picture's top-left corner below it.
e2e_window() {
  window=$(find_window)
  [ -n "$window" ] || { echo "FAIL: no window of class quillo"; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$((HEIGHT - 480))
  gx=$X
  gy=$((Y + menu))
}

e2e_end() { exit $((failures > 0)); }
