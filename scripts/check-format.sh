#!/usr/bin/env bash
# Checks that every C++ file of the repository is as clang-format writes it with the
# repository's .clang-format, and names each place where one is not.
#   scripts/check-format.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The files git knows of, committed or new, that are there (not those it ignores, such as the
# build folders).
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' |
    while read -r file; do [ -f "$file" ] && echo "$file"; done)
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found in $PWD" >&2
    exit 1
fi
if ! clang-format --style=file --dry-run --Werror "${files[@]}"; then
    echo "check-format: run clang-format -i on the files named above" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} C++ files are as clang-format writes them"
