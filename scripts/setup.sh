#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need; skips what is there.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6svg6-dev libqt6core5compat6-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libplist-dev libexiv2-dev libarchive-dev libsimdjson-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  sqlite3 poppler-utils fonts-dejavu-core attr openssl zip libimage-exiftool-perl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
