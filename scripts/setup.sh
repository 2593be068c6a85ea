#!/usr/bin/env bash
# Installs what is missing (Debian 12), then configures and builds Arcavo into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev qt6-image-formats-plugins
  libzip-dev libsqlite3-dev mdbtools-dev mdbtools libwmf-dev libemf2svg-dev fonts-urw-base35
  qt6-tools-dev qt6-tools-dev-tools libqt6help6
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin
  libxml2-utils sqlite3 zip unzip
  qt6-charts-dev libqt6opengl6-dev
  poppler-utils
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build
