#!/usr/bin/env bash
# Fails on a tracked file under a folder that a build or a test run writes: the build folders
# of the presets (build/, build-*/), ctest's Testing/ wherever it ran, Python's __pycache__/.
# The tree holds sources; what a run leaves behind is never committed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"

cd "$ROOT"
tracked="$(mktemp)"
trap 'rm -f "$tracked"' EXIT
git ls-files >"$tracked" || fail "git cannot list the tracked files"
[ -s "$tracked" ] || fail "git lists no tracked file"
left="$(grep -E '^(build|build-[^/]*)/|(^|/)(Testing|__pycache__)/' "$tracked" || true)"
if [ -n "$left" ]; then
    echo "$left" >&2
    fail "files that a build or a test run writes are tracked (above): git rm them"
fi
echo "The tree: $(wc -l <"$tracked") tracked files, none of them a build's or a test run's"
