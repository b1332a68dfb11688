#!/usr/bin/env bash
# Builds the Debian package in Release, in a folder of its own, and prints where it is:
#   scripts/package.sh [FOLDER]       (by default build-release/)
# Then: sudo apt install ./FOLDER/zorvak-editor_VERSION_amd64.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

# dpkg-shlibdeps (dpkg-dev) reads the package's dependencies from the binary, with `file`.
ensure_prerequisites dpkg-dev file
folder="$(realpath -m "${1:-$(preset_folder release)}")"
configure release -B "$folder"
cmake --build "$folder" -j "$JOBS" >/dev/null
(cd "$folder" && cpack -G DEB >/dev/null)
deb="$(ls "$folder"/zorvak-editor_*.deb)"
echo "$deb"
