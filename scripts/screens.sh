#!/usr/bin/env bash
# Draws every screen a player meets into one folder of PNGs (720 x 1280), so a reviewer sees
# them all in a minute: the fight at its busiest, the score screen of each class at ranks 0 and
# 20, the menus, panels and dialogs. Usage: scripts/screens.sh [FOLDER] (default build/screens).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
out="${1:-build/screens}"
bash scripts/setup.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
mkdir -p "$out"
BM_RENDER_DIR="$(cd "$out" && pwd)" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  build/release/tests/brawlmora_render_tests --gtest_filter='*Tour*' --gtest_brief=1
echo "screens: $(ls "$out"/*.png | wc -l) pictures in $out"
