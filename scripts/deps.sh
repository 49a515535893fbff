#!/usr/bin/env bash
# The one list of Debian packages the game needs to build, make its content,
# run and test. Installs whatever is missing; does nothing when all are there.
set -euo pipefail

PACKAGES=(
  g++ make cmake ninja-build pkg-config python3
  libogre-1.12-dev ogre-1.12-tools libois-dev
  libboost-dev libboost-filesystem-dev libboost-system-dev libboost-thread-dev libboost-regex-dev
  libtinyxml-dev libbullet-dev libopenal-dev libvorbis-dev libogg-dev libtheora-dev
  libgtk-3-dev libgtest-dev libgmock-dev libbenchmark-dev libgl-dev
  xvfb xauth x11-utils xdotool libgl1-mesa-dri libglx-mesa0 mesa-utils
  fonts-dejavu-core sox vorbis-tools ffmpeg imagemagick valgrind
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
