#!/usr/bin/env bash
# Builds the Windows editor's tests in build-windows-tests/ and runs them under Wine: the core's
# suites, the window's (in Wine prefixes of the build tree's own, at 96, 120 and 144 dpi), the
# zip and the installer, on a virtual display. scripts/test.sh calls it after
# scripts/build-windows.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

# Everything below runs on one virtual display.
on_virtual_display "$0" "$@"

configure_and_build windows-tests
use_wine_quietly
build="$(preset_folder windows-tests)"
prefixes=("$build/wine-prefix" "$build/wine-prefix-120dpi" "$build/wine-prefix-144dpi")
trap 'for prefix in "${prefixes[@]}"; do stop_wine_prefix "$prefix"; done' EXIT
prepare_wine_prefix "${prefixes[0]}"
prepare_wine_prefix "${prefixes[1]}" 120
prepare_wine_prefix "${prefixes[2]}" 144

run_tests windows-tests
