#!/usr/bin/env bash
# Builds the Windows installer from a build tree and uses it under Wine as a user would, in a
# Wine prefix of its own: installs it silently into a folder, checks the installed folder (the
# programs, the sample verse beside them, README.txt, LICENSE.txt and the uninstaller), the Start
# menu links to the four programs and the entry in the system's list of installed programs,
# runs the installed mirtc in batch mode on the installed sample, uninstalls silently and checks
# that nothing of it is left: no file, no link, no registry entry.
#
#   test-installer.sh CPACK BUILD_DIR VERSION WINE_RUN -- PROGRAM...
#
# WINE_RUN is cmake/wine-run.sh, which runs a Windows program in a given Wine prefix.
set -euo pipefail

cpack=$1 build_dir=$2 version=$3 wine_run=$4
[ "$5" = -- ] || { echo "usage: test-installer.sh CPACK BUILD_DIR VERSION WINE_RUN -- PROGRAM..." >&2; exit 2; }
shift 5
programs=("$@")

# shellcheck source=../test-helpers.sh
source "$(dirname "$0")/../test-helpers.sh"
prefix=$scratch/wine
# The prefix's server ends before its folder goes.
trap '"$wine_run" "$prefix" --stop; rm -rf "$scratch"' EXIT
# Its programs' standard error is only read here, to say why a step failed: with Wine's errors.
wine() { "$wine_run" "$prefix" --wine-errors "$@"; }

build_package "$cpack" "$build_dir" NSIS64 "the installer"
installer=$scratch/out/mirt-$version-win64.exe
[ -f "$installer" ] || { ls "$scratch/out" >&2; echo "FAIL: no mirt-$version-win64.exe" >&2; exit 1; }

# --- The installer itself -----------------------------------------------------------------------
# A 64-bit program: a 32-bit installer does not start on a 64-bit-only Windows (nor Wine).
x86_64-w64-mingw32-objdump -f "$installer" | grep -q 'file format pei-x86-64' ||
    fail "the installer is not a 64-bit Windows program"
# The licence is shown before anything is installed.
script=$(find "$scratch/out/_CPack_Packages" -name project.nsi)
grep -q '^ *!insertmacro MUI_PAGE_LICENSE ".*LICENSE.txt"' "$script" ||
    fail "the installer shows no licence page"

# --- Installed ----------------------------------------------------------------------------------
# What the prefix holds before: after uninstalling it may hold nothing else (its temporary
# folders aside, where the uninstaller runs a copy of itself).
snapshot() {
    (cd "$prefix/drive_c" && find . ! -path './users/*/AppData/Local/Temp*' ! -path './users/*/Temp*' |
        sort)
}
wine --prepare
snapshot >"$scratch/before.txt"

# /D= takes the rest of the command line as it stands, and Wine quotes an argument with a space:
# a folder name without one.
folder_name=mirt-verse
folder=$prefix/drive_c/$folder_name
windows_folder="C:\\$folder_name"
status=0
wine "$installer" /S "/D=$windows_folder" >"$scratch/install.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the silent install ended with status $status: $(cat "$scratch/install.log")"

expected=(mirt.dta README.txt LICENSE.txt Uninstall.exe)
for program in "${programs[@]}"; do expected+=("$program.exe"); done
actual=$(find "$folder" -type f -printf '%P\n' 2>/dev/null | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "the installed folder holds
$actual
instead of
$wanted"
cmp -s "$folder/mirt.dta" "$(dirname "$0")/../../examples/mirt.dta" ||
    fail "the installed mirt.dta is not the sample verse"

# A Start menu link for each program, and one to uninstall, in the folder mirt: each starts its
# program in the installed folder, where the sample verse is.
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/mirt"
for program in "${programs[@]}"; do
    link=$menu/$program.lnk
    if [ ! -f "$link" ]; then
        fail "the Start menu has no link $program.lnk"
        continue
    fi
    strings -a "$link" | grep -qxF "$windows_folder\\$program.exe" ||
        fail "$program.lnk does not start $windows_folder\\$program.exe"
    strings -a -e l "$link" | grep -qxF "$windows_folder" ||
        fail "$program.lnk does not start $program in $windows_folder"
done
[ -f "$menu/Uninstall.lnk" ] || fail "the Start menu has no link to uninstall"

# The system's list of installed programs names it, with its version.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\mirt'
vendor_key='HKLM\Software\The mirt developers'
wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | grep -q "mirt $version" ||
    fail "the list of installed programs does not name mirt $version"

# --- The installed mirtc, in batch mode on the installed sample ---------------------------------
status=0
(cd "$folder" && printf 'a\033' | wine ./mirtc.exe >"$scratch/pages.txt" 2>"$scratch/errors.txt") ||
    status=$?
[ "$status" -eq 0 ] || fail "the installed mirtc ended with status $status: $(cat "$scratch/errors.txt")"
expect_windows_batch_pages "$scratch/pages.txt" "$folder/mirt.dta" "installed"

# --- Uninstalled --------------------------------------------------------------------------------
# The uninstaller runs a copy of itself and returns before that copy is done: the folder going is
# the sign it has finished.
status=0
wine "$windows_folder\\Uninstall.exe" /S >"$scratch/uninstall.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the silent uninstall ended with status $status: $(cat "$scratch/uninstall.log")"
for _ in $(seq 300); do
    [ -e "$folder" ] || [ -e "$menu" ] || break
    sleep 0.2
done
[ ! -e "$folder" ] || fail "uninstalling left $(find "$folder")"
[ ! -e "$menu" ] || fail "uninstalling left the Start menu's $(find "$menu")"
left=$(comm -13 "$scratch/before.txt" <(snapshot))
[ -z "$left" ] || fail "uninstalling left $left"
for key in "$uninstall_key" "$vendor_key"; do
    wine reg query "$key" >/dev/null 2>&1 && fail "uninstalling left the registry key $key"
done

pass_unless_failed "the installer installs ${#programs[@]} programs with their Start menu links, the sample verse, README.txt and LICENSE.txt; mirtc ran from it; the uninstaller took it all away"
