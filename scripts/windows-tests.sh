#!/usr/bin/env bash
# Runs the Windows editor's tests under Wine: the core's suites, the window's (in Wine prefixes
# of the build tree's own, one at 96 dpi and one at 144), the zip and the installer, on a
# virtual display. scripts/test.sh calls it after building build-windows/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Everything below runs on one virtual display.
on_virtual_display "$0" "$@"

use_wine_quietly
trap 'stop_wine_prefix "$WINDOWS_BUILD/wine-prefix"; stop_wine_prefix "$WINDOWS_BUILD/wine-prefix-144dpi"' EXIT
prepare_wine_prefix "$WINDOWS_BUILD/wine-prefix"
prepare_wine_prefix "$WINDOWS_BUILD/wine-prefix-144dpi" 144

run_tests "$WINDOWS_BUILD"
