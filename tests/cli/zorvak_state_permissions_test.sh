#!/usr/bin/env bash
# zorvak-state as a user whom file permissions stop: a state it may write but not read, and one
# it may read but not write, also in a dry run, which refuses where set refuses. Run by root (as
# CI runs), it runs the program as nobody. Under Wine run by root, which has no user of its own
# to become, it is reported as skipped (77). Usage: zorvak_state_permissions_test.sh RUNNER EXE
set -euo pipefail
runner="$1"
exe="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if [ "$runner" = wine ]; then
        echo "SKIPPED: run by root, and Wine's prefix here is root's: no user bound by permissions can run it"
        exit 77
    fi
    command -v setpriv >/dev/null 2>&1 || {
        echo "SKIPPED: run by root, and setpriv, to become nobody, is missing"
        exit 77
    }
    as_user=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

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
