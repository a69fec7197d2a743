#!/usr/bin/env bash
# Checks that every C++ file under source/, tests/ and tools/ is laid out as
# .clang-format says; names each file that is not and exits 1.
# With --fix, formats those files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then
  mode=(-i)
fi
git ls-files -z -- 'source/*.h' 'source/*.cpp' 'tests/*.h' 'tests/*.cpp' 'tools/*.h' 'tools/*.cpp' |
  xargs -0 -r clang-format "${mode[@]}"
