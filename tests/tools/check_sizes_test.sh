#!/usr/bin/env bash
# tools/check_sizes.sh on small trees written here, one case a row: what it
# must pass, and what it must name when it fails.
#
#   check_sizes_test.sh CHECK_SIZES WORK_DIR
set -u
check=${1:?usage: check_sizes_test.sh CHECK_SIZES WORK_DIR}
work=${2:?usage: check_sizes_test.sh CHECK_SIZES WORK_DIR}
rm -rf "$work" && mkdir -p "$work" || exit 2

# A function of LINES lines in all, its head at INDENT spaces:
# Body NAME LINES INDENT [HEAD_PREFIX]
Body() {
  local pad
  pad=$(printf '%*s' "$3" '')
  echo "${pad}${4:-void }$1(int a) {"
  for ((i = 2; i < $2; ++i)); do echo "${pad}  a += $i;"; done
  echo "${pad}}"
}

# Each case writes src/ into its folder; then: the exit status wanted, a
# text the output must hold (none when empty), and the check's extra
# arguments, between bars.
Case_AtTheLimit() { { echo "namespace q {"; Body Eighty 80 0; echo "}  // namespace q"; } >src/a.cpp; }
Case_OverTheLimit() { { echo "namespace q {"; Body Long 81 0; echo "}  // namespace q"; } >src/a.cpp; }
Case_QualifiedName() { Body Thing::Long 81 0 "int " >src/a.cpp; }
Case_InAStruct() { { echo "struct S {"; Body Member 81 2; echo "};"; } >src/a.h; }
Case_Template() { { echo "template <typename T>"; Body Long 81 0 "T "; } >src/a.h; }
Case_MultiLineHead() {
  { echo "void Long(int a,"; echo "          int b) {"; for ((i = 0; i < 79; ++i)); do echo "  a += b;"; done; echo "}"; } >src/a.cpp
}
Case_BracesInTextDoNotCount() {
  {
    echo 'void Short() {'
    echo '  const char* open = "{{ {";'
    echo "  char close = '}';"
    echo '  // } a brace in a comment'
    echo '  /* } and one more */'
    echo '}'
    Body Long 81 0
  } >src/a.cpp
}
Case_TablesAreNoFunctions() {
  { echo "const int kTable[] = {"; for ((i = 0; i < 100; ++i)); do echo "    $i,"; done; echo "};"; } >src/a.cpp
}
Case_ANestedLambdaIsPartOfItsFunction() {
  {
    echo "void Outer() {"
    echo "  auto f = [] {"
    for ((i = 0; i < 40; ++i)); do echo "    Call();"; done
    echo "  };"
    echo "}"
    Body Fine 80 0
  } >src/a.cpp
}
Case_LongFile() { for ((i = 0; i < 601; ++i)); do echo "// line $i"; done >src/big.cpp; }
Case_LongFileExcluded() { Case_LongFile; }
Case_FileAtTheLimit() { for ((i = 0; i < 600; ++i)); do echo "// line $i"; done >src/big.cpp; }

status=0
while IFS="|" read -r name want text args; do
  name=$(echo $name) want=$(echo $want) text=$(echo $text) args=$(echo $args)
  [ -n "$name" ] || continue
  mkdir -p "$work/$name/src"
  (cd "$work/$name" && "Case_$name")
  # shellcheck disable=SC2086
  out=$(bash "$check" "$work/$name/src" $args 2>&1)
  got=$?
  if [ "$got" != "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: exit $got (wanted $want), output:"
    echo "$out"
    status=1
  fi
done <<'CASES'
AtTheLimit                       | 0 |                                    |
OverTheLimit                     | 1 | Long (a.cpp:2) has 81 lines        |
QualifiedName                    | 1 | Thing::Long (a.cpp:1) has 81 lines |
InAStruct                        | 1 | Member (a.h:2) has 81 lines        |
Template                         | 1 | Long (a.h:1) has 82 lines          |
MultiLineHead                    | 1 | Long (a.cpp:1) has 82 lines        |
BracesInTextDoNotCount           | 1 | Long (a.cpp:7) has 81 lines        |
TablesAreNoFunctions             | 0 |                                    |
ANestedLambdaIsPartOfItsFunction | 0 |                                    |
FileAtTheLimit                   | 0 |                                    |
LongFile                         | 1 | big.cpp has 601 lines              |
LongFileExcluded                 | 0 |                                    | --exclude big.cpp
CASES
exit $status
