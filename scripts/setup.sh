#!/usr/bin/env bash
# Installs the Debian packages Brawlmora needs to build, test and play, and only those that
# are missing. Quick when nothing changed. Uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfontconfig-dev fontconfig fonts-dejavu-core fonts-linuxlibertine fonts-ebgaramond
  nettle-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# Extra tools for the test run: the fuzzer toolchain.
if [[ "${1:-}" == "--test" ]]; then
  PACKAGES+=(clang libclang-rt-14-dev)
  # The install tree's check: desktop-file-validate.
  PACKAGES+=(desktop-file-utils)
  # The browser build and its tests (scripts/web-test.sh): emscripten, the icon rasteriser and
  # chromium; npm for playwright-core unless node already brings it.
  PACKAGES+=(emscripten librsvg2-bin chromium)
  if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi
fi
# The benchmark run (scripts/bench.sh): a virtual display and the table's arithmetic.
if [[ "${1:-}" == "--bench" ]]; then
  PACKAGES+=(xvfb python3)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [[ "$(id -u)" != "0" ]]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
