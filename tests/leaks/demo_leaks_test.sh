#!/usr/bin/env bash
# The complete demo game played headless to its end under a leak checker:
# LeakSanitizer (the sanitizer build's quillo) or valgrind's memcheck (any
# other build). Two runs, each from a fresh configuration folder:
#   autoplay  --autoplay alone, from the title through every scenario and
#             bonus part to the staff roll and out through the exit;
#   menus     a save and a load through the menu bar, the text history, the
#             settings panel and a setting from the command line (so the
#             settings file is written), the quick slot and the save and
#             load screen (a save with its thumbnail, a load), then
#             --autoplay to the end.
# Every run must play the game to its end and leave no byte lost: for
# valgrind neither definitely, indirectly nor possibly lost (memory still
# reachable at exit, the system libraries' caches, is not a leak).
#
#   demo_leaks_test.sh lsan QUILLO GAME_DIR WORKDIR
#   demo_leaks_test.sh valgrind QUILLO GAME_DIR WORKDIR VALGRIND
set -euo pipefail

mode="$1"
quillo="$2"
game="$3"
work="$4"
valgrind="${5:-}"
case "$mode" in
  lsan) ;;
  valgrind)
    if [ -z "$valgrind" ] || ! command -v "$valgrind" >/dev/null; then
      echo "skipped: valgrind is not installed (tools/install-deps.sh installs it)"
      exit 77
    fi
    ;;
  *) echo "usage: $0 lsan|valgrind QUILLO GAME_DIR WORKDIR [VALGRIND]" >&2; exit 2 ;;
esac
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The menus run: into the first scenario's story (as demo/screenshot.txt
# goes), a save to slot 2 and its load (slot 1 is the one the second
# scenario's story loads by itself), the history opened and scrolled back
# out, the settings panel, and on.
cat > "$work/menus.txt" <<'EOF'
until-idle
click 320 240     # the logo
until-idle
click 320 127     # from the beginning
until-idle
click 320 159     # the first scenario
until-idle
click 320 240     # welcome
until-idle
click 320 240     # saving
until-idle
click 555 420     # the name input's end button
until-idle
click 320 240     # the name
until-idle
click 320 240     # the chapter's title
until-idle
answer yes
command 40002     # save to slot 2
until-idle
click 320 240
until-idle
answer yes
command 40007     # load slot 2
until-idle
wheel up
wheel up
wheel down
wheel down
wheel down
key f1
until-idle
key f5            # the quick slot
slots save 9      # slot 10 of the save and load screen
key f2
until-idle
key f9
until-idle
slots load 9
answer yes
key f2
until-idle
EOF

# run NAME [QUILLO OPTIONS...]: plays the demo under the checker; its
# output goes to WORKDIR/NAME.out, the checker's report to NAME.log.
run() {
  local name="$1"
  shift
  local dir="$work/$name"
  mkdir -p "$dir"
  local prefix
  prefix="$(realpath --relative-to="$game" "$dir")/"
  local cmd=("$quillo" --game "$game" --headless --autoplay "$@" "$prefix")
  local rc=0
  if [ "$mode" = lsan ]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:log_path="$dir/lsan" \
      "${cmd[@]}" >"$dir/out" 2>"$dir/err" || rc=$?
    cat "$dir"/lsan.* >"$dir/log" 2>/dev/null || : >"$dir/log"
  else
    "$valgrind" --leak-check=full --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
      --log-file="$dir/log" "${cmd[@]}" >"$dir/out" 2>"$dir/err" || rc=$?
  fi
  if ! grep -q "the window closed" "$dir/out"; then
    fail "$name: the demo did not play to its end (exit code $rc): $(cat "$dir/out" "$dir/err")"
    return
  fi
  if [ "$mode" = lsan ]; then
    if [ "$rc" -ne 0 ] || [ -s "$dir/log" ]; then
      fail "$name: exit code $rc under LeakSanitizer:"
      cat "$dir/log" "$dir/err"
      return
    fi
    echo "ok: $name: the whole demo, no leak under LeakSanitizer"
    return
  fi
  # valgrind: its verdict, and the three kinds of loss spelled out.
  grep -q "HEAP SUMMARY" "$dir/log" || { fail "$name: valgrind wrote no heap summary"; cat "$dir/log"; return; }
  local lost=""
  if ! grep -q "All heap blocks were freed" "$dir/log"; then
    for kind in "definitely lost" "indirectly lost" "possibly lost"; do
      local line
      line=$(grep -m 1 "$kind:" "$dir/log" || true)
      [[ "$line" =~ $kind:\ 0\ bytes\ in\ 0\ blocks ]] || lost+=" ${line#*== }"
    done
  fi
  if [ "$rc" -ne 0 ] || [ -n "$lost" ]; then
    fail "$name: exit code $rc under valgrind;$lost"
    cat "$dir/log"
    return
  fi
  echo "ok: $name: the whole demo, 0 bytes lost under valgrind ($(grep -m 1 "total heap usage" "$dir/log" | sed 's/.*usage: //'))"
}

run autoplay
run menus --input "$work/menus.txt" --history 300
[ -s "$work/menus/savedata.001" ] || fail "menus: the save to slot 2 was not written"
[ -s "$work/menus/quillo-settings.json" ] || fail "menus: the settings file was not written"
[ -s "$work/menus/quillo-saves/quicksave" ] || fail "menus: the quick slot was not written"
[ -s "$work/menus/quillo-saves/savedata.009.png" ] || fail "menus: slot 10 of the save screen has no thumbnail"
exit $((failures > 0))
