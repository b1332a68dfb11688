#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table: each figure with its floor, measured
# in the same run by the same binary, and their ratio. Extra arguments go to Google Benchmark.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_prerequisites
configure_and_build "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release -DZORVAK_BUILD_TESTS=OFF >/dev/null

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
QT_QPA_PLATFORM=offscreen "$ROOT/build-bench/bench/zorvak-bench" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=json "$@" >/dev/null 2>&1

python3 - "$results" <<'PY'
import json, sys

runs = json.load(open(sys.argv[1]))['benchmarks']
median = {r['run_name']: r for r in runs if r.get('aggregate_name') == 'median'}

def time(name):
    r = median[name]
    return r['real_time'] * {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[r['time_unit']]

def fmt(seconds):
    return f'{seconds * 1e6:10.1f} µs' if seconds < 1e-2 else f'{seconds * 1e3:10.1f} ms'

rows = []
def row(what, value, floor, target, shown=fmt):
    ratio = value / floor
    verdict = '' if target is None else ('ok' if ratio <= target else f'over {target}')
    rows.append((what, shown(value), shown(floor), f'{ratio:5.2f}', verdict))

row('LoadState, 270 KB', time('BM_LoadState<TextOnlyBoxes>/0'), time('BM_FloorLoad/0'), 1.2)
row('SaveState with reload, 270 KB', time('BM_SaveState<TextOnlyBoxes>/0'), time('BM_FloorSave/0'), 1.2)
row('LoadState, window boxes (info)', time('BM_LoadState<frmEditor>/0'), time('BM_FloorLoad/0'), None)
row('SaveState, window boxes (info)', time('BM_SaveState<frmEditor>/0'), time('BM_FloorSave/0'), None)
row('LoadState, sparse 4 GiB / 270 KB', time('BM_LoadState<TextOnlyBoxes>/1'), time('BM_LoadState<TextOnlyBoxes>/0'), 1.1)
row('SaveState, sparse 4 GiB / 270 KB', time('BM_SaveState<TextOnlyBoxes>/1'), time('BM_SaveState<TextOnlyBoxes>/0'), 1.1)
startup = median['BM_Startup/iterations:31/manual_time']
row('Start-up to first frame', startup['editor_s'], startup['bare_s'], 1.1)
row('Peak resident memory, state loaded', startup['editor_peak_kB'] * 1024,
    startup['bare_peak_kB'] * 1024, 1.05, lambda b: f'{b / 2**20:10.1f} MiB')

header = ('Measure', 'Editor', 'Floor', 'Ratio', 'Target')
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
line = lambda r: '| ' + ' | '.join(str(c).ljust(w) for c, w in zip(r, widths)) + ' |'
print(line(header))
print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
for r in rows:
    print(line(r))
PY
