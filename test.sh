#!/usr/bin/env bash
# Sets up, builds the Windows programs with mingw-w64, the web pages with Emscripten and the
# Linux programs with the sanitizers, and runs the whole test suite: the Linux one (which runs
# the Windows console programs under Wine and the web pages in Chromium and Firefox too), then
# the Windows unit tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset web >/dev/null
cmake --build --preset web
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan --parallel "$((2 * $(nproc)))"
ctest --preset windows --parallel "$((2 * $(nproc)))"
