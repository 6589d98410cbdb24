#!/usr/bin/env bash
# The long crash test: a child process plays and saves in a loop and is killed with SIGKILL at
# random moments, 1,000 times (CI runs 50); after every kill each record must load, no group of
# records may be torn and nothing finished may be lost. Usage: crash-soak.sh [KILLS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
BRAWLMORA_CRASH_KILLS="${1:-1000}" build/release/tests/brawlmora_tests \
  --gtest_filter='CrashTest.KilledAtRandomMomentsNothingFinishedIsLost'
