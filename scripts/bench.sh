#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table: each figure with its floor, measured
# in the same run by the same binary, and their ratio; then the Windows editor's, measured
# under Wine in the same run, and the sizes of what a Windows user downloads. The table, with
# the commit it measured, also takes the place of the one in docs/performance.md, so that the
# figures there are always one run's. Extra arguments go to Google Benchmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_prerequisites libbenchmark-dev python3 "${WINDOWS_PACKAGES[@]}"
configure_and_build "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DZORVAK_BUILD_TESTS=OFF >/dev/null
configure_windows
cmake --build "$WINDOWS_BUILD" -j "$JOBS" --target zorvak-editor-win32 zorvak-windows-packages \
    zorvak-floor-window zorvak-startup-bench >/dev/null

results="$(mktemp)"
windows_results="$(mktemp)"
trap 'rm -f "$results" "$windows_results"' EXIT
"$ROOT/scripts/windows-bench.sh" >"$windows_results"
packages="$WINDOWS_BUILD/packaging/windows"
{
    echo "exe_bytes $(stat -c %s "$WINDOWS_BUILD/window-win32/zorvak-editor.exe")"
    echo "zip_bytes $(stat -c %s "$packages/zorvak-editor-$(project_version)-windows-x64.zip")"
    echo "installer_bytes $(stat -c %s "$packages/zorvak-editor-$(project_version)-setup.exe")"
} >>"$windows_results"
QT_QPA_PLATFORM=offscreen "$ROOT/build-bench/bench/zorvak-bench" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=json "$@" >/dev/null 2>&1

table="$(mktemp)"
trap 'rm -f "$results" "$windows_results" "$table"' EXIT
python3 - "$results" "$windows_results" >"$table" <<'PY'
import json, sys

runs = json.load(open(sys.argv[1]))['benchmarks']
median = {r['run_name']: r for r in runs if r.get('aggregate_name') == 'median'}

def fmt(seconds):
    return f'{seconds * 1e6:10.1f} µs' if seconds < 1e-2 else f'{seconds * 1e3:10.1f} ms'

rows = []
def row(what, value, floor, target, shown=fmt):
    ratio = value / floor
    verdict = '' if target is None else ('ok' if ratio <= target else f'over {target}')
    rows.append((what, shown(value), shown(floor), f'{ratio:5.2f}', verdict))

def routine(name):
    r = median[name + '/manual_time']
    return r['routine_s'], r['floor_s']

load, load_floor = routine('BM_LoadState<TextOnlyEditor>/0')
save, save_floor = routine('BM_SaveState<TextOnlyEditor>/0')
row('Load, 270 KB', load, load_floor, 1.1)
row('Save with read-back, 270 KB', save, save_floor, 1.1)
row('Load, the real window (info)', *routine('BM_LoadState<WindowEditor>/0'), None)
row('Save, the real window (info)', *routine('BM_SaveState<WindowEditor>/0'), None)
sparse_load, sparse_load_floor = routine('BM_LoadState<TextOnlyEditor>/1')
sparse_save, sparse_save_floor = routine('BM_SaveState<TextOnlyEditor>/1')
# Against the 270 KB case, each normalised by its own floor so the disk's pace cancels out.
row('LoadState, sparse 4 GiB / 270 KB', sparse_load / sparse_load_floor * load_floor, load, 1.1)
row('SaveState, sparse 4 GiB / 270 KB', sparse_save / sparse_save_floor * save_floor, save, 1.1)
row('zorvak-state show, one state', *routine('BM_StateShow/0'), None)
row('zorvak-state set, one value', *routine('BM_StateSet/0'), None)
startup = median['BM_Startup/iterations:31/manual_time']
mib = lambda b: f'{b / 2**20:10.1f} MiB'
row('Start-up to first frame', startup['editor_s'], startup['bare_s'], 1.1)
row('Start-up, floor: same controls (info)', startup['editor_s'], startup['controls_s'], None)
row('Peak resident memory, state loaded', startup['editor_peak_kB'] * 1024,
    startup['bare_peak_kB'] * 1024, 1.05, mib)
row('Peak memory, floor: same controls (info)', startup['editor_peak_kB'] * 1024,
    startup['controls_peak_kB'] * 1024, None, mib)

# The Windows editor under Wine, against a bare Win32 window with the same controls.
windows = dict(line.split() for line in open(sys.argv[2]) if line.strip())
windows = {key: float(value) for key, value in windows.items()}
row('Windows: start-up to window shown (Wine)', windows['editor_ms'] / 1e3,
    windows['floor_ms'] / 1e3, 1.05)
row('Windows: peak working set (Wine)', windows['editor_peak_kib'] * 1024,
    windows['floor_peak_kib'] * 1024, 1.05, mib)
kib = lambda b: f'{b / 1024:10.0f} KiB'
for what, key in (('zorvak-editor.exe', 'exe_bytes'), ('portable zip', 'zip_bytes'),
                  ('installer', 'installer_bytes')):
    rows.append((f'Windows: size of the {what}', kib(windows[key]), '', '', ''))

header = ('Measure', 'Editor', 'Floor', 'Ratio', 'Target')
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
line = lambda r: '| ' + ' | '.join(str(c).ljust(w) for c, w in zip(r, widths)) + ' |'
print(line(header))
print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
for r in rows:
    print(line(r))
PY
cat "$table"

# The table in docs/performance.md, between its markers, with what was measured.
commit="$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
dirty="$(git -C "$ROOT" status --porcelain --untracked-files=no 2>/dev/null | head -c 1)"
python3 - "$ROOT/docs/performance.md" "$table" "$commit${dirty:+ with changes}" <<'PY'
import sys
path, table, commit = sys.argv[1:]
text = open(path).read()
begin = '<!-- Written by scripts/bench.sh'
end = '<!-- End of what scripts/bench.sh writes. -->'
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
rows = open(table).read().rstrip('\n')
block = (f'{begin}, with the commit it measured: run it again to renew. -->\n'
         f'Measured at commit {commit}:\n\n{rows}\n{end}')
open(path, 'w').write(head + block + tail)
PY
echo "The table is in docs/performance.md too."
