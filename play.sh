#!/usr/bin/env bash
# Installs the dependencies, builds the player, the bundled sample game and
# the tools (vxpack, vxdump, vxjs, vxbench, vxbench3d, vxbenchjs), and plays the sample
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

# Whether the X display DISPLAY names may be reached: false only where it
# surely cannot be, a display of this machine whose server's socket is
# nowhere (neither a file nor an abstract socket) or one of another host that
# takes no connection; a form not judged here (a protocol, a socket's path,
# an IPv6 or DECnet address) is the player's to judge.
x_display_reachable() {
  local name=$1 host number socket
  case "$name" in
    */* | *::* | *:*:*) return 0 ;;
    *:*) ;;
    *) return 0 ;;
  esac
  host=${name%:*}
  number=${name#*:}
  number=${number%%.*}
  case "$number" in
    '' | *[!0-9]*) return 0 ;;
  esac
  if [ -z "$host" ] || [ "$host" = unix ]; then
    socket=/tmp/.X11-unix/X$number
    [ -S "$socket" ] && return 0
    [ -r /proc/net/unix ] || return 0
    awk -v socket="@$socket" '$NF == socket { found = 1 } END { exit !found }' /proc/net/unix
    return
  fi
  # The host and port go to the inner shell as its arguments.
  # shellcheck disable=SC2016
  timeout 2 bash -c 'exec 3<>"/dev/tcp/$0/$1"' "$host" "$((6000 + number))" 2>/dev/null
}

# Whether the Wayland display WAYLAND_DISPLAY names may be reached: its
# socket is there (a relative name lies under XDG_RUNTIME_DIR).
wayland_display_reachable() {
  local name=$1 folder=${XDG_RUNTIME_DIR:-}
  if [ "$name" != "${name#/}" ]; then
    [ -S "$name" ]
  elif [ "$folder" != "${folder#/}" ]; then
    [ -S "$folder/$name" ]
  else
    return 1
  fi
}

# Without a display the player would refuse to start once built: it says so
# first, in the player's own words (a display that seems reachable and is not
# is still the player's to tell, once built).
if [ -z "${SDL_VIDEODRIVER:-}" ] && ! { [ -n "${DISPLAY:-}" ] && x_display_reachable "$DISPLAY"; } &&
  ! { [ -n "${WAYLAND_DISPLAY:-}" ] && wayland_display_reachable "$WAYLAND_DISPLAY"; }; then
  echo "[main] no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one): run the player on a desktop or under xvfb-run, or set SDL_VIDEODRIVER=offscreen to play without a window" >&2
  exit 1
fi

bash scripts/install-deps.sh

build_dir=${VX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja
fi
cmake --build "$build_dir" -j "$(nproc)" --target vxplayer vx_sample_game vxpack vxdump vxjs vxbench vxbench3d vxbenchjs

game_dir="$build_dir/games/sample"
cd "$game_dir"
exec "../../vxplayer"
