# The build folders, each made from its preset in CMakePresets.json, so that every build's
# options are written there once.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
JOBS="${JOBS:-2}"

# preset_folder PRESET: the folder CMakePresets.json gives the preset, through what it inherits.
preset_folder() {
    cmake -D PRESET="$1" -P "$ROOT/cmake/PresetFolder.cmake"
}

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
# ZORVAK_BUILD_TESTS=OFF must never pass for a green run. Where ZORVAK_SKIPPED names a file,
# each test that was skipped is added to it as "PRESET: NAME (why)", the why from its output's
# "SKIPPED: " line.
run_tests() {
    local output status=0
    output="$(mktemp)"
    (cd "$ROOT" && ctest --preset "$1" -j "$JOBS") | tee "$output" || status=$?
    if [ -n "${ZORVAK_SKIPPED:-}" ]; then
        local log name reason
        log="$(preset_folder "$1")/Testing/Temporary/LastTest.log"
        while IFS= read -r name; do
            reason="$(awk -v heading="Testing: $name" '
                !found && length($0) >= length(heading) &&
                    substr($0, length($0) - length(heading) + 1) == heading { found = 1; next }
                found && /^<end of output>$/ { exit }
                found && /^SKIPPED: / { sub(/^SKIPPED: /, ""); print; exit }' "$log" 2>/dev/null)"
            echo "$1: $name${reason:+ ($reason)}" >>"$ZORVAK_SKIPPED"
        done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$output")
    fi
    rm -f "$output"
    return "$status"
}

# The version in project(), the one source of it.
project_version() {
    sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$ROOT/CMakeLists.txt" | head -n 1
}
