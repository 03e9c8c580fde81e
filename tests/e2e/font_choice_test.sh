#!/usr/bin/env bash
# Which font the text is drawn in. fontconfig configurations of our own
# offer several fonts (IPAGothic, its proportional IPAPGothic and the Latin
# DejaVu Sans, with sans-serif, "sans" and monospace leaning to other fonts
# than IPAGothic): the text is drawn in IPAGothic whatever else is offered, and
# pixel for pixel as with IPAGothic alone; without it in the next Japanese
# font; --font and the settings file choose another. Headless, so no
# display is needed:
#   font_choice_test.sh QUILLO SJISTOOL WORKDIR
set -euo pipefail

quillo="$1"
sjistool="$2"
work="$3"
source "$(dirname "$0")/lib.sh"
e2e_begin "$work"

ipa=/usr/share/fonts/opentype/ipafont-gothic
dejavu=/usr/share/fonts/truetype/dejavu
[ -f "$ipa/ipag.ttf" ] && [ -f "$ipa/ipagp.ttf" ] || { echo "FAIL: fonts-ipafont-gothic is not installed"; exit 1; }

# FILE DIR... [--only GLOB] [--prefer FAMILY]: a configuration offering the fonts in
# DIRs (the globs after --only alone), with the generic families
# preferring the family after --prefer.
fonts_conf() {
  local file="$1" prefer="" accept=""
  shift
  {
    printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
    while [ $# -gt 0 ]; do
      case "$1" in
        --prefer) prefer="$2"; shift 2 ;;
        --only) accept="$accept<glob>$2</glob>"; shift 2 ;;
        *) printf '<dir>%s</dir>\n' "$1"; shift ;;
      esac
    done
    if [ -n "$accept" ]; then
      printf '<selectfont><acceptfont>%s</acceptfont><rejectfont><glob>*</glob></rejectfont></selectfont>\n' "$accept"
    fi
    if [ -n "$prefer" ]; then
      for generic in sans sans-serif monospace; do
        printf '<alias binding="strong"><family>%s</family><prefer><family>%s</family></prefer></alias>\n' "$generic" "$prefer"
      done
    fi
    printf '<cachedir>%s/fontcache</cachedir>\n</fontconfig>\n' "$work"
  } > "$file"
}
fonts_conf "$work/ipagothic.conf" "$ipa" --only '*/ipag.ttf'
fonts_conf "$work/several.conf" "$ipa" "$dejavu" --prefer "IPAPGothic"
fonts_conf "$work/latin-first.conf" "$dejavu" "$ipa" --prefer "DejaVu Sans"
fonts_conf "$work/proportional.conf" "$ipa" "$dejavu" --only '*/ipagp.ttf' --only '*/DejaVuSans.ttf'

# A page of kana, kanji, Latin letters and the byte 0x5C in the message window.
cat > "$work/quill.txt" <<'SCRIPT'
SetMode( PLAY )
MesWindowCreate( w )
MesWindowCustum( 40 , 300 , 32 , 12 , 20 , 4 , 0 , 4 , 2 )
あいうえお漢字 mM quillo ABC 123
mMmM \100

WaitClick
SCRIPT
"$sjistool" script "$work/quill.txt" "$work/game/quill.plt"
printf 'until-idle\nscreenshot %s\n' "shot.png" > "$work/input.txt"

# NAME CONF [OPTIONS...]: plays to the page with --verbose, the screenshot
# to WORK/NAME.png, what was said to WORK/NAME.err.
play() {
  local name="$1" conf="$2"
  shift 2
  mkdir -p "$work/$name" "$work/$name-saves"
  (cd "$work/$name" && FONTCONFIG_FILE="$conf" "$quillo" --game "$work/game" --headless --verbose \
    --input "$work/input.txt" --max-ms 20000 "$@" "../$name-saves/" >/dev/null 2>"$work/$name.err") || true
  cp "$work/$name/shot.png" "$work/$name.png" 2>/dev/null || true
}
said() { grep -- "the text is drawn in" "$work/$1.err" || true; }
same_picture() { cmp -s "$work/$1.png" "$work/$2.png"; }

play alone "$work/ipagothic.conf"
[ -f "$work/alone.png" ] || fail "no screenshot with IPAGothic alone"

# what | configuration | the line --verbose says (a glob) | the same picture as IPAGothic alone
cases=(
  "IPAGothic alone|$work/ipagothic.conf|*IPAGothic ($ipa/ipag.ttf)|same"
  "several fonts, sans-serif preferring the proportional IPAPGothic|$work/several.conf|*IPAGothic ($ipa/ipag.ttf)|same"
  "several fonts, sans-serif preferring the Latin DejaVu Sans|$work/latin-first.conf|*IPAGothic ($ipa/ipag.ttf)|same"
  "no font of the list but a Japanese one|$work/proportional.conf|*IPAPGothic ($ipa/ipagp.ttf)|differs"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r what conf line picture <<<"$c"
  n=$((n + 1))
  play "case$n" "$conf"
  got=$(said "case$n")
  # shellcheck disable=SC2053
  [[ "$got" == $line ]] && pass "$what: $got" || fail "$what: said \"$got\", not $line"
  if [ "$picture" = same ]; then
    same_picture alone "case$n" && pass "$what: drawn as with IPAGothic alone" ||
      fail "$what: drawn otherwise than with IPAGothic alone"
  else
    [ -f "$work/case$n.png" ] && ! same_picture alone "case$n" && pass "$what: drawn in that font" ||
      fail "$what: not drawn in another font"
  fi
done

# --font chooses a file, kept in the settings for the next start.
play chosen "$work/several.conf" --font "$ipa/ipagp.ttf"
got=$(said chosen)
[[ "$got" == *"IPAPGothic ($ipa/ipagp.ttf, as chosen)" ]] && pass "--font draws in the file named: $got" ||
  fail "--font: said \"$got\""
grep -q "\"font\": \"$ipa/ipagp.ttf\"" "$work/chosen-saves/quillo-settings.json" 2>/dev/null &&
  pass "the settings file keeps it" || fail "the settings file does not keep the font"
mkdir -p "$work/kept"
(cd "$work/kept" && FONTCONFIG_FILE="$work/several.conf" "$quillo" --game "$work/game" --headless --verbose \
  --input "$work/input.txt" --max-ms 20000 "../chosen-saves/" >/dev/null 2>"$work/kept.err") || true
got=$(said kept)
[[ "$got" == *"IPAPGothic ($ipa/ipagp.ttf, as chosen)" ]] && pass "the next start draws in it too" ||
  fail "the next start: said \"$got\""
cmp -s "$work/chosen/shot.png" "$work/kept/shot.png" && pass "and draws the same" || fail "the next start draws otherwise"

# A --font that is no font.
set +e
out=$(FONTCONFIG_FILE="$work/several.conf" "$quillo" --game "$work/game" --headless --font "$work/quill.txt" 2>&1)
code=$?
set -e
[ "$code" -eq 2 ] && [ "$out" = "quillo: --font needs a font file; $work/quill.txt is none" ] &&
  pass "a --font that is no font: one line, exit 2" || fail "a --font that is no font: exit $code, \"$out\""

e2e_end
