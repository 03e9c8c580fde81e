#!/usr/bin/env bash
# The Debian package on a clean system: debootstraps a minimal Debian 12
# (bookworm, minbase) into a scratch folder, installs the package there with
# apt from the archive (so every dependency must resolve from it), plays the
# demo game headless by itself to its staff roll inside, and prints the
# package's size, its installed size, what the install added and how long it
# took. Everything it mounts or makes is undone when it ends, however it
# ends. Needs root and the network; takes minutes.
#   dist/check-deb.sh [PACKAGE.deb]
# Without a package, packs one from the build folder build/ with cpack.
# MIRROR (default http://deb.debian.org/debian) names the archive.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
mirror="${MIRROR:-http://deb.debian.org/debian}"
suite=bookworm
if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb: debootstrap and chroot need root" >&2
  exit 2
fi
for tool in debootstrap chroot dpkg-deb; do
  command -v "$tool" >/dev/null || {
    echo "check-deb: $tool is missing (tools/install-deps.sh installs it)" >&2
    exit 2
  }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillo-check-deb.XXXXXX")
root="$scratch/root"
# Unmounts whatever is mounted under the scratch folder (deepest first) and
# removes it; a folder still mounted is left as it is and named, never
# removed through.
cleanup() {
  local status=$? m p
  # Whatever still runs inside the new system (a virtual display left by a
  # failed step) ends first.
  if [ -d "$root" ]; then
    for p in /proc/[0-9]*; do
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null || true
    done
  fi
  for m in $(awk -v r="$scratch/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  if awk -v r="$scratch/" 'index($2, r) == 1 {found = 1} END {exit !found}' /proc/mounts; then
    echo "check-deb: something under $scratch is still mounted; it is left there" >&2
  else
    rm -rf --one-file-system "$scratch"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

deb="${1:-}"
if [ -z "$deb" ]; then
  if [ ! -f "$here/build/CPackConfig.cmake" ]; then
    echo "check-deb: no build/ to pack (cmake -S . -B build && cmake --build build first)" >&2
    exit 2
  fi
  echo "check-deb: packing build/ with cpack"
  (cd "$scratch" && cpack -G DEB --config "$here/build/CPackConfig.cmake" -B "$scratch/pack" >"$scratch/cpack.txt") || {
    cat "$scratch/cpack.txt" >&2
    exit 1
  }
  deb=$(ls "$scratch"/pack/quillo_*_amd64.deb)
fi
[ -f "$deb" ] || {
  echo "check-deb: no package $deb" >&2
  exit 2
}
name=$(basename "$deb")

# Seconds since the epoch to the millisecond, and the time between two.
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f s", b - a}'; }

echo "check-deb: debootstrap $suite (minbase) from $mirror"
t0=$(now)
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$scratch/debootstrap.txt" 2>&1; then
  tail -n 20 "$scratch/debootstrap.txt" >&2
  echo "check-deb: debootstrap failed" >&2
  exit 1
fi
t1=$(now)
echo "check-deb: a minimal Debian 12 in $(took "$t0" "$t1")"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/$name"
[ -s "$root/etc/resolv.conf" ] || cp /etc/resolv.conf "$root/etc/resolv.conf"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root LANG=C.UTF-8 "$@"; }
packages_before=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)
used_before=$(du -sk --one-file-system "$root" | cut -f1)

echo "check-deb: apt-get install ./$name"
t2=$(now)
if ! in_root sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$name" \
  >"$scratch/apt.txt" 2>&1; then
  tail -n 30 "$scratch/apt.txt" >&2
  echo "check-deb: the package did not install" >&2
  exit 1
fi
t3=$(now)
in_root apt-get clean
packages_after=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)
used_after=$(du -sk --one-file-system "$root" | cut -f1)
rm -f "$root/tmp/$name"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

[ "$(in_root dpkg-query -W -f='${Status}' quillo)" = "install ok installed" ] && pass "quillo is installed" ||
  fail "quillo's status: $(in_root dpkg-query -W -f='${Status}' quillo)"
sf2=$(in_root readlink -f /usr/share/sounds/sf2/default-GM.sf2 || true)
in_root test -f /usr/share/sounds/sf2/default-GM.sf2 && pass "the soundfont the program uses: $sf2" ||
  fail "no /usr/share/sounds/sf2/default-GM.sf2"

# The demo played by itself, as a player's account would (no root needed).
in_root useradd -m player
status=0
chroot --userspec=player:player "$root" env -i PATH=/usr/bin:/bin:/usr/games HOME=/home/player LANG=C.UTF-8 \
  sh -c 'cd && exec quillo --headless --autoplay --verbose --game /usr/share/games/quillo/demo \
  --trace /home/player/trace.jsonl' >"$scratch/play.txt" 2>&1 || status=$?
trace="$root/home/player/trace.jsonl"
roll=$(grep -n '"call":"StaffRoll","by":"CheckAllEnd"' "$trace" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
if [ "$status" = 0 ] && [ -n "$roll" ] && tail -n +"$roll" "$trace" | grep -q '"call":"KillTimer","id":12'; then
  pass "the demo plays to its staff roll and the roll to its end"
else
  fail "the demo's play (exit $status): $(cat "$scratch/play.txt")"
fi
sed 's/^/  /' "$scratch/play.txt"
grep -q '^quillo: the text is drawn in IPAGothic' "$scratch/play.txt" && pass "the font is IPAGothic" ||
  fail "the font is not IPAGothic"
for note in Refused NotImplemented LabelNotFound NoFont; do
  if grep -q "\"call\":\"$note\"" "$trace" 2>/dev/null; then fail "the play noted $note"; fi
done

# The window too, on a virtual display (Xvfb, installed now from the
# archive, after the figures): started as the desktop's player would start
# the demo, with the saves in the player's home, it reaches the title's
# music, whose start reads the soundfont, and closes on SIGTERM as on its
# close button. Audio goes through SDL's disk driver into /dev/null.
if ! in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends xvfb xauth" \
  >"$scratch/apt-xvfb.txt" 2>&1; then
  tail -n 20 "$scratch/apt-xvfb.txt" >&2
  fail "xvfb did not install"
else
  cat >"$root/tmp/window-check.sh" <<'CHECK'
#!/bin/sh
mkdir -p "$HOME/saves" "$HOME/run"
chmod 700 "$HOME/run"
export XDG_RUNTIME_DIR="$HOME/run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
quillo --verbose --game /usr/share/games/quillo/demo --trace "$HOME/window.jsonl" "$HOME/saves/" 2>"$HOME/window.err" &
q=$!
i=0
while [ $i -lt 300 ] && ! grep -q '"call":"Media","command":"play .*title.mid' "$HOME/window.jsonl" 2>/dev/null; do
  sleep 0.1
  i=$((i + 1))
done
kill -TERM $q
i=0
while kill -0 $q 2>/dev/null && [ $i -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
kill -KILL $q 2>/dev/null && echo "no close 10 s after SIGTERM" >>"$HOME/window.err"
wait $q
echo $? >"$HOME/window.status"
CHECK
  chmod 755 "$root/tmp/window-check.sh"
  chroot --userspec=player:player "$root" env -i PATH=/usr/bin:/bin:/usr/games HOME=/home/player LANG=C.UTF-8 \
    sh -c 'cd && exec xvfb-run -a -s "-screen 0 1024x768x24" /tmp/window-check.sh' >"$scratch/window.txt" 2>&1 || true
  home="$root/home/player"
  grep -q '"call":"Media","command":"play .*title.mid' "$home/window.jsonl" 2>/dev/null &&
    pass "the window plays the title's music" || fail "the window did not reach the title's music: $(cat "$scratch/window.txt" "$home/window.err" 2>/dev/null)"
  [ "$(cat "$home/window.status" 2>/dev/null)" = 0 ] && pass "the window closed on SIGTERM with exit code 0" ||
    fail "the window's exit code: $(cat "$home/window.status" 2>/dev/null)"
  if grep -q -i 'soundfont' "$home/window.err" 2>/dev/null; then fail "the window: $(grep -i soundfont "$home/window.err")"; else
    pass "the window found its soundfont (no word of it on stderr)"; fi
  sed 's/^/  /' "$home/window.err" 2>/dev/null || true
fi

kib() { awk -v k="$1" 'BEGIN {printf "%.1f MB", k * 1024 / 1e6}'; }
echo
echo "the package $name: $(kib $(($(stat -c %s "$deb") / 1024))) ($(stat -c %s "$deb") bytes)"
echo "installed size of quillo alone: $(kib "$(dpkg-deb -f "$deb" Installed-Size)")"
echo "the install on a minimal Debian 12: $((packages_after - packages_before)) packages, $(kib $((used_after - used_before))) more on disk"
echo "time of the install (apt-get update and install, with the downloads): $(took "$t2" "$t3")"
exit $((failures > 0))
