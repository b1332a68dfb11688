#!/usr/bin/env bash
# wine_unprivileged.sh PROGRAM [ARGUMENT...]: runs a Windows test program under Wine as a user
# whom file permissions stop. Run by another user, that is that user, in the build's prefix
# (WINEPREFIX). Run by root, whom no permission stops, it is the user nobody, in a Wine prefix
# made for this run and removed after it. Where that cannot be, the cases are reported as
# skipped (exit 77), naming why.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
program="$1"
shift

if [ "$(id -u)" -ne 0 ]; then
    exec wine "$program" "$@"
fi
work="$(mktemp -d)"
AS_NOBODY=()
trap 'stop_nobody_under_wine; rm -rf "$work"' EXIT
if ! prepare_nobody_under_wine "$work" >"$work/why"; then
    echo "SKIPPED: run by root, the read-only cases need another user, and $(cat "$work/why")"
    exit 77
fi
# The build may lie where nobody cannot reach, as a clone in root's home does.
cp "$program" "$work/"
program="$work/$(basename "$program")"
chmod 755 "$program"
"${AS_NOBODY[@]}" wine "$program" "$@"
