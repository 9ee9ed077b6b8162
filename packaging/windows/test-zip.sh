#!/usr/bin/env bash
# Builds the Windows ZIP from a build tree, checks that it holds one folder with the programs,
# the sample verse, the text on how to run them and the licence, unpacks it and runs the
# unpacked mirtc under Wine in batch mode on the unpacked sample verse.
#
#   test-zip.sh CPACK BUILD_DIR VERSION WINE_RUN... -- PROGRAM...
#
# WINE_RUN is the command that runs a Windows program under Wine.
set -euo pipefail

cpack=$1 build_dir=$2 version=$3
shift 3
wine_run=()
while [ "$1" != -- ]; do
    wine_run+=("$1")
    shift
done
shift
programs=("$@")

# shellcheck source=../test-helpers.sh
source "$(dirname "$0")/../test-helpers.sh"

build_package "$cpack" "$build_dir" ZIP "the ZIP"
folder=mirt-$version-windows-x86_64
zip=$scratch/out/$folder.zip
[ -f "$zip" ] || { ls "$scratch/out" >&2; echo "FAIL: no $folder.zip" >&2; exit 1; }

# --- What it holds --------------------------------------------------------------------------
expected=("$folder/mirt.dta" "$folder/README.txt" "$folder/LICENSE.txt")
for program in "${programs[@]}"; do expected+=("$folder/$program.exe"); done
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip")
actual=$(cd "$scratch/unpacked" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "the ZIP holds
$actual
instead of
$wanted"
unpacked=$scratch/unpacked/$folder

# The text files are for Windows: every line ends with CR LF.
for text in README.txt LICENSE.txt; do
    if grep -q $'[^\r]$' "$unpacked/$text" || ! grep -q $'\r$' "$unpacked/$text"; then
        fail "$text has lines without CR LF"
    fi
done
grep -q "mirt $version" "$unpacked/README.txt" || fail "README.txt does not name version $version"
cmp -s "$unpacked/mirt.dta" "$(dirname "$0")/../../examples/mirt.dta" ||
    fail "mirt.dta is not the sample verse"
# Stripped programs: no debugging sections left.
for program in "${programs[@]}"; do
    if x86_64-w64-mingw32-objdump -h "$unpacked/$program.exe" | grep -q '\.debug_'; then
        fail "$program.exe is not stripped"
    fi
done

# --- The unpacked mirtc, in batch mode on the unpacked sample --------------------------------
status=0
(cd "$unpacked" && printf 'a\033' | "${wine_run[@]}" ./mirtc.exe >"$scratch/pages.txt" \
    2>"$scratch/errors.txt") || status=$?
[ "$status" -eq 0 ] || fail "mirtc ended with status $status: $(cat "$scratch/errors.txt")"
expect_windows_batch_pages "$scratch/pages.txt" "$unpacked/mirt.dta" "unpacked"

pass_unless_failed "the ZIP holds ${#programs[@]} programs, the sample verse, README.txt and LICENSE.txt; mirtc ran from it"
