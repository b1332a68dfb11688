#!/usr/bin/env bash
# wine_unprivileged.sh PROGRAM [ARGUMENT...]: runs a Windows test program under Wine as a user
# whom file permissions stop. Run by another user, that is that user, in the build's prefix
# (WINEPREFIX). Run by root, whom no permission stops, it is the user nobody, in a Wine prefix
# made for this run, with its own home and its links to a home folder cut, and removed after
# it. Where the system has no such user or no setpriv, or nobody cannot read the program, the
# cases are reported as skipped (exit 77), naming why.
set -euo pipefail
program="$1"
shift

skip() {
    echo "SKIPPED: run as root, the read-only cases need another user, and $1"
    exit 77
}

if [ "$(id -u)" -ne 0 ]; then
    exec wine "$program" "$@"
fi
command -v setpriv >/dev/null 2>&1 || skip "setpriv (util-linux) is missing"
id nobody >/dev/null 2>&1 || skip "the system has no user nobody"
group="$(id -gn nobody)"
work="$(mktemp -d)"
chmod 755 "$work"
mkdir "$work/home"
chown nobody:"$group" "$work/home"
as_nobody() {
    setpriv --reuid=nobody --regid="$group" --clear-groups \
        env -u DISPLAY -u XAUTHORITY HOME="$work/home" WINEPREFIX="$work/home/prefix" \
        WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" LC_ALL=C.UTF-8 "$@"
}
trap 'as_nobody wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
as_nobody test -r "$program" || skip "nobody cannot read $program"

as_nobody wine wineboot -i >/dev/null 2>&1 || true
as_nobody wineserver -w || true
[ -f "$work/home/prefix/system.reg" ] || skip "Wine could not make a prefix for nobody"
# The prefix's Documents and the like become folders of its own.
while IFS= read -r -d '' link; do
    rm -f "$link"
    mkdir -p "$link"
    chown nobody:"$group" "$link"
done < <(find "$work/home/prefix/drive_c/users" -type l -print0)
as_nobody wine "$program" "$@"
