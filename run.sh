#!/usr/bin/env bash
# Sets up, builds, and starts a program on the sample verse: ./run.sh [mirtcolor|mirtc|mirtcwin|winmirt]
# ./run.sh web builds the web site of the four programs and serves it on a local port.
set -euo pipefail
cd "$(dirname "$0")"
programs=(mirtcolor mirtc mirtcwin winmirt)

usage() {
    echo "usage: ./run.sh [PROGRAM]"
    echo "Installs what is missing, builds PROGRAM (mirtcolor when none is named) with the release"
    echo "preset and starts it in examples/, on the sample verse. The programs:"
    echo "  mirtcolor  pages of verse on the terminal, a new colour pair every page"
    echo "  mirtc      plain pages through standard output, in the terminal's own colours"
    echo "  mirtcwin   pages in a text window: a desktop window, or the terminal"
    echo "  winmirt    pages in a text window, read by its own 80-column reader"
    echo "./run.sh web builds the four programs' web pages and serves them on 127.0.0.1, port 8000"
    echo "(PORT=N ./run.sh web for another), printing the address to open in a browser."
}

serve_web() {
    scripts/setup.sh
    cmake --preset web >/dev/null
    cmake --build --preset web
    local port=${PORT:-8000}
    echo "The site is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
}

program=${1:-mirtcolor}
case $program in
--help | -h)
    usage
    exit 0
    ;;
mirtcolor | mirtc | mirtcwin | winmirt | web) ;;
*)
    printf 'run.sh: no program named %q; the programs are: %s\n' "$program" "${programs[*]}" >&2
    usage >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "run.sh: one program at a time; see ./run.sh --help" >&2
    exit 2
fi
if [ "$program" = web ]; then serve_web; fi
scripts/setup.sh
cmake --preset release >/dev/null
# Only the program (and, for the window programs, their desktop module), not the test suite.
cmake --build --preset release --target "$program"
cd examples
exec "../build/release/$program/$program"
