#!/usr/bin/env bash
# Installs the dependencies, builds the player and the bundled sample game,
# and plays the sample game in a window.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

build_dir=${VX_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DVX_BUILD_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)"

game_dir="$build_dir/games/sample"
mkdir -p "$game_dir"
cd "$game_dir"
exec "../../vxplayer" "$@"
