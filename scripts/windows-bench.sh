#!/usr/bin/env bash
# Measures the Windows editor's start-up and peak working set against its floor under Wine,
# on a virtual display; prints "name value" lines. scripts/bench.sh calls it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

on_virtual_display "$0" "$@"

use_wine_quietly
build="$(preset_folder windows)"
prefix="$build/wine-prefix"
trap 'stop_wine_prefix "$prefix"' EXIT
prepare_wine_prefix "$prefix" >&2
export WINEPREFIX="$prefix"
wine "$build/bench/win32/zorvak-startup-bench.exe" \
    "$(winepath -w "$build/window-win32/zorvak-editor.exe")" ZorvakSaveStateEditor \
    "$(winepath -w "$build/bench/win32/zorvak-floor-window.exe")" ZorvakFloorWindow \
    "${ROUNDS:-31}"
