#!/usr/bin/env bash
# Builds the Windows downloads a second time, in another folder and at another time, and
# checks that they are the same byte for byte as the ones the tests ran: a person who rebuilds
# a release from its commit gets the very files that were published.
# Usage: reproducible_test.sh SOURCE_DIR BUILD_DIR ARTIFACT...
# (each ARTIFACT a path inside BUILD_DIR, the first build)
set -euo pipefail
source_dir="$1"
build_dir="$2"
shift 2
again="$build_dir/reproduced-build"
echo "Building the Windows downloads again in $again ..."
(cd "$source_dir" && cmake --preset windows -B "$again" -DZORVAK_BUILD_TESTS=OFF \
    -DZORVAK_BUILD_BENCH=OFF >/dev/null)
cmake --build "$again" -j 2 --target zorvak-editor-win32 zorvak-state zorvak-windows-packages \
    >/dev/null
status=0
for artifact in "$@"; do
    first="$build_dir/$artifact"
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
