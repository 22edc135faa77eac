#!/usr/bin/env bash
# Installs every Debian package that building, generating content and testing Velmora need.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev
  libvorbisidec-dev libogg-dev libvorbis-dev
  libfreetype-dev fonts-dejavu-core fonts-liberation
  libcairo2-dev libfontconfig-dev librsvg2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev   # only the benchmark links it, to compare the rasteriser with
  clang libclang-rt-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
