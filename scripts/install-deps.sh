#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the developer tools need.
# Idempotent: packages already present are left alone; the package lists are
# refreshed only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld git clang-format
  libgtest-dev libgmock-dev
  zlib1g-dev libzip-dev zipcmp zipmerge ziptool
  libmsgpack-cxx-dev libboost-dev
  libbox2d-dev libbullet-dev
  libmozjs-102-dev
  libglew-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libsdl2-dev libsdl2-mixer-dev
  libstb-dev libpugixml-dev libglm-dev nlohmann-json3-dev
  xvfb xauth libx11-dev xfonts-base
  7zip zip
  lame vorbis-tools
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
