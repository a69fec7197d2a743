#!/usr/bin/env bash
# Installs the dependencies, builds the player, the bundled sample game and
# the tools (vxpack, vxdump, vxjs, vxbench, vxbench3d), and plays the sample
# game in a window (needs a display; without one, on a virtual screen large
# enough for the window: xvfb-run -a -s "-screen 0 1920x1080x24" ./play.sh).
# It takes no arguments: the player takes none either, it plays the game of
# its working folder.
# VX_BUILD_DIR picks the build folder (default: build). The folder is
# configured as test.sh configures it, and only the player, its run-time
# files, the sample and the tools are built: after test.sh nothing is
# rebuilt, and test.sh after this builds only what the tests add.
set -euo pipefail
cd "$(dirname "$0")"

if [ "$#" -gt 0 ]; then
  echo "play.sh takes no arguments (got: $*); to play another game, run build/vxplayer in its folder" >&2
  exit 2
fi

bash scripts/install-deps.sh

build_dir=${VX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" -j "$(nproc)" --target vxplayer vx_sample_game vxpack vxdump vxjs vxbench vxbench3d

game_dir="$build_dir/games/sample"
cd "$game_dir"
exec "../../vxplayer"
