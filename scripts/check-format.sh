#!/usr/bin/env bash
# Checks every C++ source and header that git tracks against .clang-format, with clang-format
# 14 (see lib/pinned.sh), and fails naming each file that differs. The build folders, which
# hold copied and generated sources, are never looked at.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/pinned.sh"

formatter="$(pinned_tool clang-format)"

cd "$ROOT"
# The list is taken whole before any file is checked: a git that fails must fail the check.
tracked="$(mktemp)"
trap 'rm -f "$tracked"' EXIT
git ls-files -z -- '*.cpp' '*.h' >"$tracked" || fail "git cannot list the tracked files"
[ -s "$tracked" ] || fail "git lists no .cpp or .h file to check"
checked=0
differing=0
while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    if ! "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "Not formatted as .clang-format says: $file (mend: $formatter -i $file)" >&2
        differing=$((differing + 1))
    fi
done <"$tracked"
[ "$differing" -eq 0 ] || fail "$differing file(s) differ from .clang-format"
echo "Formatting: the $checked tracked .cpp and .h files match .clang-format (clang-format $CLANG_PINNED)"
