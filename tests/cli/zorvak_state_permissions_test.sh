#!/usr/bin/env bash
# zorvak-state as a user whom file permissions stop: a state it may write but not read, and one
# it may read but not write, also in a dry run, which refuses where set refuses. Run by root (as
# CI runs), it runs the program as nobody: under Wine, in a prefix made for nobody. Where that
# cannot be, it is reported as skipped (77). Usage: zorvak_state_permissions_test.sh RUNNER EXE
set -euo pipefail
runner="$1"
exe="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"

work="$(mktemp -d)"
AS_NOBODY=()
trap 'stop_nobody_under_wine; rm -rf "$work"' EXIT
chmod 755 "$work"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    mkdir "$work/wine"
    if [ "$runner" = wine ]; then
        if ! prepare_nobody_under_wine "$work/wine" >"$work/why"; then
            echo "SKIPPED: run by root, the program must run as another user, and $(cat "$work/why")"
            exit 77
        fi
        as_user=("${AS_NOBODY[@]}")
    elif command -v setpriv >/dev/null 2>&1; then
        as_user=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
    else
        echo "SKIPPED: run by root, the program must run as another user, and setpriv is missing"
        exit 77
    fi
    # The build may lie where nobody cannot reach, as a clone in root's home does.
    cp "$exe" "$work/"
    exe="$work/$(basename "$exe")"
    chmod 755 "$exe"
fi

# make_state NAME MODE: a state of 7000 bytes, owned by whoever runs the program.
make_state() {
    head -c 7000 /dev/zero >"$work/$1"
    [ ${#as_user[@]} -eq 0 ] || chown nobody "$work/$1"
    chmod "$2" "$work/$1"
}
name_of() {
    if [ "$runner" = wine ]; then winepath -w "$work/$1" 2>/dev/null; else echo "$work/$1"; fi
}
# refused WHAT NAME ARGUMENTS...: the program refuses the state, naming WHAT is not permitted.
refused() {
    local what="$1" name="$2" code=0
    shift 2
    "${as_user[@]}" "$runner" "$exe" "$@" >"$work/out" 2>"$work/err" || code=$?
    [ "$code" -eq 1 ] || fail "$* ended with $code: $(cat "$work/err")"
    grep -q "You do not have permission to $what" "$work/err" ||
        fail "$* did not name what is missing: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$* wrote to standard output: $(cat "$work/out")"
    [ "$(od -An -tu1 -j 3648 -N 1 "$work/$name" | tr -d ' ')" = 0 ] || fail "$* changed $name"
}

make_state write-only.zst 200
make_state read-only.zst 444
refused "read it" write-only.zst set "$(name_of write-only.zst)" lives=4
refused "write to it" read-only.zst set "$(name_of read-only.zst)" lives=4
refused "write to it" read-only.zst set --dry-run "$(name_of read-only.zst)" lives=4
echo "zorvak-state: the right that is missing is named, in a dry run too, through $runner"
