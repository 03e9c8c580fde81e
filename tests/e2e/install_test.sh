#!/usr/bin/env bash
# `cmake --install` into a DESTDIR: every file where Debian expects it, the
# installed program and tools run, the icons are PNGs of their sizes, the
# desktop entry is valid and the man page reads. Run by CTest:
#   install_test.sh CMAKE BUILD_DIR WORKDIR
set -euo pipefail

cmake="$1"
build="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

root="$work/root"
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr > "$work/install.txt"
for f in games/quillo bin/x256 bin/staffdat share/applications/quillo.desktop share/man/man6/quillo.6 \
  share/man/man1/x256.1 share/man/man1/staffdat.1 share/metainfo/io.github.quillo.metainfo.xml \
  share/doc/quillo/copyright share/games/quillo/demo/quill.plt share/games/quillo/demo/staff.dat \
  share/games/quillo/demo/trap/HALL.BMP share/doc/quillo/README.md share/doc/quillo/behaviour.md share/doc/quillo/input-script.md \
  share/doc/quillo/state.md share/doc/quillo/trace.md share/doc/quillo/commands.md; do
  [ -f "$root/usr/$f" ] && pass "/usr/$f" || fail "/usr/$f is missing"
done
[ -x "$root/usr/games/quillo" ] && [ -x "$root/usr/bin/x256" ] && [ -x "$root/usr/bin/staffdat" ] &&
  pass "the program and the tools are executable" || fail "not executable"
unexpected=$(cd "$root" && find . -type f | grep -v -E '^\./usr/(games|bin|share/(applications|man/man[16]|doc/quillo|icons/hicolor|games/quillo/demo|metainfo))/' || true)
[ -z "$unexpected" ] && pass "nothing lands anywhere else" || fail "unexpected files: $unexpected"

for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quillo.png"
  got=$(identify -format '%m %wx%h %[channels]' "$icon" 2>/dev/null || true)
  case "$got" in
    "PNG ${size}x${size} "*a*) pass "the ${size}x${size} icon ($got)" ;;
    *) fail "the ${size}x${size} icon: $got" ;;
  esac
done

version=$("$root/usr/games/quillo" --version)
grep -q -E '^quillo [0-9]+\.[0-9]+' <<<"$version" && pass "the installed program says its version: $version" ||
  fail "--version said: $version"
"$root/usr/games/quillo" --help | grep -q -- '--music-volume N' && pass "--help lists the options" || fail "--help"
if "$root/usr/games/quillo" --no-such-option 2>"$work/err.txt"; then
  fail "an unknown option was accepted"
else
  grep -q 'unknown option --no-such-option' "$work/err.txt" && pass "an unknown option is named: $(head -n 1 "$work/err.txt")" ||
    fail "the unknown option's message: $(cat "$work/err.txt")"
fi
for tool in x256 staffdat; do
  said=$("$root/usr/bin/$tool" 2>&1 || true)
  grep -q '^usage' <<<"$said" && pass "$tool runs" || fail "$tool does not run: $said"
done

if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$root/usr/share/applications/quillo.desktop" 2>&1 || true)
  [ -z "$out" ] && pass "the desktop entry is valid" || fail "desktop-file-validate: $out"
fi
grep -q '^Exec=.*quillo' "$root/usr/share/applications/quillo.desktop" && grep -q '^Icon=quillo$' "$root/usr/share/applications/quillo.desktop" &&
  pass "the desktop entry starts quillo with its icon" || fail "the desktop entry"
if command -v man >/dev/null; then
  text=$(MANWIDTH=100 man -l "$root/usr/share/man/man6/quillo.6" 2>"$work/man.err" | col -b)
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES; do
    grep -q "^$heading" <<<"$text" || fail "the man page has no $heading"
  done
  [ ! -s "$work/man.err" ] && pass "the man page reads ($(wc -l <<<"$text") lines)" || fail "man: $(cat "$work/man.err")"
else
  grep -q '^\.TH QUILLO 6' "$root/usr/share/man/man6/quillo.6" && pass "the man page" || fail "the man page"
fi
exit $((failures > 0))
