#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build's own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]   run it (the prefix is prepared first when needed)
#   wine-run.sh PREFIX --prepare               only prepare the prefix and start its server
#   wine-run.sh PREFIX --stop                  end the prefix's server and wait until it is gone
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
export WINEDLLOVERRIDES='mscoree,mshtml='
# Console programs and tests need no display; one program on a display and another without in
# the same server session would not share a desktop.
unset DISPLAY WAYLAND_DISPLAY

quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

prepare() {
    mkdir -p "$prefix"
    exec 9>"$prefix.lock"
    flock 9
    # A new server (status 0; 2 means one runs already) gets its services started, and the crash
    # dialog turned off, since it would hold a crashing test until its time-out.
    if quiet wineserver -p; then
        quiet wine cmd /c exit
        quiet wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    fi
    exec 9>&-
}

case ${1-} in
    --prepare) prepare ;;
    --stop)
        quiet wineserver -k || true
        quiet wineserver -w || true
        ;;
    *)
        prepare
        exec wine "$@"
        ;;
esac
