#!/usr/bin/env bash
# Keeps the sources small enough to read: no file of src/ over MAX_FILE
# lines, no function over MAX_FUNCTION lines. A function is a definition at
# namespace scope or in a struct's body as .clang-format lays it out: its head
# starts at the indent of its scope and its opening brace ends the head's
# last line; its length counts from the head's first line to the brace that
# closes it (braces in strings, characters and comments do not count).
# Prints each file and function over its limit and fails on any;
# `--list N` prints every function over N lines, longest first, and fails
# on none.
#
#   check_sizes.sh SRC_DIR [--list N] [--exclude PATH]...
#
# PATH is relative to SRC_DIR (app/lint.cpp); an excluded file is neither
# counted nor listed.
set -u
src=${1:?usage: check_sizes.sh SRC_DIR [--list N] [--exclude PATH]...}
shift
max_file=600
max_function=80
list=""
excluded=()
while [ $# -gt 0 ]; do
  case $1 in
    --list) list=${2:?--list needs a number}; shift 2 ;;
    --exclude) excluded+=("${2:?--exclude needs a path}"); shift 2 ;;
    *) echo "check_sizes: unknown argument $1"; exit 2 ;;
  esac
done
cd "$src" || exit 2

files=()
while IFS= read -r -d '' f; do
  f=${f#./}
  skip=0
  for x in "${excluded[@]+"${excluded[@]}"}"; do [ "$f" = "$x" ] && skip=1; done
  [ "$skip" = 1 ] || files+=("$f")
done < <(find . \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | sort -z)

# Prints "LENGTH FILE:LINE NAME" for every function of the files named.
Functions() {
  awk '
    # Scans one file at a time; scope d is 0 at namespace level, and each
    # struct or function body pushes one: kind[d] is "class", "func" or
    # "other" (an initializer or enum), ind[d] the indent of its head.
    FNR == 1 { d = 0; head = 0 }
    {
      line = $0
      # Strings, characters and comments hold no braces that count.
      gsub(/\\./, "", line)
      gsub(/"[^"]*"/, "\"\"", line)
      gsub(/'"'"'[^'"'"']*'"'"'/, "0", line)
      gsub(/\/\*([^*]|\*[^\/])*\*\//, "", line)
      sub(/\/\/.*/, "", line)
      sub(/[ \t]+$/, "", line)
      match(line, /^ */); lead = RLENGTH
    }
    d > 0 && kind[d] != "class" {
      depth[d] += gsub(/\{/, "{", line) - gsub(/\}/, "}", line)
      if (depth[d] <= 0) {
        if (kind[d] == "func") print FNR - start[d] + 1, FILENAME ":" start[d], name[d]
        d--
      }
      next
    }
    {
      c = d > 0 ? ind[d] + 2 : 0
      if (d > 0 && lead == ind[d] && substr(line, lead + 1, 1) == "}") { d--; head = 0; next }
      if (line == "" || line ~ /^[ \t]*#/) next
      if (head == 0) {
        if (lead != c || line !~ /^ *[A-Za-z_~]/ || line ~ /^ *(public|private|protected):/) next
        head = FNR; text = line
      } else {
        text = text " " line
      }
      if (line ~ /;$/ || line ~ /\}$/ || line ~ /\};?$/) { head = 0; next }
      if (line !~ /\{$/) next
      t = text; sub(/^ */, "", t); sub(/^template *<[^>]*> */, "", t)
      if (t ~ /^(namespace|extern)/) { head = 0; next }
      d++; ind[d] = c; start[d] = head; head = 0
      depth[d] = gsub(/\{/, "{", text) - gsub(/\}/, "}", text)
      p = index(t, "("); e = index(t, "=")
      if (t ~ /^(struct|class|union)[ \t]/) kind[d] = "class"
      else if (p == 0 || t ~ /^enum/ || (e > 0 && e < p && t !~ /operator/)) kind[d] = "other"
      else {
        kind[d] = "func"
        n = substr(t, 1, p - 1); sub(/.*[ \t*&]/, "", n); name[d] = n
      }
    }
  ' "$@"
}
if [ -n "$list" ]; then
  Functions "${files[@]}" | awk -v n="$list" '$1 > n' | sort -k1,1nr
  exit 0
fi

status=0
for f in "${files[@]}"; do
  n=$(wc -l <"$f")
  if [ "$n" -gt "$max_file" ]; then
    echo "check_sizes: $f has $n lines (at most $max_file)"
    status=1
  fi
done
while read -r length where name; do
  echo "check_sizes: $name ($where) has $length lines (at most $max_function)"
  status=1
done < <(Functions "${files[@]}" | awk -v n="$max_function" '$1 > n')
exit $status
