# Shared by run.sh and test.sh: installs what is missing, then configures and builds.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-2}"

# Debian packages the editor's build needs.
REQUIRED_PACKAGES=(
    cmake
    g++
    make
    qt6-base-dev
    fonts-liberation
)

# Further packages for the tests: the validators of the desktop files, the Debian package's
# tools, and Google Benchmark, so that the benchmarks are compiled with everything else.
TEST_PACKAGES=(
    desktop-file-utils
    appstream
    dpkg-dev
    python3
    libbenchmark-dev
)

# Further packages for the libFuzzer build. Debian keeps clang's sanitizer and fuzzer
# runtime in libclang-rt-dev; releases without that package ship it with clang itself.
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

# install_missing_packages NAME... ; a name that starts with "?" is installed only where the
# release has such a package.
install_missing_packages() {
    local missing=() optional=() package
    for package in "$@"; do
        if [[ "$package" == \?* ]]; then
            is_installed "${package#?}" || optional+=("${package#?}")
        else
            is_installed "$package" || missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Missing: ${missing[*]} ${optional[*]}. Install CMake 3.25+, a C++20 compiler and Qt 6.4+ (see README.md)." >&2
        return 1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    for package in "${optional[@]}"; do
        if apt-cache show "$package" >/dev/null 2>&1; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]} ..."
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

ensure_prerequisites() {
    if command -v dpkg-query >/dev/null 2>&1; then
        install_missing_packages "${REQUIRED_PACKAGES[@]}" "$@"
    fi
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
    local build_dir="$1"
    shift
    cmake -S "$ROOT" -B "$build_dir" "$@" >/dev/null
    cmake --build "$build_dir" -j "$JOBS"
}
