#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Sourced by play.sh and test.sh; safe to run again (installs only what is missing).
set -euo pipefail

PLUMBRICK_PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config
  # the platform layer
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
  # the asset generator
  libcairo2-dev libjpeg-dev libpng-dev fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (clang's libFuzzer runtime)
  clang libclang-rt-14-dev
  # end-to-end tests in a real window
  xvfb xauth xdotool x11-apps x11-utils netpbm sox
  # fault injection: which files the game opens, and a kill at the worst moment
  strace
)

missing=()
for p in "${PLUMBRICK_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
