#!/usr/bin/env bash
# A piece of music that ends at once (the first 100 bytes of a MIDI file) in
# the real window: it is told once on stderr and not started again, where it
# used to be restarted dozens of times a second. Run by CTest inside xvfb-run:
#   short_music_window_test.sh QUILLO DEMO_GAME WORKDIR
set -euo pipefail

quillo="$1"
demo="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

head -c 100 "$demo/title.mid" > "$work/game/cut.mid"
printf '%s\r\n' 'ChangeMusic( cut.mid )' 'Wait( 3000 )' 'Wait' 'end' | iconv -f UTF-8 -t CP932 > "$work/game/quill.plt"

SDL_AUDIODRIVER=dummy "$quillo" --game "$work/game" --scale 1 --trace "$trace" 2> "$work/stderr" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT

find_window > /dev/null
expect_trace '"command":"play .*cut.mid notify"' "the music is played"
# The script stands on its wait for three seconds: time for a hundred restarts.
sleep 2
plays=$(grep -c '"command":"play .*cut.mid notify"' "$trace" || true)
[ "$plays" -eq 1 ] && pass "played once and not started again" || fail "played $plays times"
expect_trace '"call":"MusicTooShort"' "the trace notes the piece that ended at once"
told=$(grep -c "cut.mid ends after .* ms (less than 100 ms), so it is not played again" "$work/stderr" || true)
[ "$told" -eq 1 ] && pass "stderr says so once" || fail "stderr said so $told times: $(cat "$work/stderr")"
kill -TERM $pid
wait $pid || true
trap - EXIT
e2e_end
