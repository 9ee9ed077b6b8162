#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build's own:
#   wine-run.sh PREFIX [--wine-errors] PROGRAM [ARGUMENT...]
#                                        run it (the prefix is prepared first when needed)
#   wine-run.sh PREFIX [--wine-errors] --prepare
#                                        only prepare the prefix and start its server
#   wine-run.sh PREFIX [--wine-errors] --stop
#                                        end the prefix's server and wait until it is gone
#
# Wine's own messages are off, since the program's standard error is often what a test reads.
# --wine-errors keeps Wine's error messages, where only a person reads standard error (the
# Windows suite's tests and their listings): a program that Wine fails to start then says why
# instead of ending with a bare status.
#
# The first program of a Wine server session starts Wine's services, which keep that program's
# standard streams open: whoever reads them would wait for minutes. So the server is started here,
# kept running, and a throwaway program starts the services with all its streams on /dev/null,
# under a lock, before any real program runs. The server runs until --stop.
set -euo pipefail

prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=-all
if [ "${1-}" = --wine-errors ]; then
    # Debian's wine script hints at a missing 32-bit Wine unless the setting starts with -all.
    WINEDEBUG=-all,err+all
    shift
fi
export WINEDLLOVERRIDES='mscoree,mshtml='
# Console programs and tests need no display; one program on a display and another without in
# the same server session would not share a desktop.
unset DISPLAY WAYLAND_DISPLAY

quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# A step of the preparation that fails ends the script with a line saying which one and what
# Wine said, so that a test or a test listing that fails here says why. Wine's error messages go
# to a file, which no one waits on when the services keep it open; the file is gone once read.
step() {
    local status=0 errors
    errors=$(mktemp)
    WINEDEBUG=-all,err+all "$@" </dev/null >/dev/null 2>"$errors" 9>&- || status=$?
    if ((status != 0)); then
        echo "wine-run.sh: '$*' failed with status $status in $prefix" >&2
        cat "$errors" >&2
    fi
    rm -f "$errors"
    ((status == 0)) || exit "$status"
}

# Preparing, running and stopping take one lock per prefix, so a server is never being ended
# while another script starts one or its services.
lock() {
    mkdir -p "$prefix"
    exec 9>"$prefix.lock"
    flock 9
}

# Wine's fixed Windows areas, the shared user data page at 0x7ffe0000 among them, lie in the
# gigabyte above the loader (at 0x7d000000) over which the kernel places the loader's heap at
# random. Wine's preloader reserves those areas before the heap is made; without it about one
# program in 8000 finds the heap on that page and ends with status 1 before it starts. Debian
# packs the preloader on its own.
preloader=/usr/lib/wine/wine64-preloader

prepare() {
    if [ ! -x "$preloader" ]; then
        echo "wine-run.sh: $preloader is missing, without which Wine fails to start a" \
            "program now and then (scripts/setup.sh installs wine64-preloader)" >&2
        exit 1
    fi
    lock
    # A new server (status 0; 2 means one runs already) gets its services started, and the crash
    # dialog turned off, since it would hold a crashing test until its time-out.
    local status=0
    quiet wineserver -p || status=$?
    case $status in
        0)
            step wine cmd /c exit
            step wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
            ;;
        2) ;;
        *)
            echo "wine-run.sh: wineserver -p failed with status $status in $prefix" >&2
            exit "$status"
            ;;
    esac
    exec 9>&-
}

case ${1-} in
    --prepare) prepare ;;
    --stop)
        lock
        # Status 1: no server ran.
        quiet wineserver -k || true
        quiet wineserver -w || true
        ;;
    *)
        prepare
        exec wine "$@"
        ;;
esac
