#!/usr/bin/env bash
# Real audio through SDL's disk driver, which writes the mixed output to a
# file: music sounds and loops, StopMusic silences it, a voice sounds.
#   audio_test.sh QUILLO AUDIO_PROBE WORKDIR
set -euo pipefail
quillo="$1"
probe="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# One run: the music named $1 plays 3.5 s (the Wait line sets the period of
# every step after it) and stops; later a voice.
run() {
  local music="$1" raw="$2"
  printf 'Wait(0050)\r\nChangeMusic( %s )\r\nWait(3500)\r\nStopMusic\r\nWait(1000)\r\n' "$music" > "$work/game/quill.plt"
  printf 'Wave( v.SAY )\r\nWait(1500)\r\nFlushMap\r\n' >> "$work/game/quill.plt"
  rm -f "$raw"
  # The disk driver sleeps this long per buffer of 1024 frames: real time.
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_DISKAUDIODELAY=23 "$quillo" --game "$work/game" --scale 1 ../ >"$work/out.txt" 2>&1 || true
}

# The sounding stretches: "start end" lines in ms, the first is the music.
check() {
  local what="$1" raw="$2" seam_limit="$3"
  "$probe" segments "$raw" > "$work/segments.txt"
  mapfile -t lines < <(grep -v '^end' "$work/segments.txt")
  if ((${#lines[@]} < 2)); then
    fail "$what: expected music and a voice, heard: ${lines[*]:-nothing}"
    return
  fi
  # The music's stretches run from the first sound to the last before the
  # second-long silence of StopMusic; the gaps inside them are the loop seams.
  local first_start first_end seam=0 prev_end="" voice=""
  read -r first_start first_end <<<"${lines[0]}"
  for line in "${lines[@]:1}"; do
    read -r s e <<<"$line"
    if ((s - first_end > 500)); then voice="$s $e"; break; fi
    ((s - first_end > seam)) && seam=$((s - first_end))
    first_end=$e
  done
  local music_ms=$((first_end - first_start))
  ((music_ms > 3200 && music_ms < 3900)) && pass "$what: music sounded for $music_ms ms (the script gave it 3500)" \
    || fail "$what: music sounded for $music_ms ms"
  ((seam <= seam_limit)) && pass "$what: the longest silence while it looped was $seam ms" \
    || fail "$what: a loop seam of $seam ms"
  if [ -n "$voice" ]; then
    read -r vs ve <<<"$voice"
    local quiet=$((vs - first_end)) length=$((ve - vs))
    ((quiet > 800)) && pass "$what: StopMusic silenced it ($quiet ms until the voice)" || fail "$what: only $quiet ms of silence"
    ((length > 400 && length < 700)) && pass "$what: the voice sounded $length ms" || fail "$what: the voice sounded $length ms"
  else
    fail "$what: no voice after the music"
  fi
}

"$probe" tone "$work/game/loop.wav" 1.0 440
"$probe" tone "$work/game/v.SAY" 0.5 880
run loop.wav "$work/wav.raw"
check "a 1 s WAV loop" "$work/wav.raw" 100
"$probe" midi "$work/game/organ.mid" 1.0
run organ.mid "$work/midi.raw"
check "a 1 s MIDI piece" "$work/midi.raw" 100
oggenc -Q -o "$work/game/loop.ogg" "$work/game/loop.wav"
run loop.ogg "$work/ogg.raw"
check "a 1 s Ogg loop" "$work/ogg.raw" 100
# A damaged soundfont: one line of ours, nothing from the synthesiser.
head -c 100000 /dev/urandom > "$work/bad.sf2"
{ printf 'RIFF'; printf '\x00\x00\x01\x00'; printf 'sfbk'; head -c 65536 /dev/urandom; } > "$work/badbody.sf2"
for font in bad.sf2 badbody.sf2; do
  printf 'ChangeMusic( organ.mid )\r\nWait(1500)\r\nFlushMap\r\n' > "$work/game/quill.plt"
  SDL_AUDIODRIVER=dummy "$quillo" --game "$work/game" --scale 1 --soundfont "$work/$font" ../ >"$work/out.txt" 2>&1 || true
  lines=$(grep -c . "$work/out.txt" || true)
  if [ "$lines" = 1 ] && grep -q "quillo: the soundfont $work/$font is damaged" "$work/out.txt"; then
    pass "a damaged soundfont ($font) is one line: $(cat "$work/out.txt")"
  else
    fail "a damaged soundfont ($font) printed: $(cat "$work/out.txt")"
  fi
done

# Idle means idle: after a voice, nothing plays and the audio thread rests.
printf 'Wave( v.SAY )\r\nWaitClick\r\n' > "$work/game/quill.plt"
SDL_AUDIODRIVER=dummy "$quillo" --game "$work/game" --scale 1 ../ >"$work/out.txt" 2>&1 &
pid=$!
sleep 2.5
audio_switches() {
  local total=0 task
  for task in /proc/"$pid"/task/*; do
    grep -q '^SDLAudio' "$task/comm" 2>/dev/null || continue
    total=$((total + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")))
  done
  echo "$total"
}
a=$(audio_switches)
sleep 2
b=$(audio_switches)
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if ((b - a <= 4)); then
  pass "the audio thread woke $((b - a)) times in 2 s while nothing played"
else
  fail "the audio thread woke $((b - a)) times in 2 s while nothing played"
fi

e2e_end
