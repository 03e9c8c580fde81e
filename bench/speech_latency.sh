#!/usr/bin/env bash
# The time from a page's Speak to its first spoken word, with a real
# speech-dispatcher of its own (espeak-ng into libao's null output, so no
# sound card is needed), as tests/e2e/voicing_window_test.sh starts it:
#   bench/speech_latency.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build="${1:?usage: speech_latency.sh BUILD_DIR [ROUNDS]}"
rounds="${2:-20}"
sd=$(mktemp -d)
mkdir -p "$sd/conf/modules" "$sd/log" "$sd/home"
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$sd/conf/modules/"
cat >"$sd/conf/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
echo "default_driver=null" >"$sd/home/.libao"
HOME="$sd/home" XDG_CONFIG_HOME="$sd/home/.config" speech-dispatcher -s -t 0 -C "$sd/conf" -S "$sd/sock" \
  -L "$sd/log" -P "$sd/pid" >/dev/null 2>&1 &
sd_pid=$!
trap 'kill -TERM $sd_pid 2>/dev/null || true; wait $sd_pid 2>/dev/null || true; rm -rf "$sd"' EXIT
for _ in $(seq 100); do
  [ -S "$sd/sock" ] && break
  sleep 0.1
done
SPEECHD_ADDRESS="unix_socket:$sd/sock" "$build/bench/quillo_bench_speech" "$rounds"
