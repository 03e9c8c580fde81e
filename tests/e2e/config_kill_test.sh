#!/usr/bin/env bash
# The configuration file (config.qlx, written as the program shuts down)
# with runs killed by SIGKILL at random moments, 300 times, half of them
# while the file is being written: it always holds one of
# its two known versions whole, and the temporaries the kills leave do not
# pile up.
#   config_kill_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
runs=300
rm -rf "$work"
mkdir -p "$work/game"
config="$work/game/config.qlx"

# A page that waits for its click; the runs switch the message wait on or
# off through the menu bar and quit: the two versions of the file.
printf 'SetMode( PLAY )\r\nCustumup(0)\r\nMesWindowCreate( w )\r\n' > "$work/game/quill.plt"
printf 'MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )\r\n:LOOP____\r\npage\r\n\r\nWaitClick\r\nGOTO LOOP____\r\n' >> "$work/game/quill.plt"
printf 'until-idle\ncommand 40013\nquit\n' > "$work/on.txt"
printf 'until-idle\ncommand 40014\nquit\n' > "$work/off.txt"
play() { (cd "$work/game" && exec "$quillo" --headless --input "$work/$1.txt" >/dev/null 2>&1); }
temporaries() { find "$work/game" -name 'config.qlx.tmp-*' | wc -l; }

play off && play on && cp "$config" "$work/on.qlx"
play off && cp "$config" "$work/off.qlx"
if cmp -s "$work/on.qlx" "$work/off.qlx" || [ "$(stat -c %s "$work/on.qlx")" != 818 ]; then
  echo "FAIL: the two versions of the configuration are not two files of 818 bytes"
  exit 1
fi

# How long a whole run takes here, the shortest of three (a sanitizer build
# is slower): the configuration is written at its very end.
run_us=
for _ in 1 2 3; do
  start=$(date +%s%N)
  play on
  took=$((($(date +%s%N) - start) / 1000))
  ((${run_us:-took} < took)) || run_us=$took
done
cp "$work/on.qlx" "$config"

shopt -s nullglob
in_write=0
previous=
for run in $(seq "$runs"); do
  version=$( ((RANDOM % 2)) && echo on || echo off)
  (cd "$work/game" && exec "$quillo" --headless --input "$work/$version.txt" >/dev/null 2>&1) &
  pid=$!
  if ((run % 2)); then
    # Half the kills fall anywhere in the run and a little past its end.
    delay=$(((RANDOM * 32768 + RANDOM) % (run_us + 3000)))
    sleep "$((delay / 1000000)).$(printf '%06d' $((delay % 1000000)))"
  else
    # The other half inside the write: as soon as its temporary file is
    # there (not the one a kill before left), or a few looks later. The
    # shell looks with its own glob and read, so no process start stands
    # between the look and the kill.
    looks=$((RANDOM % 8))
    # Until the run ends (a process that has ended but is not waited for yet
    # is a zombie, "Z", in its stat line).
    while read -r _ _ state _ <"/proc/$pid/stat" 2>/dev/null && [ "$state" != Z ]; do
      seen=("$work"/game/config.qlx.tmp-*)
      if ((${#seen[@]})) && [ "${seen[0]}" != "$previous" ]; then
        ((looks-- > 0)) || break
      fi
    done
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! cmp -s "$config" "$work/on.qlx" && ! cmp -s "$config" "$work/off.qlx"; then
    echo "FAIL: run $run: config.qlx is neither version: $(stat -c %s "$config" 2>/dev/null || echo missing) bytes"
    exit 1
  fi
  left=$(temporaries)
  ((left <= 1)) || { echo "FAIL: run $run: $left temporary files beside config.qlx"; exit 1; }
  seen=("$work"/game/config.qlx.tmp-*)
  temporary=${seen[0]:-}
  [ -z "$temporary" ] || [ "$temporary" = "$previous" ] || in_write=$((in_write + 1))
  previous=$temporary
done
echo "ok: $runs kills within $((run_us / 1000 + 3)) ms of the start, config.qlx one of its two versions whole after each"
play on
cmp -s "$config" "$work/on.qlx" || { echo "FAIL: a run after the kills did not write config.qlx"; exit 1; }
[ "$(temporaries)" = 0 ] || { echo "FAIL: a write after the kills left $(temporaries) temporary files"; exit 1; }
echo "ok: $in_write kills fell inside the write and left its temporary; the next write cleared each"
