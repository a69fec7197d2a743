#!/usr/bin/env bash
# Installs the dependencies, builds the player and the bundled sample game,
# and plays the sample game in a window (needs a display; without one:
# xvfb-run -a ./play.sh). Extra arguments go to the player.
# VX_BUILD_DIR picks the build folder (default: build). The folder is
# configured as test.sh configures it, and only the player, its run-time
# files and the sample are built: after test.sh nothing is rebuilt, and
# test.sh after this builds only what the tests add.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

build_dir=${VX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" -j "$(nproc)" --target vxplayer vx_sample_game

game_dir="$build_dir/games/sample"
cd "$game_dir"
exec "../../vxplayer" "$@"
