#!/usr/bin/env bash
# The read marks file (quillo-read.dat, written as the program shuts down)
# with runs killed by SIGKILL at random moments, half of them while the file
# is being written: it always holds one of its two known versions whole (the
# marks before the run, or those and the page the run read), and the
# temporaries the kills leave do not pile up.
#   read_marks_kill_test.sh QUILLO WORKDIR
set -euo pipefail

quillo="$1"
work="$2"
runs=200
rm -rf "$work"
mkdir -p "$work/game"
marks="$work/game/quillo-read.dat"

# Two pages that wait for their clicks. The first run reads the first one;
# every later run starts from its marks, reads the second and quits.
printf 'SetMode( PLAY )\r\nMesWindowCreate( w )\r\n' > "$work/game/quill.plt"
printf 'MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )\r\none\r\n\r\nWaitClick\r\ntwo\r\n\r\nWaitClick\r\nend\r\n' >> "$work/game/quill.plt"
printf 'until-idle\nclick 320 240\nquit\n' > "$work/first.txt"
printf 'until-idle\nclick 320 240\nuntil-idle\nclick 320 240\nquit\n' > "$work/both.txt"
play() { (cd "$work/game" && exec "$quillo" --headless --input "$work/$1.txt" >/dev/null 2>&1); }
temporaries() { find "$work/game" -name 'quillo-read.dat.tmp-*' | wc -l; }

play first && cp "$marks" "$work/one.dat"
play both && cp "$marks" "$work/two.dat"
if cmp -s "$work/one.dat" "$work/two.dat"; then
  echo "FAIL: the second page left no mark of its own"
  exit 1
fi

# How long a whole run takes here, the shortest of three.
run_us=
for _ in 1 2 3; do
  cp "$work/one.dat" "$marks"
  start=$(date +%s%N)
  play both
  took=$((($(date +%s%N) - start) / 1000))
  ((${run_us:-took} < took)) || run_us=$took
done

shopt -s nullglob
in_write=0
previous=
for run in $(seq "$runs"); do
  cp "$work/one.dat" "$marks"
  (cd "$work/game" && exec "$quillo" --headless --input "$work/both.txt" >/dev/null 2>&1) &
  pid=$!
  if ((run % 2)); then
    delay=$(((RANDOM * 32768 + RANDOM) % (run_us + 3000)))
    sleep "$((delay / 1000000)).$(printf '%06d' $((delay % 1000000)))"
  else
    # Inside the write: as soon as its temporary file is there (not the one
    # a kill before left), or a few looks later.
    looks=$((RANDOM % 8))
    while read -r _ _ state _ <"/proc/$pid/stat" 2>/dev/null && [ "$state" != Z ]; do
      seen=("$work"/game/quillo-read.dat.tmp-*)
      if ((${#seen[@]})) && [ "${seen[0]}" != "$previous" ]; then
        ((looks-- > 0)) || break
      fi
    done
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! cmp -s "$marks" "$work/one.dat" && ! cmp -s "$marks" "$work/two.dat"; then
    echo "FAIL: run $run: quillo-read.dat is neither version: $(stat -c %s "$marks" 2>/dev/null || echo missing) bytes"
    exit 1
  fi
  left=$(temporaries)
  ((left <= 1)) || { echo "FAIL: run $run: $left temporary files beside quillo-read.dat"; exit 1; }
  seen=("$work"/game/quillo-read.dat.tmp-*)
  temporary=${seen[0]:-}
  [ -z "$temporary" ] || [ "$temporary" = "$previous" ] || in_write=$((in_write + 1))
  previous=$temporary
done
echo "ok: $runs kills within $((run_us / 1000 + 3)) ms of the start, quillo-read.dat one of its two versions whole after each"
cp "$work/one.dat" "$marks"
play both
cmp -s "$marks" "$work/two.dat" || { echo "FAIL: a run after the kills did not write quillo-read.dat"; exit 1; }
[ "$(temporaries)" = 0 ] || { echo "FAIL: a write after the kills left $(temporaries) temporary files"; exit 1; }
echo "ok: $in_write kills fell inside the write and left its temporary; the next write cleared each"
