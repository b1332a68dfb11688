#!/usr/bin/env bash
# Runs the Windows editor's tests under Wine: the core's suites and the window's, in Wine
# prefixes of the build tree's own (one at 96 dpi, one at 144), on a virtual display.
# scripts/test.sh calls it after building build-windows/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Everything below runs on one virtual display: Wine's desktop, started with the first
# program of a prefix, keeps the display it was started on.
if [ -z "${ZORVAK_VIRTUAL_DISPLAY:-}" ]; then
    export ZORVAK_VIRTUAL_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export WINEDEBUG=-all
# No Mono or Gecko: the editor needs neither, and their installers would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="

prefixes=("$WINDOWS_BUILD/wine-prefix" "$WINDOWS_BUILD/wine-prefix-144dpi")
stop_servers() {
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    done
}
trap stop_servers EXIT

for prefix in "${prefixes[@]}"; do
    # Made before the tests run: Wine's first start in a prefix takes seconds and prints.
    if [ ! -f "$prefix/system.reg" ]; then
        echo "Making the Wine prefix $prefix ..."
        WINEPREFIX="$prefix" wine wineboot -i >/dev/null 2>&1
        # Windows live in Wine's own desktop window: with no window manager on the virtual
        # display, Wine would wait two seconds for one at every window it destroys.
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default \
            /f >/dev/null 2>&1
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
            /d 1024x768 /f >/dev/null 2>&1
        if [[ "$prefix" == *-144dpi ]]; then
            WINEPREFIX="$prefix" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
                /t REG_DWORD /d 144 /f >/dev/null 2>&1
        fi
        WINEPREFIX="$prefix" wineserver -w
    fi
    # One server per prefix for the whole run, rather than one per test, with Wine's own
    # services started here: started by a test, they would hold its output open, and ctest
    # would wait for them long after the test ended.
    WINEPREFIX="$prefix" wineserver -p || true
    WINEPREFIX="$prefix" wine wineboot >/dev/null 2>&1 </dev/null
done

cd "$WINDOWS_BUILD"
ctest --output-on-failure -j "$JOBS"
