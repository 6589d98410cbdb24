#!/usr/bin/env bash
# Builds the game for the browser into build/web/site: WebAssembly through Debian's emscripten,
# the page, its manifest, icons, fonts and the service worker. Installs the Debian packages it
# needs when they are missing (sudo when not root). Serve the result with scripts/web-serve.sh.
# With CI=true warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

PACKAGES=(emscripten build-essential cmake ninja-build librsvg2-bin fonts-dejavu-core fonts-linuxlibertine)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "web: installing ${missing[*]}"
  SUDO=""
  if [[ "$(id -u)" != "0" ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten tools find their node modules there.
export NODE_PATH=/usr/share/nodejs
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
build=build/web
site="$build/site"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAWLMORA_WERROR=$werror >/dev/null
else
  cmake "$build" -DBRAWLMORA_WERROR=$werror >/dev/null
fi
cmake --build "$build" -j "${BRAWLMORA_JOBS:-$(nproc)}"

mkdir -p "$site/fonts"
cp "$build/brawlmora.js" "$build/brawlmora.wasm" web/manifest.webmanifest "$site/"
cp /usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf \
   /usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf \
   /usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf \
   /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
   /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$site/fonts/"

# The app icon from the art catalogue, as SVG and as the PNG sizes home screens ask for.
icon_tool="$build/icon_svg"
if [[ ! -x "$icon_tool" ]] || [[ -n "$(find src/art web/tools -newer "$icon_tool" -print -quit)" ]]; then
  g++ -std=c++20 -O1 -ffp-contract=off -Isrc web/tools/icon_svg.cpp src/art/*.cpp -o "$icon_tool"
fi
"$icon_tool" > "$site/icon.svg"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" -b '#07080d' "$site/icon.svg" -o "$site/icon-$size.png"
done

# The build's fingerprint names its files in the page (no cache mixes two builds) and makes a
# new offline copy in the service worker.
version="$(cat "$site"/brawlmora.js "$site"/brawlmora.wasm web/index.html web/sw.js "$site"/manifest.webmanifest | md5sum | cut -c1-12)"
sed "s/@BUILD_VERSION@/$version/g" web/index.html > "$site/index.html"
sed "s/@BUILD_VERSION@/$version/g" web/sw.js > "$site/sw.js"
echo "web: built $site ($(du -sh "$site" | cut -f1)); serve it with: bash scripts/web-serve.sh"
