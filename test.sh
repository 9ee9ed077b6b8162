#!/usr/bin/env bash
# Sets up, builds with the sanitizers and runs the whole test suite; then builds the Windows
# programs with mingw-w64 and runs their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan --parallel "$(nproc)"
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows --parallel "$(nproc)"
