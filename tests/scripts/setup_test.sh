#!/usr/bin/env bash
# Checks the set-up of scripts/lib/packages.sh against a make-believe system: apt's answers, what is
# installed and which CMake there is are stubs, and every apt-get call is recorded.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"

# stubs/ holds the make-believe commands and the few real tools the set-up uses; nothing
# else is on PATH, so a real cmake or apt-get can never answer.
stubs="$work/stubs"
mkdir "$stubs"
for tool in sed sort head grep cat env dirname awk; do
    ln -s "$(command -v "$tool")" "$stubs/$tool"
done
cat >"$stubs/id" <<'EOF'
#!/bin/bash
echo 0
EOF
# Installed packages are listed in $work/installed as "package version" lines (the version
# may be left out where no case asks for it); apt's candidates in $work/candidates, alike.
cat >"$stubs/dpkg-query" <<EOF
#!/bin/bash
package="\${@: -1}"
line="\$(awk -v p="\$package" '\$1 == p' "$work/installed")"
[ -n "\$line" ] || exit 1
if [[ "\$2" == *Status* ]]; then
    echo "install ok installed"
else
    echo "\${line#* }"
fi
EOF
cat >"$stubs/apt-cache" <<EOF
#!/bin/bash
version="\$(sed -n "s/^\$2 //p" "$work/candidates")"
echo "\$2:"
echo "  Installed: (none)"
echo "  Candidate: \${version:-(none)}"
EOF
cat >"$stubs/apt-get" <<EOF
#!/bin/bash
echo "apt-get \$*" >>"$work/apt-calls"
EOF
chmod +x "$stubs"/*

# run_setup [CMAKE_VERSION] -- PACKAGES...: ensure_prerequisites on the make-believe system;
# its output goes to $work/output.
run_setup() {
    rm -f "$stubs/cmake" "$work/apt-calls"
    touch "$work/apt-calls"
    if [ "$1" != none ]; then
        printf '#!/bin/bash\necho "cmake version %s"\n' "$1" >"$stubs/cmake"
        chmod +x "$stubs/cmake"
    fi
    shift
    # shellcheck disable=SC2016 # expanded by the inner shell, from its own arguments
    PATH="$stubs" "$BASH" -c 'source "$1/scripts/lib/packages.sh"; shift; ensure_prerequisites "$@"' \
        setup "$source_dir" "$@" >"$work/output" 2>&1
}

all_required=(cmake g++ make doctest-dev nlohmann-json3-dev fonts-liberation)
qt_installed="qt6-base-dev 6.4.2+dfsg-10"

# An old release: CMake too old, found among apt's candidates before anything is installed.
printf '%s\n' g++ make >"$work/installed"
printf 'cmake 3.22.1-1ubuntu1\nqt6-base-dev 6.2.4+dfsg-2ubuntu1\n' >"$work/candidates"
! run_setup none || fail "an old CMake was accepted"
grep -q "This system has CMake 3.22.1, and the editor needs CMake 3.25 or newer" "$work/output" ||
    fail "no message names the CMake found and needed: $(cat "$work/output")"
[ ! -s "$work/apt-calls" ] || fail "apt-get ran on a release that cannot build: $(cat "$work/apt-calls")"

# A new enough CMake, but Qt too old.
printf 'qt6-base-dev 6.2.4+dfsg-2ubuntu1\n' >"$work/candidates"
! run_setup 3.25.1 || fail "an old Qt was accepted"
grep -q "This system has Qt 6.2.4, and the editor needs Qt 6.4 or newer" "$work/output" ||
    fail "no message names the Qt found and needed: $(cat "$work/output")"

# An installed Qt too old: its version is read from the package, whatever apt offers.
printf '%s\n' g++ make 'qt6-base-dev 6.2.4+dfsg-2ubuntu1' >"$work/installed"
printf 'qt6-base-dev 6.4.2+dfsg-10\n' >"$work/candidates"
! run_setup 3.25.1 || fail "an installed old Qt was accepted"
grep -q "This system has Qt 6.2.4, and the editor needs Qt 6.4 or newer" "$work/output" ||
    fail "no message names the installed Qt: $(cat "$work/output")"
[ ! -s "$work/apt-calls" ] || fail "apt-get ran beside an old Qt: $(cat "$work/apt-calls")"

# Everything installed, and an optional package this release does not have: no apt-get at all.
printf '%s\n' "${all_required[@]}" clang "$qt_installed" >"$work/installed"
printf 'qt6-base-dev 6.4.2+dfsg-10\n' >"$work/candidates"
run_setup 3.25.1 clang '?libclang-rt-dev' || fail "the set-up failed: $(cat "$work/output")"
[ ! -s "$work/apt-calls" ] || fail "apt-get ran with nothing to install: $(cat "$work/apt-calls")"

# Missing packages are installed after one update, the optional one where the release has it.
printf '%s\n' "${all_required[@]}" "$qt_installed" >"$work/installed"
printf 'qt6-base-dev 6.4.2+dfsg-10\nlibclang-rt-dev 1:14.0-55.7\nclang 1:14.0-55.7\n' >"$work/candidates"
printf 'file 1:5.44-3\n' >>"$work/candidates"
run_setup 3.25.1 clang file '?libclang-rt-dev' '?no-such-package' ||
    fail "the set-up failed: $(cat "$work/output")"
[ "$(grep -c update "$work/apt-calls")" -eq 1 ] || fail "apt-get update did not run once"
grep -q "install .* clang file libclang-rt-dev$" "$work/apt-calls" ||
    fail "wrong packages installed: $(cat "$work/apt-calls")"

# A package the release does not offer (a pinned checker, say) is named, and nothing installed.
printf 'qt6-base-dev 6.4.2+dfsg-10\nclang 1:14.0-55.7\n' >"$work/candidates"
! run_setup 3.25.1 clang clang-format-14 || fail "a package the release lacks was accepted"
grep -q "This release offers no package clang-format-14" "$work/output" ||
    fail "no message names the package missing: $(cat "$work/output")"
! grep -q install "$work/apt-calls" || fail "apt-get installed beside a missing package"

echo "set-up: version checks and installs behave"
