#!/usr/bin/env bash
# The record owners' check on small trees of its own: each case is one line
# of code in one folder, over a fixture engine with core, reader, graphics
# and message records; the check must flag it, or pass it. Run by CTest:
#   owners_check_test.sh CHECK_OWNERS LAYERS_SCRIPT WORKDIR
set -uo pipefail

check="$1"
layers="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The fixture engine: one member per folder, as core/engine.h gathers them.
write_tree() {  # DIR
  local src="$1/src"
  mkdir -p "$src/core" "$src/reader" "$src/graphics" "$src/message"
  cat >"$src/core/engine.h" <<'H'
#pragma once
struct Engine {
  Platform& platform;
  CoreState core;
  ScriptState script;
  GraphicsState graphics;
  TextState text;
};
H
  echo 'struct CoreState { int EngineMode = 0; };' >"$src/core/records.h"
  echo 'struct ScriptState { int ActiveTimer = 0; char LineBuf[8] = {}; };' >"$src/reader/records.h"
  printf 'struct SlotRecord {\n  int placed = 0;\n};\nstruct GraphicsState {\n  int GameFont = 0;\n};\n' \
    >"$src/graphics/records.h"
  echo 'struct TextState { int CharSize = 16; };' >"$src/message/records.h"
}

# folder | the line | expected: flag or pass
cases=(
  'graphics|e.script.ActiveTimer = 0;|flag'
  'graphics|e.script.ActiveTimer += 2;|flag'
  'graphics|e.script.ActiveTimer <<= 1;|flag'
  'graphics|++e.script.ActiveTimer;|flag'
  'graphics|e.script.ActiveTimer--;|flag'
  'graphics|e.script.LineBuf[2] = 0;|flag'
  'graphics|CopyField(e.script.LineBuf, name);|flag'
  'graphics|std::memset(&e.script, 0, sizeof e.script);|flag'
  'message|ScriptState& s = e.script;|flag'
  'message|int* timer = &e.script.ActiveTimer;|flag'
  'message|for (SlotRecord& r : e.graphics.slots) r.placed = 0;|flag'
  'message|e.graphics.palette.push_back(1);|flag'
  'message|e.graphics.slots[i].placed = 1;|flag'
  'graphics|int font = e.text.GameFont;|flag'
  'graphics|if (e.text.CharSize > 0) return;|flag'
  'reader|Use(e.graphics);|flag'
  'graphics|if (e.script.ActiveTimer == 0) return;|pass'
  'graphics|bool same = e.script.ActiveTimer != 5;|pass'
  'message|const ScriptState& s = e.script;|pass'
  'message|const int* timer = &e.script.ActiveTimer;|pass'
  'message|for (const SlotRecord& r : e.graphics.slots) Draw(r);|pass'
  'message|int font = e.graphics.GameFont;|pass'
  'message|e.text.CharSize = 24;|pass'
  'graphics|e.core.EngineMode = 3;|pass'
  'graphics|// e.text.GameFont = 1;|pass'
  'graphics|Log("e.script.ActiveTimer = 0");|pass'
  'graphics|SetActiveStepTimer(e, 0);|pass'
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r folder line want <<<"$c"
  n=$((n + 1))
  dir="$work/case$n"
  write_tree "$dir"
  printf 'void Case(Engine& e) {\n  %s\n}\n' "$line" >"$dir/src/$folder/case.cpp"
  out=$(perl "$check" "$dir/src" "$layers" 2>&1)
  status=$?
  if [ "$want" = flag ]; then
    [ $status -eq 1 ] && grep -q "^$folder/case.cpp:2: " <<<"$out" || fail "$folder: '$line' is not flagged: $out"
  else
    [ $status -eq 0 ] || fail "$folder: '$line' is flagged: $out"
  fi
done

# The map comes from the records: an Engine member of a type no records.h
# defines stops the check instead of going unchecked.
dir="$work/stale"
write_tree "$dir"
sed -i 's/  TextState text;/  TextState text;\n  SaveState save;/' "$dir/src/core/engine.h"
out=$(perl "$check" "$dir/src" "$layers" 2>&1)
status=$?
[ $status -ne 0 ] && grep -q 'SaveState' <<<"$out" || fail "a member of an unknown type passes: $out"

if ((failures)); then exit 1; fi
echo "owners check: ${#cases[@]} cases and the stale map as expected"
