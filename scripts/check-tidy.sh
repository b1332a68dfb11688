#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the core, the presentation, the editor
# model, the Qt window and zorvak-state, as a clang build compiles them (the tidy preset, no
# sanitizers): the Windows-only sources are outside that build, and generated sources are left
# out. Fails on any finding. With another major version of clang-tidy, whose checks differ, it
# reports itself as skipped.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"
PINNED=14

tidy="$(command -v "clang-tidy-$PINNED" || command -v clang-tidy || true)"
[ -n "$tidy" ] || fail "clang-tidy is not installed (Debian: apt-get install clang-tidy)"
major="$("$tidy" --version | sed -n 's/.*LLVM version \([0-9]*\)\..*/\1/p')"
if [ "$major" != "$PINNED" ]; then
    echo "clang-tidy check skipped: $tidy is version ${major:-unknown}, and the check uses $PINNED."
    exit 0
fi

# The build makes what the sources include that is generated: Version.h, Qt's moc files.
configure_and_build tidy >/dev/null
build="$ROOT/build-tidy"
mapfile -t sources < <(
    sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$build/compile_commands.json" |
        grep -E "^$ROOT/(statefile|presentation|editor|cli|window-qt)/" | grep -v '_autogen' | sort -u)
[ ${#sources[@]} -gt 0 ] || fail "no source to check in $build/compile_commands.json"

findings="$(mktemp)"
trap 'rm -f "$findings"' EXIT
if ! printf '%s\0' "${sources[@]}" |
    xargs -0 -P "$JOBS" -n 4 "$tidy" -p "$build" --quiet >"$findings" 2>/dev/null; then
    cat "$findings" >&2
    fail "clang-tidy has findings in the sources above"
fi
echo "clang-tidy $major: nothing found in ${#sources[@]} sources and the headers they include"
