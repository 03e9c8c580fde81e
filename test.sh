#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# CTest: once with g++ (warnings are errors), once with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, which also runs each fuzzer
# briefly on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ -DQUILLO_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLO_WERROR=ON -DQUILLO_SANITIZE=ON -DQUILLO_FUZZ=ON -DQUILLO_BENCH=OFF
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
