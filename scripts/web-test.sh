#!/usr/bin/env bash
# The browser build played in Debian's chromium (tests/web/run.mjs): builds the page
# (scripts/web.sh), takes playwright-core from npm (it drives the chromium on PATH and downloads
# no browser), and plays the page headless at two phone sizes. Screenshots and timings go to
# build/web/artifacts. Records are checked with the desktop codecs of the release build's
# brawlmora-unpack. Without chromium it says so and passes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v chromium >/dev/null 2>&1; then
  echo "browser tests: skipped (no chromium on PATH; bash scripts/setup.sh --test installs it)"
  exit 0
fi
unpack="build/release/tests/brawlmora-unpack"
if [[ ! -x "$unpack" ]]; then
  bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
bash scripts/web.sh
if [[ ! -d tests/web/node_modules/playwright-core || tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/run.mjs --site build/web/site --unpack "$unpack" --out build/web/artifacts
