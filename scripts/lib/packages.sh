# The Debian packages the scripts need, and installing what is missing (apt-get, asking for sudo
# when not root), after checking that the release is new enough.
# shellcheck shell=bash

# The oldest versions the build accepts (Debian 12 and Ubuntu 24.04 have them, or newer).
CMAKE_NEEDED=3.25
QT_NEEDED=6.4

# What the editor's build needs, its tests included (doctest and nlohmann-json are headers
# only).
REQUIRED_PACKAGES=(
    cmake
    g++
    make
    qt6-base-dev
    doctest-dev
    nlohmann-json3-dev
    fonts-liberation
)

# Further packages for the tests: the checkers of the code's form (which take the files to
# check from git; the formatter and clang-tidy at the one version whose output the checks
# take), the validators of the desktop files, man to render the manual pages, the Debian
# package's tools (`file` is how CPack reads the binary's dependencies), Google Benchmark, so
# that the benchmarks are compiled with everything else, RapidCheck for the simulation's random
# explorer, and a virtual display for the Qt window's test on a real one (xauth for xvfb-run).
# shellcheck disable=SC2034 # used by the scripts that source this file
TEST_PACKAGES=(
    git
    clang-format-14
    clang-tidy-14
    shellcheck
    desktop-file-utils
    appstream
    dpkg-dev
    file
    lintian
    python3
    man-db
    groff-base
    libbenchmark-dev
    librapidcheck-dev
    xvfb
    xauth
)

# Further packages for the Windows editor: the MinGW-w64 cross compiler, NSIS for the
# installer, python3 for the tests of its downloads, and Wine with a virtual display to run its
# tests (xauth for xvfb-run).
# shellcheck disable=SC2034 # used by the scripts that source this file
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64
    nsis
    python3
    wine
    wine64
    xvfb
    xauth
)

# Further packages for the clang builds: the fuzzers and the one clang-tidy reads. Debian keeps
# clang's sanitizer and fuzzer runtime in libclang-rt-dev; releases without that package ship
# it with clang itself.
# shellcheck disable=SC2034 # used by the scripts that source this file
CLANG_PACKAGES=(clang ?libclang-rt-dev)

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
        echo "Debian 12 and Ubuntu 24.04 or later have it; elsewhere install it first (see docs/building.md)." >&2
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
        echo "Missing: ${wanted[*]}. Install CMake $CMAKE_NEEDED+, a C++20 compiler and Qt $QT_NEEDED+ (see docs/building.md)." >&2
        return 1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # A package this release does not offer is named, rather than left to apt's words.
    local unoffered=()
    for package in "${missing[@]}"; do
        [ -n "$(candidate_version "$package")" ] || unoffered+=("$package")
    done
    if [ ${#unoffered[@]} -gt 0 ]; then
        echo "This release offers no package ${unoffered[*]}, which the scripts need (see docs/building.md)." >&2
        return 1
    fi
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

# ensure_prerequisites [PACKAGE...]: the build's packages and these.
ensure_prerequisites() {
    if command -v dpkg-query >/dev/null 2>&1; then
        check_versions
        install_missing_packages "${REQUIRED_PACKAGES[@]}" "$@"
    fi
}
