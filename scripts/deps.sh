#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libepoxy-dev libpng-dev libdeflate-dev libfreetype-dev libtinyxml2-dev zlib1g-dev
    nlohmann-json3-dev
    libgl1-mesa-dri libegl-mesa0 libgles-dev
    xvfb xauth
    librsvg2-bin sox libsox-fmt-mp3 lame espeak-ng festival festvox-us-slt-hts imagemagick
    fonts-dseg fonts-comfortaa fonts-quicksand fonts-dejavu-core fontconfig
    default-jdk-headless
    clang clang-format libclang-rt-dev
)

missing=()
for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
