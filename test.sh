#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. It builds the Windows programs with mingw-w64,
# the web pages with Emscripten, the Linux programs with the sanitizers, the release build users
# get, and a build with clang, the second compiler, which is built only. Then it runs the Linux
# suite on the sanitizer build (which runs the Windows console programs under Wine and the web
# pages in Chromium and Firefox too), the suite on the release build (its package included), and
# the Windows unit tests and packages under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
for preset in windows web asan release clang; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
jobs=$((2 * $(nproc)))
ctest --preset asan --parallel "$jobs"
ctest --preset release --parallel "$jobs"
ctest --preset windows --parallel "$jobs"
