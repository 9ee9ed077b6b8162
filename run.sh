#!/usr/bin/env bash
# Sets up, builds, and starts a program: ./run.sh [mirtcolor|mirtc|mirtcwin|winmirt [ARGUMENT...]]
# ./run.sh web builds the web site of the four programs and serves it on a local port.
set -euo pipefail
# A verse file the caller names is found from where the caller is.
caller_directory=$PWD
cd "$(dirname "$0")"
repository=$PWD
programs=(mirtcolor mirtc mirtcwin winmirt)

usage() {
    echo "usage: ./run.sh [PROGRAM [FILE]]"
    echo "Installs what is missing, builds PROGRAM with the release preset and starts it (mirtcolor"
    echo "when none is named): on the sample verse in examples/, or on FILE, a verse file of your own,"
    echo "from the folder you are in. Any other arguments after PROGRAM (--help, --version) go to"
    echo "it as well. The programs:"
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
shift $(($# > 0 ? 1 : 0))
if [ "$program" = web ]; then
    if [ $# -gt 0 ]; then
        echo "run.sh: web takes no arguments; see ./run.sh --help" >&2
        exit 2
    fi
    serve_web
fi
# Standard output is the program's (mirtc's pages may be redirected): the build reports on
# standard error.
scripts/setup.sh >&2
cmake --preset release >/dev/null
# Only the program (and, for the window programs, their desktop module), not the test suite.
cmake --build --preset release --target "$program" >&2
executable="$repository/build/release/$program/$program"
if [ $# -eq 0 ]; then
    cd examples
else
    cd "$caller_directory"
fi
exec "$executable" "$@"
