#!/usr/bin/env bash
# Runs clang-tidy 14 (see lib/pinned.sh) with the checks of .clang-tidy over every source of the
# core, the presentation, the editor model, zorvak-state and both windows, as each system's
# build compiles it: the Linux sources through a clang build (the tidy preset, no
# sanitizers), the Windows ones through the compile commands of the windows-tests preset, read
# as MinGW-w64's target with its GCC's C++ headers. Generated sources are left out. Fails on any
# finding.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/pinned.sh"

tidy="$(pinned_tool clang-tidy)"

# sources_of BUILD FOLDER...: the project's sources in the build's compile commands.
sources_of() {
    local build="$1" folders
    folders="$(IFS='|'; echo "${*:2}")"
    sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$build/compile_commands.json" |
        grep -E "^$ROOT/($folders)/" | grep -v '_autogen' | sort -u
}

# run_tidy BUILD WHAT ARGUMENT...: clang-tidy over the sources on standard input.
findings="$(mktemp)"
trap 'rm -f "$findings"' EXIT
run_tidy() {
    local build="$1" what="$2"
    if ! tr '\n' '\0' | xargs -0 -P "$JOBS" -n 4 "$tidy" -p "$build" --quiet "${@:3}" \
        >"$findings" 2>/dev/null; then
        cat "$findings" >&2
        fail "clang-tidy has findings in the $what sources above"
    fi
}

# Linux: the build makes what the sources include that is generated (Version.h, Qt's moc files).
configure_and_build tidy >/dev/null
linux_build="$(preset_folder tidy)"
mapfile -t linux < <(sources_of "$linux_build" statefile presentation editor cli window-qt)
[ ${#linux[@]} -gt 0 ] || fail "no source to check in $linux_build/compile_commands.json"
printf '%s\n' "${linux[@]}" | run_tidy "$linux_build" Linux

# Windows: configuring writes all it generates that the sources include.
configure windows-tests
windows_build="$(preset_folder windows-tests)"
mapfile -t windows < <(sources_of "$windows_build" statefile presentation editor cli window-win32)
[ ${#windows[@]} -gt 0 ] || fail "no source to check in $windows_build/compile_commands.json"
compiler="$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' "$ROOT/cmake/mingw-w64-x86_64.cmake")"
mapfile -t cxx_headers < <(echo | "$compiler" -xc++ -E -v - 2>&1 |
    sed -n 's|^ \(/.*/include/c++[^ ]*\)$|\1|p')
[ ${#cxx_headers[@]} -gt 0 ] || fail "$compiler names no C++ header folder"
# The commands are GCC's: a warning option clang does not know is not a finding.
windows_arguments=(--extra-arg=--target=x86_64-w64-mingw32
    --extra-arg=-Wno-unknown-warning-option)
for folder in "${cxx_headers[@]}"; do
    windows_arguments+=("--extra-arg=-isystem$(realpath "$folder")")
done
printf '%s\n' "${windows[@]}" | run_tidy "$windows_build" Windows "${windows_arguments[@]}"

echo "clang-tidy $CLANG_PINNED: nothing found in ${#linux[@]} Linux and ${#windows[@]} Windows" \
    "sources and the headers they include"
