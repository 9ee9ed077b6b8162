#!/usr/bin/env bash
# Sets up, builds, and starts a program on the sample verse: ./run.sh [mirtcolor|mirtc|mirtcwin|winmirt]
set -euo pipefail
cd "$(dirname "$0")"
program=${1:-mirtcolor}
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
cd examples
exec "../build/release/$program/$program"
