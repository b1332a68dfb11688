#!/usr/bin/env python3
"""The benchmark's table, for scripts/bench.sh.

bench_table.py RESULTS WINDOWS_RESULTS [PERFORMANCE_MD COMMIT]

Prints one table from Google Benchmark's JSON (RESULTS) and the Windows figures
(WINDOWS_RESULTS, "name value" lines): each figure with its floor, their ratio and its
target. Given docs/performance.md and the commit measured, it also writes the table there,
between its markers.
"""
import json
import sys


def table(results, windows_results):
    runs = json.load(open(results))['benchmarks']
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
    follow = median['BM_Follow/iterations:1000/manual_time']
    row('Follow of a save, close to the view', follow['routine_s'], follow['floor_s'], 2)
    row('Follow, the slowest 1 % (info)', follow['routine_p99_s'], follow['floor_p99_s'], None)
    startup = median['BM_Startup/iterations:31/manual_time']
    mib = lambda b: f'{b / 2**20:10.1f} MiB'
    row('Start-up to first frame', startup['editor_s'], startup['bare_s'], 1.1)
    row('Start-up, floor: same controls (info)', startup['editor_s'], startup['controls_s'], None)
    row('Peak resident memory, state loaded', startup['editor_peak_kB'] * 1024,
        startup['bare_peak_kB'] * 1024, 1.05, mib)
    row('Peak memory, floor: same controls (info)', startup['editor_peak_kB'] * 1024,
        startup['controls_peak_kB'] * 1024, None, mib)

    # The Windows editor under Wine, against a bare Win32 window with the same controls.
    windows = dict(line.split() for line in open(windows_results) if line.strip())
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
    out = [line(header), '|' + '|'.join('-' * (w + 2) for w in widths) + '|']
    out += [line(r) for r in rows]
    return '\n'.join(out)


def write_into(path, rows, commit):
    """Puts the table into the file at `path`, between its markers."""
    text = open(path).read()
    begin = '<!-- Written by scripts/bench.sh'
    end = '<!-- End of what scripts/bench.sh writes. -->'
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    block = (f'{begin}, with the commit it measured: run it again to renew. -->\n'
             f'Measured at commit {commit}:\n\n{rows}\n{end}')
    open(path, 'w').write(head + block + tail)


if __name__ == '__main__':
    rows = table(sys.argv[1], sys.argv[2])
    print(rows)
    if len(sys.argv) > 4:
        write_into(sys.argv[3], rows, sys.argv[4])
