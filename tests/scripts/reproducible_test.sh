#!/usr/bin/env bash
# Builds a release's downloads a second time, in another folder and at another time, and checks
# that they are the same byte for byte as the first build's: a person who rebuilds a release from
# its commit gets the very files that were published. One check for both systems:
#   debian    the Debian package, made again with scripts/package.sh (package_test.sh runs it
#             on the package it inspected)
#   windows   the Windows programs, the zip and the installer, made again with the windows
#             preset
# Usage: reproducible_test.sh debian|windows SOURCE_DIR FIRST_BUILD_DIR ARTIFACT...
# (each ARTIFACT a path inside FIRST_BUILD_DIR)
set -euo pipefail
kind="$1"
source_dir="$2"
first_build="$3"
shift 3
again="$first_build/reproduced-build"
rm -rf "$again"
sleep 1 # another time: a build that writes its own time in differs
echo "Building the $kind downloads again in $again ..."
case "$kind" in
debian)
    "$source_dir/scripts/package.sh" "$again" >/dev/null
    ;;
windows)
    (cd "$source_dir" && cmake --preset windows -B "$again" -DZORVAK_BUILD_TESTS=OFF \
        -DZORVAK_BUILD_BENCH=OFF >/dev/null)
    cmake --build "$again" -j 2 --target zorvak-editor-win32 zorvak-state \
        zorvak-windows-packages >/dev/null
    ;;
*)
    echo "reproducible_test.sh: no downloads of the kind '$kind'" >&2
    exit 2
    ;;
esac
status=0
for artifact in "$@"; do
    first="$first_build/$artifact"
    second="$again/$artifact"
    if [ ! -f "$first" ] || [ ! -f "$second" ]; then
        echo "FAIL: $artifact was not built in both folders" >&2
        status=1
    elif cmp -s "$first" "$second"; then
        echo "same: $artifact ($(sha256sum "$first" | cut -d' ' -f1))"
    else
        echo "FAIL: $artifact differs between two builds of one commit:" >&2
        cmp -l "$first" "$second" | head -n 5 >&2 || true
        status=1
    fi
done
exit "$status"
