#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the Windows programs with mingw-w64, the Linux
# ones with the sanitizers, the release build users get, and a build with clang, the second
# compiler, which is built only. Then the Linux suite on the sanitizer build (which runs the
# Windows programs under Wine too), the suite on the release build (its package included), and
# the Windows unit tests and packages under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
for preset in windows asan release clang; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
jobs=$((2 * $(nproc)))
ctest --preset asan --parallel "$jobs"
ctest --preset release --parallel "$jobs"
ctest --preset windows --parallel "$jobs"
