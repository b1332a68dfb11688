#!/usr/bin/env bash
# `cmake --install` of the Windows build, as a packager would use it, puts the two exes with
# their licence and README in the folder, and nothing else. Usage: cmake_install_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
build="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cmake --install "$build" --prefix "$folder" >/dev/null
installed="$(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
[ "$installed" = "./LICENSE.txt ./README.txt ./zorvak-editor.exe ./zorvak-state.exe " ] ||
    fail "cmake --install put: $installed"
grep -q "MIT License" "$folder/LICENSE.txt" || fail "LICENSE.txt lacks the licence"
echo "cmake --install: zorvak-editor.exe, zorvak-state.exe, LICENSE.txt and README.txt"
