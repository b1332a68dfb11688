#!/usr/bin/env bash
# Checks, as far as Linux can, that the Windows build holds together: cross-compiles the
# state-file core (with its Windows file-access branch) with MinGW-w64, warnings as errors,
# and compiles the resource script with the icon and version. Qt for Windows is not
# available here, so the window is left to a Windows machine (see README.md).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_prerequisites g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for source in "$ROOT"/statefile/*.cpp; do
    x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Wpedantic -Werror \
        -I"$ROOT/statefile" -c "$source" -o "$out/$(basename "$source").o"
done
x86_64-w64-mingw32-windres "$ROOT/build/resources/zorvak-editor.rc" -O coff -o "$out/resources.o"
echo "Windows: the state-file core and the resource script compile."
