#!/usr/bin/env bash
# The Debian package, as `cpack -G DEB` writes it from the build folder: its
# name and control fields (the libraries' packages found by dpkg-shlibdeps,
# the font and the soundfont), every file where Debian expects it, the
# program as unpacked playing the unpacked demo game to its staff roll,
# lintian with no error and no warning the README does not explain, and the
# AppStream metadata valid. Run by CTest:
#   deb_package_test.sh CPACK BUILD_DIR VERSION README WORKDIR
set -euo pipefail

cpack="$1"
build="$2"
version="$3"
readme="$4"
work="$5"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

if ! (cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1); then
  cat "$work/cpack.txt"
  echo "FAIL: cpack"
  exit 1
fi
deb="$work/out/quillo_${version}_amd64.deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb; cpack wrote: $(ls "$work/out")"
  exit 1
fi
pass "cpack wrote $(basename "$deb") ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillo ] && [ "$(field Version)" = "$version" ] && [ "$(field Architecture)" = amd64 ] &&
  pass "quillo $version for amd64" || fail "the package is $(field Package) $(field Version) $(field Architecture)"
[ "$(field Maintainer)" = "quillo developers <quillo@example.org>" ] && [ "$(field Section)" = games ] &&
  pass "maintained by $(field Maintainer), in games" || fail "Maintainer $(field Maintainer), Section $(field Section)"
depends=$(field Depends)
# One dependency a line, as the control field lists them.
tr ',' '\n' <<<"$depends" | sed 's/^ *//' >"$work/depends.txt"
for want in '^fonts-ipafont-gothic$' '^timgm6mb-soundfont \| sf2-soundfont-gm$' '^libc6 \(>= ' \
  '^libsdl2-2\.0-0 \(>= ' '^libsdl2-mixer-2\.0-0 \(>= ' '^libfontconfig1 \(>= ' '^libfreetype6 \(>= ' \
  '^libpng16-16 \(>= ' '^libstdc\+\+6 \(>= '; do
  grep -q -E "$want" "$work/depends.txt" && pass "depends on $(grep -E "$want" "$work/depends.txt")" ||
    fail "no dependency matching $want in: $depends"
done
[ -n "$(field Installed-Size)" ] && pass "installed size $(field Installed-Size) KiB" || fail "no Installed-Size"

dpkg-deb -c "$deb" | awk '{print $1, $2, $NF}' >"$work/contents.txt"
for f in usr/games/quillo usr/bin/x256 usr/bin/staffdat usr/share/man/man6/quillo.6.gz usr/share/man/man1/x256.1.gz \
  usr/share/man/man1/staffdat.1.gz usr/share/applications/quillo.desktop usr/share/icons/hicolor/256x256/apps/quillo.png \
  usr/share/icons/hicolor/16x16/apps/quillo.png usr/share/metainfo/io.github.quillo.metainfo.xml \
  usr/share/doc/quillo/copyright usr/share/doc/quillo/changelog.gz usr/share/doc/quillo/README.md \
  usr/share/games/quillo/demo/quill.plt usr/share/games/quillo/demo/staff.dat usr/share/games/quillo/demo/title.mid \
  usr/share/games/quillo/demo/mmenu4.bmp usr/share/games/quillo/demo/trap/HALL.BMP; do
  grep -q " \./$f$" "$work/contents.txt" && pass "/$f" || fail "/$f is not in the package"
done
owners=$(awk '{print $2}' "$work/contents.txt" | sort -u)
[ "$owners" = root/root ] && pass "every file belongs to root" || fail "owners: $owners"
grep -q -E ' \./usr/share/man/man6/quillo\.6$' "$work/contents.txt" && fail "an uncompressed man page" || true

root="$work/root"
dpkg-deb -x "$deb" "$root"
demo="$root/usr/share/games/quillo/demo"
# The demo as packed, not the build's folder: the unpacked program plays it
# by itself to the staff roll, with nothing missing, and writes nothing
# into it (where it is installed, a player may not).
(cd "$demo" && find . | sort) >"$work/demo-before.txt"
status=0
(cd "$work" && HOME="$work" "$root/usr/games/quillo" --headless --autoplay --verbose --game "$demo" \
  --trace "$work/trace.jsonl" >"$work/play.txt" 2>"$work/play.err") || status=$?
(cd "$demo" && find . | sort) >"$work/demo-after.txt"
cmp -s "$work/demo-before.txt" "$work/demo-after.txt" && pass "nothing was written into the demo's folder" ||
  fail "the play wrote into the demo's folder: $(comm -13 "$work/demo-before.txt" "$work/demo-after.txt" | tr '\n' ' ')"
roll=$(grep -n '"call":"StaffRoll","by":"CheckAllEnd"' "$work/trace.jsonl" | head -n 1 | cut -d: -f1 || true)
[ "$status" = 0 ] && [ -n "$roll" ] && tail -n +"$roll" "$work/trace.jsonl" | grep -q '"call":"KillTimer","id":12' &&
  pass "the unpacked program plays the unpacked demo to its staff roll: $(head -n 1 "$work/play.txt")" ||
  fail "the demo's play (exit $status): $(cat "$work/play.txt" "$work/play.err")"
grep -q '^quillo: the text is drawn in IPAGothic' "$work/play.err" && pass "$(head -n 1 "$work/play.err")" ||
  fail "the font: $(cat "$work/play.err")"
for note in Refused NotImplemented LabelNotFound NoFont; do
  grep -q "\"call\":\"$note\"" "$work/trace.jsonl" && fail "the play noted $note" || true
done
grep -q '"call":"Wave",.*"ok":false' "$work/trace.jsonl" && fail "a sound of the demo is missing" || true

appstreamcli validate --no-net --strict "$root/usr/share/metainfo/io.github.quillo.metainfo.xml" >"$work/appstream.txt" 2>&1 &&
  pass "appstreamcli validate: $(tail -n 1 "$work/appstream.txt")" || fail "appstreamcli: $(cat "$work/appstream.txt")"

lintian --no-cfg --fail-on none --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
errors=$(grep -E '^E: ' "$work/lintian.txt" || true)
[ -z "$errors" ] && pass "lintian reports no error" || fail "lintian: $errors"
# Each warning left is one the README explains (by its tag, in backquotes).
tags=$(grep -E '^W: ' "$work/lintian.txt" | awk '{print $3}' | sort -u)
for tag in $tags; do
  grep -q "\`$tag\`" "$readme" && pass "lintian's warning $tag is explained in the README" ||
    fail "lintian warns $tag, which the README does not explain: $(grep -E "^W: .* $tag( |$)" "$work/lintian.txt")"
done
exit $((failures > 0))
