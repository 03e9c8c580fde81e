#!/usr/bin/env bash
# What the machine may lack, in the real window: a sound device, a
# soundfont, a Japanese font. Each is one line of ours on the terminal
# (nothing from the libraries below), and the game plays on to its end, or,
# without a font to write its text in, ends with that line. Run by CTest
# inside xvfb-run:
#   missing_device_window_test.sh QUILLO AUDIO_PROBE WORKDIR
set -euo pipefail

quillo="$1"
probe="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

# Music, a voice, a second and a half, and the end of the script.
"$probe" midi "$work/game/organ.mid" 1.0
"$probe" tone "$work/game/v.SAY" 0.5 880
printf 'Wait(0050)\r\nChangeMusic( organ.mid )\r\nWave( v.SAY )\r\nWait(1500)\r\nFlushMap\r\n' > "$work/game/quill.plt"

# An ALSA configuration with no device in it; fontconfig configurations with
# no fonts at all, and with fonts that have no Japanese.
: > "$work/alsa.conf"
fonts_conf() {
  printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>'
  printf '<dir>%s</dir>' "$@"
  printf '<cachedir>%s</cachedir></fontconfig>\n' "$work/fontcache"
}
mkdir -p "$work/nofonts"
fonts_conf "$work/nofonts" > "$work/nofonts.conf"
latin=/usr/share/fonts/truetype/dejavu
fonts_conf "$latin" > "$work/latin.conf"

silent="; playing silently"
no_soundfont="quillo: no soundfont at $work/missing.sf2; MIDI music stays silent (install timgm6mb-soundfont, or give --soundfont FILE)"
no_font="quillo: no Japanese font is installed; install the Debian package fonts-ipafont-gothic (apt-get install fonts-ipafont-gothic)"
ipagothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf  # for --font
# what | environment | options | the line (a glob; "(nothing)": none) | plays on or ends
cases=(
  "no audio driver|SDL_AUDIODRIVER=nonexistent||quillo: no audio device (Audio target 'nonexistent' not available)$silent|plays"
  "ALSA with no device|SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$work/alsa.conf||quillo: no audio device (ALSA: *)$silent|plays"
  "a missing soundfont|SDL_AUDIODRIVER=dummy|--soundfont $work/missing.sf2|$no_soundfont|plays"
  "no fonts at all|SDL_AUDIODRIVER=dummy FONTCONFIG_FILE=$work/nofonts.conf||$no_font|ends"
  "only fonts without Japanese|SDL_AUDIODRIVER=dummy FONTCONFIG_FILE=$work/latin.conf||$no_font|ends"
  "only fonts without Japanese, and --font|SDL_AUDIODRIVER=dummy FONTCONFIG_FILE=$work/latin.conf|--font $ipagothic|(nothing)|plays"
)

for case in "${cases[@]}"; do
  IFS='|' read -r what environment options line outcome <<<"$case"
  if [[ $what == "only fonts without Japanese"* ]] && [ ! -d "$latin" ]; then
    echo "skipped: $what (no fonts in $latin)"
    continue
  fi
  rm -f "$trace"
  status=0
  # shellcheck disable=SC2086 # the fields are words
  env $environment "$quillo" --game "$work/game" --scale 1 --trace "$trace" $options ../ >"$work/out.txt" 2>"$work/err.txt" ||
    status=$?
  printed=$(cat "$work/out.txt" "$work/err.txt")
  # shellcheck disable=SC2053 # the line is a glob
  if [ "$line" = "(nothing)" ] && [ -z "$printed" ]; then
    pass "$what: nothing to say"
  elif [[ $printed == $line ]] && [ "$(grep -c . <<<"$printed")" = 1 ]; then
    pass "$what: one line, $printed"
  else
    fail "$what: printed ${printed:-nothing}"
  fi
  if [ "$outcome" = plays ]; then
    # The script's end closes the window after its music and voice.
    if [ "$status" = 0 ] && grep -q '"call":"Wave","file":"v.SAY"' "$trace" && grep -q '"call":"PostQuit","code":0' "$trace"; then
      pass "$what: the game played on to its end"
    else
      fail "$what: the game stopped (exit $status)"
    fi
  elif [ "$status" != 0 ]; then
    pass "$what: the program ended (exit $status)"
  else
    fail "$what: the program went on without a font"
  fi
done
e2e_end
