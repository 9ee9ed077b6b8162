# What the package tests share, sourced by test-package.sh, windows/test-zip.sh and
# windows/test-installer.sh: a scratch folder removed at the end, a count of failed checks,
# building the package with cpack, the Windows mirtc's batch pages and the verdict at the end.

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Reports a failed check; the test goes on, to report every fault in one run.
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Builds the package of a build tree with one of cpack's generators into $scratch/out; a package
# that cannot be built ends the test, since every other check needs it.
#   build_package CPACK BUILD_DIR GENERATOR WHAT
build_package() {
    if ! "$1" -G "$3" --config "$2/CPackConfig.cmake" -B "$scratch/out" \
        >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log" >&2
        echo "FAIL: cpack could not build $4" >&2
        exit 1
    fi
}

# Checks the pages a Windows mirtc wrote in batch mode for the keys a and Escape, in a folder
# that holds the verse file: two prompts, 48 lines with CR LF, the first a line of the verse.
#   expect_windows_batch_pages PAGES VERSE WHERE
expect_windows_batch_pages() {
    local prompts lines first_line
    prompts=$(grep -o 'more?' "$1" | wc -l)
    [ "$prompts" -eq 2 ] || fail "$3: mirtc wrote $prompts prompts for two pages"
    lines=$(grep -c $'\r$' "$1" || true)
    [ "$lines" -eq 48 ] || fail "$3: mirtc wrote $lines lines with CR LF for two pages of 24"
    first_line=$(head -n 1 "$1" | tr -d '\r')
    grep -qxF -- "$(sed 's/^ *//' <<<"$first_line")" <(tr -d '\r' <"$2") ||
        fail "$3: the first page line is not a line of the sample verse: '$first_line'"
}

# Ends the test: 1 after any failed check, else 0 with a line that says what was found right.
#   pass_unless_failed MESSAGE
pass_unless_failed() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$1"
}
