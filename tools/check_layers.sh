#!/usr/bin/env bash
# The floors of src/: every #include and every target_link_libraries edge
# points to the same folder or a floor below, and engine code reaches the
# machine only through the platform. Prints each break and fails on any.
#
#   check_layers.sh SRC_DIR
set -u
src=${1:?usage: check_layers.sh SRC_DIR}
cd "$src" || exit 2

# Floors, bottom first. Folders on one floor do not include each other.
declare -A floor=(
  [platform]=0 [platform/headless]=1 [platform/sdl]=1
  [resources]=2 [core]=3 [reader]=4 [graphics]=5 [sound]=5
  [message]=6 [anim]=7 [screens]=8 [save]=9 [reading]=9 [script]=10 [rollback]=11 [shell]=12 [app]=13
)
folder_of() {  # the folder a path or include names: platform/sdl, core, ...
  case $1 in
    platform/sdl/*) echo platform/sdl ;;
    platform/headless/*) echo platform/headless ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

bad=0
say() { echo "$*"; bad=1; }

# Includes.
while IFS= read -r file; do
  from=$(folder_of "$file")
  [ -n "${floor[$from]+x}" ] || continue
  while IFS= read -r inc; do
    to=$(folder_of "$inc")
    [ -n "$to" ] && [ -n "${floor[$to]+x}" ] || continue
    [ "$to" = "$from" ] && continue
    # The engine gathers every subsystem's plain records.
    [ "$file" = core/engine.h ] && [ "${inc##*/}" = records.h ] && continue
    if (( floor[$to] >= floor[$from] )); then
      say "$file includes $inc: $to is not below $from"
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

# A subsystem's records are plain data: they include only the standard
# library, the platform's types and core.
for rec in */records.h; do
  while IFS= read -r inc; do
    to=$(folder_of "$inc")
    case $to in platform|core) ;; *) say "$rec includes $inc: records include only platform/ and core/" ;; esac
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$rec")
done

# Link edges, by target: quillo_<folder> (app's are quillo_runner and quillo_window).
target_floor() {
  case $1 in
    quillo_codec|quillo_x256|quillo_imgui_sdl) echo -1 ;;  # leaf libraries with no engine code
    quillo_platform) echo 0 ;;
    quillo_headless|quillo_sdl) echo 1 ;;
    quillo_runner) echo 13 ;;
    quillo_window) echo 14 ;;
    quillo_*) local f=${1#quillo_}; [ -n "${floor[$f]+x}" ] && echo "${floor[$f]}" ;;
  esac
}
current=""
while IFS= read -r line; do
  if [[ $line =~ ^quillo_layer\((quillo_[a-z0-9_]+)\ LINKS\ ([^S]*)SOURCES ]]; then
    current=${BASH_REMATCH[1]}
    links=${BASH_REMATCH[2]}
  elif [[ $line =~ ^target_link_libraries\((quillo_[a-z0-9_]+)\ (PUBLIC|PRIVATE|INTERFACE)\ (.*)\) ]]; then
    current=${BASH_REMATCH[1]}
    links=${BASH_REMATCH[3]}
  else
    continue
  fi
  from=$(target_floor "$current")
  [ -n "$from" ] || continue
  for l in $links; do
    to=$(target_floor "$l")
    [ -n "$to" ] || continue
    if (( to >= from )); then
      say "CMakeLists.txt: $current links $l, which is not below it"
    fi
  done
done < CMakeLists.txt
# Only the window runner links the SDL backend.
if grep -nE 'quillo_sdl' CMakeLists.txt | grep -vE '^[0-9]+:(add_library\(quillo_sdl|target_link_libraries\(quillo_sdl|quillo_layer\(quillo_window)' | grep -q .; then
  say "CMakeLists.txt: quillo_sdl is linked by a target other than quillo_window"
fi

# The machine only through the platform: no SDL, no C stream files, no host
# file system, clocks, calendar time or random numbers in engine code.
while IFS= read -r hit; do
  say "$hit: reaches the machine outside platform/ and app/"
done < <(grep -nE '\bSDL_|\bfopen\b|std::filesystem|std::chrono|\btime\(|\brand\(|\bsrand\(' \
           --include='*.h' --include='*.cpp' -r . | sed 's|^\./||' | grep -vE '^(platform|app)/')

if ((bad)); then exit 1; fi
echo "layers: every include and link points down; the machine is reached only through the platform"
