#!/usr/bin/env bash
# Installs the dependencies, builds the player, the bundled sample game and
# the tools (vxpack, vxdump, vxjs, vxbench, vxbench3d), and plays the sample
# game in a window (needs a display, and says so before anything else without
# one; on a virtual screen large enough for the window:
# xvfb-run -a -s "-screen 0 1920x1080x24" ./play.sh).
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

# Without a display the player would refuse to start once built: it says so
# first, in the player's own words (a display named but not reached is the
# player's to tell).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "[main] no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one): run the player on a desktop or under xvfb-run, or set SDL_VIDEODRIVER=offscreen to play without a window" >&2
  exit 1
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
