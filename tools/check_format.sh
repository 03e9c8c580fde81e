#!/usr/bin/env bash
# Every C++ file of the project is laid out as .clang-format says: prints
# clang-format's complaints, each naming its file, and fails on any.
# `clang-format -i FILE` lays a file out.
#
#   check_format.sh PROJECT_DIR [CLANG_FORMAT]
set -u
root=${1:?usage: check_format.sh PROJECT_DIR [CLANG_FORMAT]}
format=${2:-clang-format}
cd "$root" || exit 2
command -v "$format" >/dev/null || { echo "check_format: $format is not installed"; exit 2; }

complaints=$(find src tests fuzz tools bench -name corpus -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print0 |
  xargs -0 "$format" --dry-run -Werror --ferror-limit=3 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  head -n 200 <<<"$complaints"
  echo "check_format: the files named above are not laid out as .clang-format says"
  exit 1
fi
