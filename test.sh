#!/usr/bin/env bash
# Sets up, builds the Windows programs with mingw-w64 and the Linux ones with the sanitizers,
# and runs the whole test suite: the Linux one (which runs the Windows console programs under
# Wine too), then the Windows unit tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan --parallel "$((2 * $(nproc)))"
ctest --preset windows --parallel "$((2 * $(nproc)))"
