#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Everything comes from Debian's archive by package name; nothing else is
# fetched. Runs apt only when something is missing (as root, or with sudo).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config            # the build
  libcli11-dev nlohmann-json3-dev             # the command line; JSON for the trace, the state dump and the settings
  libsdl2-dev libimgui-dev                    # the window, its menus and dialogs
  libx11-dev                                  # frames sent to the X server without waiting for its answer
  libsdl2-mixer-dev timgm6mb-soundfont        # music (MIDI through FluidSynth), voices and effects
  libfluidsynth-dev libglib2.0-dev            # checking a soundfont, the synthesiser's messages kept quiet; the folder chooser portal
  libasound2-dev                              # ALSA's messages kept quiet where there is no sound device
  libspeechd-dev speech-dispatcher            # self-voicing through the desktop's speech service
  speech-dispatcher-espeak-ng espeak-ng       # its Japanese voice (the self-voicing test and bench use it)
  libfontconfig-dev libfreetype-dev fonts-ipafont-gothic  # the Japanese font
  libpng-dev libimagequant-dev                # screenshots and the x256 picture tool
  clang libclang-rt-14-dev                    # sanitizer and fuzzing builds
  clang-format                                # the layout check of every C++ file
  libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
  xvfb xauth xdotool imagemagick              # the real-window tests on a virtual display
  dbus-daemon                                 # the start screen's test: a session bus for a stand-in portal
  desktop-file-utils man-db                   # the install test checks the desktop entry and the man page
  vorbis-tools                                # the audio test's Ogg music (oggenc)
  valgrind                                    # the leak test of the whole demo outside the sanitizer build
  strace time                                 # bench/compare.sh: the bytes a save writes, peak resident memory
  dpkg-dev file lintian appstream             # the Debian package: cpack's dpkg-shlibdeps, its check, the metadata's
  debootstrap                                 # dist/check-deb.sh: the package on a clean Debian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing and this is not root: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
