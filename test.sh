#!/usr/bin/env bash
# Sets up, builds with the sanitizers and builds the Windows programs with mingw-w64, then runs
# the whole test suite and the Windows programs' tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
# The Linux tests run the Windows window programs under Wine, so both builds come first.
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset asan --parallel "$(nproc)"
ctest --preset windows --parallel "$(nproc)"
