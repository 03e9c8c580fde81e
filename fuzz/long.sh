#!/usr/bin/env bash
# Runs the fuzzers side by side for a given time and prints what each did.
#
#   fuzz/long.sh SECONDS [--copies N] [--build DIR] [--work DIR] [TARGET[:COPIES] ...]
#
# SECONDS    how long every fuzzer runs (wall time)
# --copies N how many processes each fuzzer runs, unless TARGET:COPIES says
# --build    the fuzz build (default build-asan, configured with -DQUILLO_FUZZ=ON)
# --work     where the work corpora, logs and findings go (default: a new
#            folder under /tmp, kept and named at the end)
# TARGET     the fuzzers to run (default: every one the build lists)
#
# The fuzzers and their flags come from the build's fuzz/targets.tsv, which
# CMake writes from fuzz/CMakeLists.txt, so a run here uses the same flags as
# the CTest smoke. Every process fuzzes its own copy of the seeds. A process
# that stops on a finding (crash, leak, timeout, out of memory) starts again
# on its corpus for the time that is left. The table gives per fuzzer: the
# wall seconds, the processes, the executions of all of them (libFuzzer's
# final statistics), the corpus (files in the largest work corpus) and the
# findings; the exit status is 1 when there was any finding.
set -euo pipefail

usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

[[ $# -ge 1 && $1 =~ ^[0-9]+$ ]] || usage
seconds=$1
shift
copies=1
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-asan
work=
wanted=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --copies) copies=${2:?}; shift 2 ;;
    --build) build=$(cd "${2:?}" && pwd); shift 2 ;;
    --work) work=${2:?}; shift 2 ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) wanted+=("$1"); shift ;;
  esac
done
table=$build/fuzz/targets.tsv
[[ -f $table ]] || { echo "long.sh: no $table (configure the build with -DQUILLO_FUZZ=ON)" >&2; exit 2; }
if [[ -z $work ]]; then work=$(mktemp -d /tmp/quillo-fuzz.XXXXXX); fi
mkdir -p "$work"
work=$(cd "$work" && pwd)

declare -A program seeds flags count
order=()
while IFS=$'\t' read -r name exe seed rest; do
  [[ -n $name ]] || continue
  program[$name]=$exe
  seeds[$name]=$seed
  flags[$name]=$rest
  order+=("$name")
done <"$table"

run=()
if [[ ${#wanted[@]} -eq 0 ]]; then
  for t in "${order[@]}"; do run+=("$t"); count[$t]=$copies; done
else
  for w in "${wanted[@]}"; do
    t=${w%%:*}
    n=$copies
    [[ $w == *:* ]] && n=${w#*:}
    [[ -n ${program[$t]:-} ]] || { echo "long.sh: no fuzzer $t in $table" >&2; exit 2; }
    [[ $n =~ ^[1-9][0-9]*$ ]] || usage
    run+=("$t")
    count[$t]=$n
  done
fi

# One process's life: runs until the time is up, again after each finding.
fuzz_copy() {
  local t=$1 i=$2 dir=$work/$1.$2
  local -a extra
  IFS=$'\t' read -r -a extra <<<"${flags[$t]}"
  mkdir -p "$dir/corpus" "$dir/findings"
  cp -r "${seeds[$t]}/." "$dir/corpus/" 2>/dev/null || true
  local start end left runs=0
  start=$(date +%s)
  end=$((start + seconds))
  while :; do
    left=$((end - $(date +%s)))
    [[ $left -gt 0 ]] || break
    runs=$((runs + 1))
    # Leaks count as findings; the work folder is the current one, so that
    # nothing a fuzzer might write lands elsewhere.
    (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:${ASAN_OPTIONS:-} \
      "${program[$t]}" -max_total_time="$left" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/" "${extra[@]}" "$dir/corpus" >"$dir/log.$runs" 2>&1) || true
    # A run that found nothing ended on the time; stop after too many restarts.
    [[ $runs -lt 50 ]] || break
    grep -q "DONE" "$dir/log.$runs" && break
  done
  echo $(($(date +%s) - start)) >"$dir/seconds"
}

total=0
for t in "${run[@]}"; do total=$((total + count[$t])); done
echo "long.sh: ${#run[@]} fuzzers, $total processes, $seconds s each; work folder $work" >&2
pids=()
for t in "${run[@]}"; do
  for ((i = 1; i <= count[$t]; i++)); do
    fuzz_copy "$t" "$i" &
    pids+=($!)
  done
done
for p in "${pids[@]}"; do wait "$p" || true; done

found=0
printf '%-14s %8s %7s %14s %8s %9s\n' target seconds copies executions corpus findings
for t in "${run[@]}"; do
  execs=0 corpus=0 finds=0 wall=0
  for ((i = 1; i <= count[$t]; i++)); do
    dir=$work/$t.$i
    for log in "$dir"/log.*; do
      [[ -f $log ]] || continue
      n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -1)
      if [[ -z $n ]]; then
        # No final statistics (a crash): the last progress line's count.
        n=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
      fi
      execs=$((execs + ${n:-0}))
    done
    c=$(find "$dir/corpus" -type f | wc -l)
    [[ $c -gt $corpus ]] && corpus=$c
    f=$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) |
      wc -l)
    finds=$((finds + f))
    s=$(cat "$dir/seconds" 2>/dev/null || echo 0)
    [[ $s -gt $wall ]] && wall=$s
  done
  printf '%-14s %8d %7d %14d %8d %9d\n' "$t" "$wall" "${count[$t]}" "$execs" "$corpus" "$finds"
  found=$((found + finds))
done
if [[ $found -gt 0 ]]; then
  echo "findings:"
  find "$work" -path '*/findings/*' -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) |
    sort | sed 's/^/  /'
  exit 1
fi
