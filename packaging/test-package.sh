#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks its control fields, its control archive
# (no maintainer scripts) and its file list, installs it with dpkg into a scratch root of its
# own (the machine's own system is not touched) and uses what it installed: the man pages, the
# menu entries, the desktop module where the windowed programs look for it, the licence and the
# history, every program's --help, --version and usage error, and mirtc in batch mode on the
# installed sample verse and on a UTF-8 verse file named on its command line. Then it removes
# the package and checks that neither a file nor dpkg's record of it is left. Debian's package
# checker, lintian, must find no error and no warning.
#
#   test-package.sh CPACK BUILD_DIR SOURCE_DIR VERSION MODULE TERMINFO_MODULE PROGRAM...
#
# MODULE is the desktop module's path from the programs' folder, "-" for a build without one;
# TERMINFO_MODULE the terminfo module's.
#
# Exits 0 when all is right, 1 on the first fault, 77 (skipped) when the Debian tools are absent.
set -euo pipefail

cpack=$1 build_dir=$2 source_dir=$3 version=$4 module=$5 terminfo_module=$6
shift 6
programs=("$@")

for tool in dpkg dpkg-deb dpkg-query dpkg-shlibdeps dpkg-parsechangelog man lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

# shellcheck source=test-helpers.sh
source "$(dirname "$0")/test-helpers.sh"

# --- Build ------------------------------------------------------------------------------------
build_package "$cpack" "$build_dir" DEB "the package"
deb="$scratch/out/mirt_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    ls "$scratch/out" >&2
    echo "FAIL: no package named $(basename "$deb")" >&2
    exit 1
fi

# --- Control fields ---------------------------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mirt ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = misc ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not 'name <e-mail>'"
# The shared-library dependencies come from the binaries themselves, so libc6 is always among them.
[[ "$(field Depends)" =~ (^|, )libc6\  ]] || fail "Depends '$(field Depends)' lacks libc6"
# The modules' libraries are the package's dependencies too, though no program links them.
if [ "$module" != - ]; then
    [[ "$(field Depends)" =~ (^|, )libsdl2-2\.0-0\  ]] || fail "Depends '$(field Depends)' lacks libsdl2"
fi
# The terminfo module reads terminfo through the system's shared library.
[[ "$(field Depends)" =~ (^|, )libtinfo6\  ]] || fail "Depends '$(field Depends)' lacks libtinfo6"
[ -n "$(field Description | head -n 1)" ] || fail "the Description has no summary line"
[ "$(field Description | wc -l)" -gt 1 ] || fail "the Description has no long text"

# --- Control archive --------------------------------------------------------------------------
# The fields and the files' checksums, and no script to run at install or removal.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||; /^$/d' | sort | tr '\n' ' ')
[ "$control_files" = "control md5sums " ] ||
    fail "the control archive holds $control_files, not only control and md5sums"

# --- File list --------------------------------------------------------------------------------
dpkg-deb --contents "$deb" >"$scratch/contents"
expected=(
    ./usr/share/mirt/mirt.dta
    ./usr/share/icons/hicolor/scalable/apps/mirt.svg
    ./usr/share/doc/mirt/copyright
    ./usr/share/doc/mirt/changelog.gz
)
for program in "${programs[@]}"; do
    expected+=(
        "./usr/bin/$program"
        "./usr/share/man/man6/$program.6.gz"
        "./usr/share/applications/$program.desktop"
    )
done
if [ "$module" != - ]; then
    expected+=(".$(realpath -m "/usr/bin/$module")")
fi
expected+=(".$(realpath -m "/usr/bin/$terminfo_module")")
for path in "${expected[@]}"; do
    grep -q " $path\$" "$scratch/contents" || fail "the package lacks $path"
done
for program in "${programs[@]}"; do
    grep -Eq "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" "$scratch/contents" ||
        fail "/usr/bin/$program is not an executable owned by root"
done
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print "FAIL: outside /usr: " $6; bad = 1 } END { exit bad }' \
    "$scratch/contents" >&2 || failures=$((failures + 1))

# --- Installed ----------------------------------------------------------------------------------
# A root of its own with an empty package database: the package's dependencies are the
# machine's, which dpkg in that root does not see.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg_in_root() { dpkg --root="$root" --force-not-root --force-depends "$@"; }
if ! dpkg_in_root --install "$deb" >"$scratch/dpkg.log" 2>&1; then
    cat "$scratch/dpkg.log" >&2
    echo "FAIL: dpkg could not install the package" >&2
    exit 1
fi
[ "$(dpkg-query --root="$root" -W -f='${Status}' mirt)" = "install ok installed" ] ||
    fail "dpkg does not list mirt as installed"
cmp -s "$root/usr/share/mirt/mirt.dta" "$source_dir/examples/mirt.dta" ||
    fail "the installed sample verse differs from examples/mirt.dta"

# The licence names the project's copyright holder, and the history's latest entry is this
# version, signed by the package's maintainer.
doc="$root/usr/share/doc/mirt"
grep -qx "Copyright: 2026 The mirt developers" "$doc/copyright" ||
    fail "the copyright file does not name The mirt developers"
cmp -s <(sed -n '/^ Permission is hereby granted/,$p' "$doc/copyright" | sed 's/^ \.$//; s/^ //') \
    <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") ||
    fail "the copyright file's licence text is not the one in LICENSE"
gunzip -c "$doc/changelog.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer)" = "$(field Maintainer)" ] ||
    fail "the changelog's latest entry is not signed by the package's maintainer"

sections=(NAME SYNOPSIS DESCRIPTION "THE VERSE FILE" KEYS "EXIT STATUS" FILES EXAMPLES AUTHOR
    COPYRIGHT "SEE ALSO")
# The copyright line of the licence, as the programs and their manual pages give it.
copyright=$(sed -n 's/^Copyright (c) /Copyright (C) /p' "$source_dir/LICENSE")
for program in "${programs[@]}"; do
    page="$root/usr/share/man/man6/$program.6.gz"
    [ -f "$page" ] || continue
    rendered=$(MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err")
    [ -s "$scratch/man.err" ] && fail "man $program warns: $(cat "$scratch/man.err")"
    for section in "${sections[@]}"; do
        grep -q "^$section\$" <<<"$rendered" || fail "man $program has no $section section"
    done
    # The installed page names the installed sample verse, not a placeholder.
    grep -q "/usr/share/mirt/mirt\.dta" <<<"$rendered" ||
        fail "man $program does not name /usr/share/mirt/mirt.dta"
    grep -q "@" <<<"$rendered" && fail "man $program has an unfilled @...@ place"
    grep -qF "${copyright#Copyright (C) }." <<<"$rendered" ||
        fail "man $program does not give the licence's copyright, $copyright"
    lexgrog "$page" | grep -q ": \"$program - " || fail "man $program has no whatis line"
done

# The programs start without the terminfo library, which only the terminfo module links, and
# find the module where they look for it, from their own folder. The windowed programs start
# without SDL, which only their desktop module links, and load the installed module from their
# own folder once a display is named (here one that does not answer, so the window goes to the
# terminal, which the test has not: the run ends at once).
for program in "${programs[@]}"; do
    libraries=$(ldd "$root/usr/bin/$program")
    grep -q libtinfo <<<"$libraries" && fail "installed $program links the terminfo library"
    [ -f "$root/usr/bin/$terminfo_module" ] ||
        fail "installed $program finds no terminfo module at $terminfo_module"
    case $program in mirtcwin | winmirt) ;; *) continue ;; esac
    grep -q libSDL2 <<<"$libraries" && fail "installed $program links SDL2"
    if [ "$module" != - ]; then
        [ -f "$root/usr/bin/$module" ] || fail "installed $program finds no module at $module"
        (cd "$scratch" && LD_DEBUG=files DISPLAY=:65535 timeout 20 setsid --wait \
            "$root/usr/bin/$program" </dev/null >/dev/null 2>"$scratch/loaded.txt") || true
        grep -qF "file=$root/usr/bin/$module " "$scratch/loaded.txt" ||
            fail "installed $program did not load $root/usr/bin/$module"
    fi
done

# Each menu entry tells its program apart from the others by its generic name as well.
duplicated=$(sed -n 's/^GenericName=//p' "$root"/usr/share/applications/*.desktop | sort | uniq -d)
[ -z "$duplicated" ] || fail "menu entries share the GenericName '$duplicated'"

for program in "${programs[@]}"; do
    entry="$root/usr/share/applications/$program.desktop"
    [ -f "$entry" ] || continue
    case $program in
    mirtcwin | winmirt) terminal=false ;;
    *) terminal=true ;;
    esac
    for line in "Exec=/usr/bin/$program" "Path=/usr/share/mirt" "Icon=mirt" \
        "Terminal=$terminal"; do
        grep -qx "$line" "$entry" || fail "$program.desktop lacks $line"
    done
    grep -Eqx 'Categories=Game;.*' "$entry" || fail "$program.desktop is not in the Game menu"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "$program.desktop does not validate"
    fi
done

# --- lintian ----------------------------------------------------------------------------------
if lintian --fail-on none --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" \
    2>"$scratch/lintian.err"; then
    grep -E '^[EW]: ' "$scratch/lintian.txt" >&2 && fail "lintian reports errors or warnings"
else
    fail "lintian could not check the package: $(cat "$scratch/lintian.err")"
fi

# --- mirtc in batch mode ------------------------------------------------------------------------
# Without a controlling terminal (setsid) nothing is cleared on the terminal that runs the test.
mirtc="$root/usr/bin/mirtc"
status=0
(cd "$root/usr/share/mirt" && printf 'a\033' | setsid --wait "$mirtc" >"$scratch/pages.txt") ||
    status=$?
[ "$status" -eq 0 ] || fail "installed mirtc ended with status $status after Escape"

# Two pages of 24 lines with CR LF; the first prompt stands in front of the second page's first
# line and the last one ends the file. Every line is the block's indent and a line of the verse,
# which mirtc reads without its carriage returns.
awk -v verse="$root/usr/share/mirt/mirt.dta" '
    BEGIN {
        while ((getline line < verse) > 0) {
            gsub(/\r/, "", line)
            known[line] = 1
            if (length(line) > widest) widest = length(line)
        }
        for (n = int((80 - widest) / 2); length(indent) < n || indent == ""; ) indent = indent " "
        RS = "\r\n"
    }
    {
        text = $0
        if (NR == 25) {
            if (substr(text, 1, 5) != "more?") { print "line 25 lacks the prompt"; bad = 1 }
            text = substr(text, 6)
        }
        if (NR == 49) {
            if (text != "more?") { print "the file does not end with the prompt"; bad = 1 }
            next
        }
        if (substr(text, 1, length(indent)) != indent || !(substr(text, length(indent) + 1) in known)) {
            print "line " NR " is not an indented verse line: " text; bad = 1
        }
    }
    END {
        if (NR != 49) { print NR " records, not 48 lines and the last prompt"; bad = 1 }
        exit bad
    }' "$scratch/pages.txt" >&2 || fail "the batch pages of the installed mirtc are wrong"

mkdir "$scratch/empty"
status=0
(cd "$scratch/empty" && setsid --wait "$mirtc" </dev/null >/dev/null 2>"$scratch/error.txt") ||
    status=$?
[ "$status" -eq 1 ] || fail "installed mirtc without mirt.dta ended with $status, not 1"
grep -q "Could not open mirt.dta" "$scratch/error.txt" ||
    fail "installed mirtc without mirt.dta said: $(cat "$scratch/error.txt")"

# --- The command line of the installed programs -------------------------------------------------
# Answered before a terminal or a window is touched, so they work without either.
for program in "${programs[@]}"; do
    installed="$root/usr/bin/$program"
    status=0
    setsid --wait "$installed" --help </dev/null >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
    [ "$status" -eq 0 ] || fail "installed $program --help ended with $status"
    [ "$(head -n 1 "$scratch/out.txt")" = "Usage: $program [FILE]" ] ||
        fail "installed $program --help begins: $(head -n 1 "$scratch/out.txt")"
    status=0
    setsid --wait "$installed" --version </dev/null >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
    [ "$status" -eq 0 ] && [ "$(head -n 1 "$scratch/out.txt")" = "$program $version" ] ||
        fail "installed $program --version said '$(cat "$scratch/out.txt")', status $status"
    # The copyright is the licence's, and the licence is named.
    [ "$(sed -n 2p "$scratch/out.txt")" = "$copyright." ] &&
        grep -qx "License MIT: the MIT License." "$scratch/out.txt" ||
        fail "installed $program --version does not give the copyright and the licence: $(cat "$scratch/out.txt")"
    status=0
    setsid --wait "$installed" --bogus </dev/null >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
    [ "$status" -eq 2 ] && [ "$(wc -l <"$scratch/err.txt")" -eq 1 ] && [ ! -s "$scratch/out.txt" ] ||
        fail "installed $program --bogus ended with $status and said: $(cat "$scratch/err.txt")"
done

# A verse file named on the command line, written in UTF-8: mirtc's pages hold its line in code
# page 437 (the dash and the quotes as their plain stand-ins), indented for its 15 stored
# characters.
printf 'Caf\xc3\xa9 \xe2\x80\x94 \xe2\x80\x9cquoted\xe2\x80\x9d\r\n' >"$scratch/empty/poems.txt"
status=0
(cd "$scratch/empty" && printf '\033' | setsid --wait "$mirtc" poems.txt >"$scratch/pages.txt") ||
    status=$?
[ "$status" -eq 0 ] || fail "installed mirtc poems.txt ended with $status"
expected_line=$(printf '%32sCaf\x82 - "quoted"\r' '')
[ "$(head -n 1 "$scratch/pages.txt")" = "$expected_line" ] ||
    fail "installed mirtc poems.txt wrote: $(head -n 1 "$scratch/pages.txt" | od -c | head -n 3)"
status=0
(cd "$scratch/empty" && setsid --wait "$mirtc" missing.txt </dev/null >/dev/null 2>"$scratch/error.txt") ||
    status=$?
[ "$status" -eq 1 ] && tr -d '\r' <"$scratch/error.txt" | grep -qx "Could not open missing.txt" ||
    fail "installed mirtc missing.txt ended with $status and said: $(cat "$scratch/error.txt")"

# --- Removed ------------------------------------------------------------------------------------
# As apt-get remove does it: no file of the package, and no record of it (a package with
# maintainer scripts or configuration files would be kept as "rc"), is left.
if ! dpkg_in_root --remove mirt >"$scratch/dpkg.log" 2>&1; then
    cat "$scratch/dpkg.log" >&2
    fail "dpkg could not remove the package"
fi
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "removing the package left $left"
dpkg-query --root="$root" -l mirt >/dev/null 2>&1 &&
    fail "dpkg still records mirt: $(dpkg-query --root="$root" -l mirt | tail -n 1)"
records=$(find "$root/var/lib/dpkg/info" -name 'mirt.*')
[ -z "$records" ] || fail "dpkg keeps files of mirt: $records"

pass_unless_failed "package $(basename "$deb") is right, installs and removes: ${programs[*]}"
