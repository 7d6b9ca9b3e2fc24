#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Wyndale needs.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev
  libssl-dev zlib1g-dev libdeflate-dev libminizip-dev libirrlicht-dev
  clang libclang-rt-14-dev openssl
  libode-dev libgl-dev libx11-dev libgl1-mesa-dri
  xvfb xauth xdotool imagemagick
  libcairo2-dev libfreetype-dev fontconfig fonts-dejavu-core fonts-liberation2
  fonts-adf-romande fonts-yanone-kaffeesatz fonts-bebas-neue espeak-ng
  libopenal-dev libmpg123-dev libmpeg2-4-dev libavformat-dev libavcodec-dev libswscale-dev
  sox ffmpeg
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
