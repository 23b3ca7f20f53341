#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Brixo needs to build, run and test.
# Uses sudo when not run as root. Safe to run again: apt skips what is there.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config
  # drawing the icons at build time (resources/icon/make-icon.py), the end-to-end tests
  python3
  # toolkit, graphics, sound, fonts, images
  libwxgtk3.2-dev libglib2.0-dev libsdl2-dev libsdl2-mixer-dev libftgl-dev libfreetype-dev
  libgl-dev libglu1-mesa-dev libpng-dev libgif-dev zlib1g-dev nlohmann-json3-dev libssl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick
  libgl1-mesa-dri libglx-mesa0 mesa-utils
  # regenerating the HUD font subset (resources/font/make-hud-font.sh); not used by the build
  fonts-dejavu-core python3-fonttools
  # a kill injected at a system call (the settings file's end-to-end test)
  strace
  # installation and package checks (scripts/check-install.sh, scripts/check-package.sh)
  desktop-file-utils appstream libxml2-utils dpkg-dev file lintian gzip
  # fuzzing and sanitizers
  clang libclang-rt-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
