#!/usr/bin/env bash
# Makes the pictures of the README and docs/windows.md: a real screenshot of each program the
# build has, on the sample verse, on an X server of its own (Xvfb with the openbox window
# manager). Each program runs as a user installs it, so the window titles show the installed
# path and not the build's: the build is installed under /usr/local in a mount namespace of its
# own, where a tmpfs covers the machine's /usr/local (which stays untouched), and each program
# starts in the folder of the installed sample. The terminal programs run in xterm, the windowed
# ones in their desktop window: docs/<program>.png. The Windows build's programs, where there is
# one (MIRT_WINDOWS_BUILD_DIR, else build/windows), are installed by its installer, silently into
# its default folder under Program Files in a Wine prefix of the script's own, and run from
# there, the console programs in xterm and the windowed ones in their native window:
# docs/windows-<program>.png.
#
#   docs/screenshots.sh [BUILD_DIR [PICTURE...]]
#
# Without BUILD_DIR the release preset is built first and its programs are shown. PICTURE names
# the pictures to make (mirtcolor, windows-mirtc, ...); without any it makes them all.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

# --- What the pictures need -------------------------------------------------------------------
packages=(xvfb xterm openbox imagemagick xdotool wmctrl fonts-dejavu-core)
source scripts/packages.sh
install_missing screenshots -- "${packages[@]}" || exit 1

if [ $# -ge 1 ]; then
    build_dir=$(realpath "$1")
    shift
else
    cmake --preset release >/dev/null
    cmake --build --preset release
    build_dir=$source_dir/build/release
fi

pictures=("$@")
# True when the picture is one to make.
wanted() {
    [ ${#pictures[@]} -eq 0 ] && return 0
    local picture
    for picture in "${pictures[@]}"; do [ "$picture" = "$1" ] && return 0; done
    return 1
}

windows_dir=${MIRT_WINDOWS_BUILD_DIR:-$source_dir/build/windows}
# The Wine prefix the Windows programs are installed in, made when the first of them is wanted;
# a display of its own needs a prefix of its own.
wine_prefix=""

scratch=$(mktemp -d)
started=()
# Wine's programs and the others end before the X server they show on, the last one started.
cleanup() {
    if [ -n "$wine_prefix" ]; then
        WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$wine_prefix wineserver -w 2>/dev/null || true
    fi
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[$i]}" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- The X server -------------------------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
started+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY
unset WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
started+=($!)
sleep 1

# A window's picture once it has stopped changing: the same in three captures in a row.
capture_when_still() {
    local window=$1 picture=$2 previous="" same=0 current
    for _ in $(seq 100); do
        sleep 0.3
        import -frame -window "$window" "$scratch/capture.png" 2>/dev/null || continue
        current=$(md5sum <"$scratch/capture.png")
        if [ "$current" = "$previous" ]; then
            same=$((same + 1))
            if [ "$same" -ge 2 ]; then
                cp "$scratch/capture.png" "$picture"
                return 0
            fi
        else
            same=0
            previous=$current
        fi
    done
    echo "screenshots: the window never stood still" >&2
    return 1
}

# The first window of a process, once it is mapped. A search fails when a window it looks at goes
# away meanwhile, so it is tried again.
window_of() {
    local window
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        sleep 0.2
    done
    echo "screenshots: process $1 shows no window" >&2
    return 1
}

# Ends a program this script started, and waits until its windows are gone.
finish() {
    kill "$1"
    wait "$1" 2>/dev/null || true
}

# The window's next picture that differs from the one in previous.png.
capture_change() {
    local window=$1 previous picture=$2
    previous=$(md5sum <"$scratch/previous.png")
    for _ in $(seq 20); do
        capture_when_still "$window" "$picture"
        [ "$(md5sum <"$picture")" != "$previous" ] && return 0
    done
    echo "screenshots: the window did not change" >&2
    return 1
}

# Keeps the picture small: no metadata, 64 colours (text in two colours needs no more), the best
# compression.
store() {
    convert "$1" -strip -dither None -colors 64 -define png:compression-level=9 \
        "PNG8:$source_dir/docs/$2.png"
    echo "screenshots: docs/$2.png"
}

# --- The terminal programs, in xterm --------------------------------------------------------------
# The PC text screen's own 16 colours, so the pages look as they would on one.
vga=(000000 aa0000 00aa00 aa5500 0000aa aa00aa 00aaaa aaaaaa
     555555 ff5555 55ff55 ffff55 5555ff ff55ff 55ffff ffffff)
xterm_colours=()
for i in "${!vga[@]}"; do xterm_colours+=(-xrm "XTerm*color$i: #${vga[$i]}"); done

# Makes the picture named by the first argument: the command that follows, run in xterm titled
# with the second.
shoot_in_xterm() {
    local picture=$1 title=$2
    shift 2
    # The program starts once the empty terminal has been captured, so the picture taken after it
    # differs from that one only when the program has drawn.
    mkfifo "$scratch/go"
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    LC_ALL=C.UTF-8 xterm -T "$title" -geometry 80x25 -fa 'DejaVu Sans Mono' -fs 11 \
        -bg black -fg '#aaaaaa' -cr '#aaaaaa' +sb -b 4 "${xterm_colours[@]}" \
        -e sh -c 'read go < "$1"; shift && exec "$@"' sh "$scratch/go" "$@" &
    local terminal=$!
    started+=("$terminal")
    local window
    window=$(window_of "$terminal")
    capture_when_still "$window" "$scratch/previous.png"
    echo >"$scratch/go"
    rm "$scratch/go"
    capture_change "$window" "$scratch/page.png"
    # mirtcolor's colours change every page: the picture shows the first page whose background
    # is not black, since a black one looks like any terminal. The cell at the left edge of the
    # tenth row is blank, so it shows the background.
    if [ "${picture#windows-}" = mirtcolor ]; then
        for _ in $(seq 8); do
            [ "$(convert "$scratch/page.png" -format '%[hex:p{8,200}]' info:)" != 000000 ] && break
            cp "$scratch/page.png" "$scratch/previous.png"
            xdotool windowfocus --sync "$window" key space
            capture_change "$window" "$scratch/page.png"
        done
    fi
    store "$scratch/page.png" "$picture"
    finish "$terminal"
}

# --- The Linux programs, installed ------------------------------------------------------------
# Runs the command that follows with the build installed under /usr/local, in the folder of the
# installed sample verse. Only the command's own mount namespace sees the install: a user
# namespace gives one to a user who is not root.
installed=(unshare --mount)
[ "$(id -u)" -eq 0 ] || installed+=(--map-root-user)
# shellcheck disable=SC2016 # the inner shell expands its own arguments
installed+=(sh -c 'mount -t tmpfs mirt /usr/local && cmake --install "$0" --prefix /usr/local \
    >/dev/null && cd /usr/local/share/mirt && exec "$@"' "$build_dir")

shoot_in_window() {
    local program=$1
    "${installed[@]}" "/usr/local/bin/$program" &
    local running=$!
    started+=("$running")
    local window
    window=$(window_of "$running")
    capture_when_still "$window" "$scratch/page.png"
    store "$scratch/page.png" "$program"
    finish "$running"
}

for program in mirtcolor mirtc; do
    if [ -x "$build_dir/$program/$program" ] && wanted "$program"; then
        shoot_in_xterm "$program" "$program" "${installed[@]}" "/usr/local/bin/$program"
    fi
done
if [ -x "$build_dir/mirtcwin/mirtcwin" ] && wanted mirtcwin; then shoot_in_window mirtcwin; fi
if [ -x "$build_dir/winmirt/winmirt" ] && wanted winmirt; then shoot_in_window winmirt; fi

# --- The Windows programs, installed under Wine ---------------------------------------------------
# The prefix is the script's own, with this X server as its display; the build's installer puts
# the programs into its default folder, silently. The caret does not blink there, so a window
# awaiting a key stands still for its picture.
windows_folder='C:\Program Files\mirt'
install_windows_programs() {
    [ -n "$wine_prefix" ] && return 0
    wine_prefix=$scratch/wine
    mkdir -p "$wine_prefix"
    export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
    # The services start with the first program and keep its streams: a throwaway program takes
    # that.
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f \
        </dev/null >/dev/null 2>&1
    cpack -G NSIS64 --config "$windows_dir/CPackConfig.cmake" -B "$scratch/packages" >/dev/null
    local installer
    installer=$(find "$scratch/packages" -maxdepth 1 -name 'mirt-*-win64.exe')
    wine "$installer" /S </dev/null >/dev/null 2>&1
    [ -f "$wine_prefix/drive_c/Program Files/mirt/mirtc.exe" ] ||
        { echo "screenshots: the installer put nothing into $windows_folder" >&2; exit 1; }
}

# Runs the installed Windows program named first, with the arguments that follow, in the
# installed folder, as its Start menu link starts it.
# shellcheck disable=SC2016 # the inner shell expands its own arguments
in_windows_folder=(sh -c 'cd "$WINEPREFIX/drive_c/Program Files/mirt" && exec wine "$@"' sh)

# --- The Windows console programs, under Wine in xterm -------------------------------------------
# Titled with the program's path, as a console window started from Explorer is.
for program in mirtcolor mirtc; do
    if [ -f "$windows_dir/$program/$program.exe" ] && wanted "windows-$program"; then
        install_windows_programs
        shoot_in_xterm "windows-$program" "$windows_folder\\$program.exe" \
            "${in_windows_folder[@]}" "$windows_folder\\$program.exe"
    fi
done

# --- The Windows windowed programs, in their native window under Wine ----------------------------
shoot_in_windows_window() {
    local program=$1
    "${in_windows_folder[@]}" "$windows_folder\\$program.exe" &
    local running=$!
    started+=("$running")
    local window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "$program\\.exe\$" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "screenshots: $program.exe shows no window" >&2; exit 1; }
    xdotool windowactivate --sync "$window" windowfocus --sync "$window"
    capture_when_still "$window" "$scratch/page.png"
    store "$scratch/page.png" "windows-$program"
    wmctrl -i -c "$window"
    wait "$running" 2>/dev/null || true
}

for program in mirtcwin winmirt; do
    if [ -f "$windows_dir/$program/$program.exe" ] && wanted "windows-$program"; then
        install_windows_programs
        shoot_in_windows_window "$program"
    fi
done
