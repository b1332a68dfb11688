# The build folders, each made from its preset in CMakePresets.json, so that every build's
# options are written there once.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
JOBS="${JOBS:-2}"
# shellcheck disable=SC2034 # used by the scripts that source this file
RUN_BUILD="$ROOT/build-run" # scripts/run.sh and scripts/sample-state.sh
# shellcheck disable=SC2034 # used by the scripts that source this file
WINDOWS_BUILD="$ROOT/build-windows" # the Windows editor, its downloads and tests

# configure PRESET [cmake options...]: configures the preset's folder (or -B FOLDER's).
configure() {
    (cd "$ROOT" && cmake --preset "$1" "${@:2}" >/dev/null)
}

# configure_and_build PRESET: configures the preset's folder and builds its targets.
configure_and_build() {
    configure "$1"
    (cd "$ROOT" && cmake --build --preset "$1" -j "$JOBS")
}

# run_tests PRESET: every test of the preset's folder. A folder with no tests fails: a cached
# ZORVAK_BUILD_TESTS=OFF must never pass for a green run.
run_tests() {
    (cd "$ROOT" && ctest --preset "$1" -j "$JOBS")
}

# The version in project(), the one source of it.
project_version() {
    sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$ROOT/CMakeLists.txt" | head -n 1
}
