#!/usr/bin/env bash
# Sets up, builds, and starts a program: ./run.sh [mirtcolor|mirtc|mirtcwin|winmirt [ARGUMENT...]]
set -euo pipefail
# A verse file the caller names is found from where the caller is.
caller_directory=$PWD
cd "$(dirname "$0")"
repository=$PWD
programs=(mirtcolor mirtc mirtcwin winmirt)

usage() {
    echo "usage: ./run.sh [PROGRAM [FILE]]"
    echo "Installs what is missing, builds the release preset and starts PROGRAM (mirtcolor when"
    echo "none is named): on the sample verse in examples/, or on FILE, a verse file of your own,"
    echo "from the folder you are in. Any other arguments after PROGRAM (--help, --version) go to"
    echo "it as well. The programs:"
    echo "  mirtcolor  pages of verse on the terminal, a new colour pair every page"
    echo "  mirtc      plain pages through standard output, in the terminal's own colours"
    echo "  mirtcwin   pages in a text window: a desktop window, or the terminal"
    echo "  winmirt    pages in a text window, read by its own 80-column reader"
}

program=${1:-mirtcolor}
case $program in
--help | -h)
    usage
    exit 0
    ;;
mirtcolor | mirtc | mirtcwin | winmirt) ;;
*)
    printf 'run.sh: no program named %q; the programs are: %s\n' "$program" "${programs[*]}" >&2
    usage >&2
    exit 2
    ;;
esac
shift $(($# > 0 ? 1 : 0))
# Standard output is the program's (mirtc's pages may be redirected): the build reports on
# standard error.
scripts/setup.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release >&2
executable="$repository/build/release/$program/$program"
if [ $# -eq 0 ]; then
    cd examples
else
    cd "$caller_directory"
fi
exec "$executable" "$@"
