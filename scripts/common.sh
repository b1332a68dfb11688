# Shared by the scripts: installs what is missing, then configures and builds.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-2}"

# The oldest versions the build accepts (Debian 12 and Ubuntu 24.04 have them, or newer).
CMAKE_NEEDED=3.25
QT_NEEDED=6.4

# Debian packages the editor's build needs, its tests included (doctest, CLI11 and
# nlohmann-json are headers only).
REQUIRED_PACKAGES=(
    cmake
    g++
    make
    qt6-base-dev
    doctest-dev
    libcli11-dev
    nlohmann-json3-dev
    fonts-liberation
)

# Further packages for the tests: the checkers of the code's form, the validators of the
# desktop files, the Debian package's tools (`file` is how CPack reads the binary's
# dependencies), and Google Benchmark, so that the benchmarks are compiled with everything else.
# shellcheck disable=SC2034 # used by the scripts that source this file
TEST_PACKAGES=(
    clang-format
    shellcheck
    desktop-file-utils
    appstream
    dpkg-dev
    file
    lintian
    python3
    libbenchmark-dev
)

# Further packages for the Windows editor: the MinGW-w64 cross compiler, NSIS for the
# installer, and Wine with a virtual display to run its tests (xauth for xvfb-run).
# shellcheck disable=SC2034 # used by the scripts that source this file
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64
    nsis
    wine
    wine64
    xvfb
    xauth
)

# Further packages for the libFuzzer build. Debian keeps clang's sanitizer and fuzzer
# runtime in libclang-rt-dev; releases without that package ship it with clang itself.
# shellcheck disable=SC2034 # used by the scripts that source this file
FUZZ_PACKAGES=(clang ?libclang-rt-dev)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Please run as root or install sudo: $*" >&2
        return 1
    fi
}

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The version apt would install, or nothing when the release has no such package (or apt's
# lists are empty). Needs no root.
candidate_version() {
    apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -v '^(none)$' || true
}

# version_at_least FOUND NEEDED
version_at_least() {
    [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -n 1)" = "$2" ]
}

# too_old WHAT FOUND NEEDED: stops with a message when FOUND is older than NEEDED.
too_old() {
    local what="$1" found="$2" needed="$3"
    [ -n "$found" ] || return 0
    found="${found#*:}" # a Debian epoch, as in 1:3.28
    found="${found%%[-+~]*}"
    if ! version_at_least "$found" "$needed"; then
        echo "This system has $what $found, and the editor needs $what $needed or newer." >&2
        echo "Debian 12 and Ubuntu 24.04 or later have it; elsewhere install it first (see README.md)." >&2
        exit 1
    fi
}

# Checks CMake and Qt before anything is installed: what is installed, else what apt offers.
check_versions() {
    local cmake_version qt_version
    if command -v cmake >/dev/null 2>&1; then
        cmake_version="$(cmake --version | sed -n '1s/^cmake version //p')"
    elif command -v apt-cache >/dev/null 2>&1; then
        cmake_version="$(candidate_version cmake)"
    fi
    too_old CMake "${cmake_version:-}" "$CMAKE_NEEDED"
    if is_installed qt6-base-dev; then
        qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
    elif command -v apt-cache >/dev/null 2>&1; then
        qt_version="$(candidate_version qt6-base-dev)"
    fi
    too_old Qt "${qt_version:-}" "$QT_NEEDED"
}

# install_missing_packages NAME... ; a name that starts with "?" is installed only where the
# release has such a package. apt-get update runs only when something will be installed.
install_missing_packages() {
    local missing=() optional=() package
    for package in "$@"; do
        if [[ "$package" == \?* ]]; then
            is_installed "${package#?}" || optional+=("${package#?}")
        else
            is_installed "$package" || missing+=("$package")
        fi
    done
    local wanted=("${missing[@]}")
    for package in "${optional[@]}"; do
        [ -n "$(candidate_version "$package")" ] && wanted+=("$package")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Missing: ${wanted[*]}. Install CMake $CMAKE_NEEDED+, a C++20 compiler and Qt $QT_NEEDED+ (see README.md)." >&2
        return 1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # Fresh lists may offer optional packages that empty or stale ones did not.
    wanted=("${missing[@]}")
    for package in "${optional[@]}"; do
        [ -n "$(candidate_version "$package")" ] && wanted+=("$package")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    echo "Installing ${wanted[*]} ..."
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${wanted[@]}" >/dev/null
}

ensure_prerequisites() {
    if command -v dpkg-query >/dev/null 2>&1; then
        check_versions
        install_missing_packages "${REQUIRED_PACKAGES[@]}" "$@"
    fi
}

# The version in project(), the one source of it.
project_version() {
    sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$ROOT/CMakeLists.txt" | head -n 1
}

# The tree scripts/run.sh and scripts/sample-state.sh build in: the editor and its tools only,
# no test and no benchmark, in a folder of its own, so that neither they nor scripts/test.sh
# (build, build-asan) ever rebuild the other's work.
RUN_BUILD="$ROOT/build-run"
configure_run_build() {
    cmake -S "$ROOT" -B "$RUN_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAK_BUILD_TESTS=OFF \
        -DZORVAK_BUILD_BENCH=OFF >/dev/null
}

# The Windows editor's build tree, cross-built with MinGW-w64 in Release. Warnings are errors
# where ZORVAK_WARNINGS_AS_ERRORS is ON (scripts/test.sh), and warnings otherwise.
WINDOWS_BUILD="$ROOT/build-windows"
configure_windows() {
    cmake -S "$ROOT" -B "$WINDOWS_BUILD" -DCMAKE_BUILD_TYPE=Release -DZORVAK_BUILD_TESTS=ON \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="${ZORVAK_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
}

# on_virtual_display "$0" "$@": runs the calling script again on a virtual display of its own,
# unless it already is on one.
on_virtual_display() {
    if [ -z "${ZORVAK_VIRTUAL_DISPLAY:-}" ]; then
        export ZORVAK_VIRTUAL_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
    fi
}

# Wine as the Windows tests and benchmarks use it: quiet, with no Mono or Gecko (the editor
# needs neither, and their installers would ask), and file names in UTF-8 so any name can be
# made.
use_wine_quietly() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    export LC_ALL=C.UTF-8
}

# prepare_wine_prefix PREFIX [DPI]: makes the prefix once, then starts one Wine server for it
# that lasts until stop_wine_prefix, with Wine's own services started here: started by a
# test, they would hold its output open, and ctest would wait for them long after it ended.
# Run it on the display the programs will use: Wine's desktop keeps the one it started on.
prepare_wine_prefix() {
    local prefix="$1" dpi="${2:-}"
    if [ ! -f "$prefix/system.reg" ]; then
        echo "Making the Wine prefix $prefix ..."
        WINEPREFIX="$prefix" wine wineboot -i >/dev/null 2>&1
        # Windows live in Wine's own desktop window: with no window manager on a virtual
        # display, Wine would wait two seconds for one at every window it destroys.
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default \
            /f >/dev/null 2>&1
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
            /d 1024x768 /f >/dev/null 2>&1
        if [ -n "$dpi" ]; then
            WINEPREFIX="$prefix" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
                /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        fi
        WINEPREFIX="$prefix" wineserver -w
    fi
    keep_wine_prefix_to_itself "$prefix"
    WINEPREFIX="$prefix" wineserver -p || true
    WINEPREFIX="$prefix" wine wineboot >/dev/null 2>&1 </dev/null
}

# Wine links a new prefix's Documents, Desktop and the like to the home folder of whoever runs
# it. A test prefix gets folders of its own instead, so that nothing a test runs (an
# uninstaller removing a folder, a dialog) can ever reach the real home.
keep_wine_prefix_to_itself() {
    local link
    [ -d "$1/drive_c/users" ] || return 0
    while IFS= read -r -d '' link; do
        rm -f "$link"
        mkdir -p "$link"
    done < <(find "$1/drive_c/users" -type l -print0)
}

stop_wine_prefix() {
    WINEPREFIX="$1" wineserver -k 2>/dev/null || true
}

# run_tests BUILD_DIR: every test of a build tree. A tree with no tests fails: a cached
# ZORVAK_BUILD_TESTS=OFF must never pass for a green run.
run_tests() {
    (cd "$1" && ctest --output-on-failure --no-tests=error -j "$JOBS")
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
    local build_dir="$1"
    shift
    cmake -S "$ROOT" -B "$build_dir" "$@" >/dev/null
    cmake --build "$build_dir" -j "$JOBS"
}
