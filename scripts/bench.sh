#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table: each figure with its floor, measured
# in the same run by the same binary, and their ratio; then the Windows editor's, measured
# under Wine in the same run, and the sizes of what a Windows user downloads. The table, with
# the commit it measured, also takes the place of the one in docs/performance.md, so that the
# figures there are always one run's. Extra arguments go to Google Benchmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

ensure_prerequisites libbenchmark-dev python3 "${WINDOWS_PACKAGES[@]}"
configure_and_build bench >/dev/null
configure_and_build windows >/dev/null
windows_build="$(preset_folder windows)"
cmake --build "$windows_build" -j "$JOBS" --target zorvak-floor-window zorvak-startup-bench >/dev/null

results="$(mktemp)"
windows_results="$(mktemp)"
trap 'rm -f "$results" "$windows_results"' EXIT
"$ROOT/scripts/windows-bench.sh" >"$windows_results"
packages="$windows_build/packaging/windows"
{
    echo "exe_bytes $(stat -c %s "$windows_build/window-win32/zorvak-editor.exe")"
    echo "zip_bytes $(stat -c %s "$packages/zorvak-editor-$(project_version)-windows-x64.zip")"
    echo "installer_bytes $(stat -c %s "$packages/zorvak-editor-$(project_version)-setup.exe")"
} >>"$windows_results"
QT_QPA_PLATFORM=offscreen "$(preset_folder bench)/bench/zorvak-bench" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=json "$@" >/dev/null 2>&1

# The table, printed and put in docs/performance.md with what was measured.
commit="$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
dirty="$(git -C "$ROOT" status --porcelain --untracked-files=no 2>/dev/null | head -c 1)"
python3 "$ROOT/scripts/bench_table.py" "$results" "$windows_results" \
    "$ROOT/docs/performance.md" "$commit${dirty:+ with changes}"
echo "The table is in docs/performance.md too."
