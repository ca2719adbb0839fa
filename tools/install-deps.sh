#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; does nothing when all are present.
set -euo pipefail
packages=(build-essential cmake pkg-config git
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
          libbox2d-dev nlohmann-json3-dev libsqlite3-dev libssl-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
