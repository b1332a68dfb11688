# Wine as the Windows tests and benchmarks use it, in prefixes of their own.
# shellcheck shell=bash

# Quiet, with no Mono or Gecko (the editor needs neither, and their installers would ask), and
# file names in UTF-8 so any name can be made.
use_wine_quietly() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    export LC_ALL=C.UTF-8
}

# prepare_wine_prefix PREFIX [DPI]: makes the prefix once, then starts one Wine server for it
# that lasts until stop_wine_prefix, with Wine's own services started here: started by a
# test, they would hold its output open, and ctest would wait for them long after it ended.
# Run it on the display the programs will use: Wine's desktop keeps the one it started on.
prepare_wine_prefix() {
    local prefix="$1" dpi="${2:-}"
    if [ ! -f "$prefix/system.reg" ]; then
        echo "Making the Wine prefix $prefix ..."
        WINEPREFIX="$prefix" wine wineboot -i >/dev/null 2>&1
        # Windows live in Wine's own desktop window: with no window manager on a virtual
        # display, Wine would wait two seconds for one at every window it destroys.
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default \
            /f >/dev/null 2>&1
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
            /d 1024x768 /f >/dev/null 2>&1
        if [ -n "$dpi" ]; then
            WINEPREFIX="$prefix" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
                /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        fi
        WINEPREFIX="$prefix" wineserver -w
    fi
    keep_wine_prefix_to_itself "$prefix"
    WINEPREFIX="$prefix" wineserver -p || true
    WINEPREFIX="$prefix" wine wineboot >/dev/null 2>&1 </dev/null
}

# Wine links a new prefix's Documents, Desktop and the like to the home folder of whoever runs
# it. A test prefix gets folders of its own instead, so that nothing a test runs (an
# uninstaller removing a folder, a dialog) can ever reach the real home.
keep_wine_prefix_to_itself() {
    local link
    [ -d "$1/drive_c/users" ] || return 0
    while IFS= read -r -d '' link; do
        rm -f "$link"
        mkdir -p "$link"
    done < <(find "$1/drive_c/users" -type l -print0)
}

stop_wine_prefix() {
    WINEPREFIX="$1" wineserver -k 2>/dev/null || true
}

# prepare_nobody_under_wine WORK: for a test run by root, whom no permission stops: makes, in
# WORK (a new folder), a home and a Wine prefix of the user nobody's own, with the prefix's links
# to a home folder cut, and sets AS_NOBODY to the command that runs a program as nobody there.
# Where the system cannot, it fails, saying why on standard output. Not for a subshell: it sets
# AS_NOBODY.
prepare_nobody_under_wine() {
    local work="$1" group link
    command -v setpriv >/dev/null 2>&1 || { echo "setpriv (util-linux) is missing"; return 1; }
    id nobody >/dev/null 2>&1 || { echo "the system has no user nobody"; return 1; }
    group="$(id -gn nobody)"
    chmod 755 "$work"
    mkdir "$work/home"
    chown nobody:"$group" "$work/home"
    AS_NOBODY=(setpriv --reuid=nobody --regid="$group" --clear-groups
        env -u DISPLAY -u XAUTHORITY HOME="$work/home" WINEPREFIX="$work/home/prefix"
        WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" LC_ALL=C.UTF-8)
    "${AS_NOBODY[@]}" wine wineboot -i >/dev/null 2>&1 || true
    "${AS_NOBODY[@]}" wineserver -w || true
    [ -f "$work/home/prefix/system.reg" ] || { echo "Wine could not make a prefix for nobody"; return 1; }
    while IFS= read -r -d '' link; do
        rm -f "$link"
        mkdir -p "$link"
        chown nobody:"$group" "$link"
    done < <(find "$work/home/prefix/drive_c/users" -type l -print0)
}

# stop_nobody_under_wine: ends the Wine server of the prefix prepare_nobody_under_wine made.
stop_nobody_under_wine() {
    [ ${#AS_NOBODY[@]} -eq 0 ] || "${AS_NOBODY[@]}" wineserver -k >/dev/null 2>&1 || true
}
