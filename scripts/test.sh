#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. In CI (CI=true) warnings are errors and
# the whole suite also runs once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh --test

jobs="$(nproc)"
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi

if [[ "${CI:-}" == "true" || "${BRAWLMORA_SANITIZE:-}" == "1" ]]; then
  echo "== sanitizer build (address, undefined)"
  bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DBRAWLMORA_SANITIZE=ON -DBRAWLMORA_WERROR=$werror
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600
fi

echo "== release build"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DBRAWLMORA_WERROR=$werror -DBRAWLMORA_BENCH=ON
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

echo "== browser build and tests"
bash scripts/web-test.sh
