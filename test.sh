#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the whole test suite.
# Tests that need a display run under a virtual X server.
# Extra arguments go to ctest (for example: ./test.sh -L gl, ./test.sh -R VxLog).
# VX_BUILD_DIR picks the build folder (default: build); VX_CMAKE_ARGS adds
# configuration options (for example: VX_CMAKE_ARGS=-DVX_SANITIZE=ON).
# The tests are always configured in (a folder configured without them gets
# them back), and finding no test at all is a failure.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

bash scripts/install-deps.sh

build_dir=${VX_BUILD_DIR:-build}
jobs=$(nproc)
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DVX_BUILD_TESTS=ON ${VX_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$jobs"

cd "$build_dir"
export SDL_AUDIODRIVER=dummy
if [ "${VX_SANITIZE_RUN:-}" = 1 ] || grep -q '^VX_SANITIZE:BOOL=ON' CMakeCache.txt; then
  # Mesa's own allocations are reported as leaks; the rest of ASan stays on.
  export ASAN_OPTIONS=detect_leaks=0
fi
if grep -q '^VX_TSAN:BOOL=ON' CMakeCache.txt; then
  # Mesa's software renderer is not instrumented: its own locking is not
  # taken for races.
  export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp ${TSAN_OPTIONS:-}"
fi
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --output-on-failure --no-tests=error --timeout 300 -j "$jobs" "$@"
