#!/usr/bin/env bash
# zorvak-state show --follow as a script runs it, through a pipe: a line at each real save as it
# ends, the end at SIGINT and SIGTERM as by that signal, and the end with 4 as soon as its reader
# goes away. Usage: zorvak_state_follow_test.sh RUNNER EXE (RUNNER: env, or wine for the
# Windows program, which has no POSIX signals, its Ctrl+C being zorvak_state_interrupt_test's,
# and sees its reader gone at its next line).
set -euo pipefail
runner="$1"
exe="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
work="$(mktemp -d)"
follower=""
trap '[ -z "$follower" ] || kill "$follower" 2>/dev/null || true; rm -rf "$work"' EXIT

put_byte() { printf '%b' "\\0$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# A state of 7000 bytes holding 0xEE, with Lives (offset 3648) 3.
state="$work/slot.zs1"
head -c 7000 /dev/zero | tr '\0' '\356' >"$state"
put_byte "$state" 3648 003

if [ "$runner" = wine ]; then
    # A reader that goes away after the first line: it ends with 4 at its next line, the one
    # the next save that changes a value brings, and is not killed by SIGPIPE.
    (
        set +e
        timeout 60 "$runner" "$exe" show --follow "$(winepath -w "$state")" 2>"$work/err" |
            head -n 1 >"$work/first"
        echo "${PIPESTATUS[*]}" >"$work/statuses"
    ) &
    follower=$!
    for _ in $(seq 300); do
        [ ! -s "$work/first" ] || break
        sleep 0.1
    done
    [ -s "$work/first" ] || fail "under Wine: no first line: $(cat "$work/err")"
    sleep 1 # the reader has gone
    put_byte "$state" 3648 002
    wait "$follower" || true
    follower=""
    [ "$(cat "$work/statuses")" = "4 0" ] ||
        fail "under Wine, with its reader gone it ended with $(cat "$work/statuses"), not 4"
    grep -q "^zorvak-state: write error: " "$work/err" || fail "it did not say why: $(cat "$work/err")"
    echo "zorvak_state_follow_test: every check passed, under Wine"
    exit 0
fi

# follow SIGNAL EXPECTED: follows the state into a pipe, saves Lives 2, then Lives 2 again, then
# Lives 4, reading a line after each save that changed it; then sends SIGNAL.
follow() {
    local signal="$1" expected="$2" line status=0
    rm -f "$work/pipe"
    mkfifo "$work/pipe"
    # A command run in the background of a script ignores SIGINT unless told otherwise; from a
    # terminal, Ctrl+C finds it at its default.
    env --default-signal=INT "$exe" show --follow --json "$state" >"$work/pipe" 2>"$work/err" &
    follower=$!
    exec 3<"$work/pipe"
    read -r -t 5 -u 3 line || fail "$signal: no first line"
    case "$line" in *'"lives":3'*) ;; *) fail "$signal: the first line: $line" ;; esac
    put_byte "$state" 3648 002
    read -r -t 5 -u 3 line || fail "$signal: no line after a save"
    case "$line" in *'"lives":2'*) ;; *) fail "$signal: after a save: $line" ;; esac
    put_byte "$state" 3648 002 # the same value: no line
    put_byte "$state" 3648 004
    read -r -t 5 -u 3 line || fail "$signal: no line after the third save"
    case "$line" in *'"lives":4'*) ;; *) fail "$signal: a save that changed nothing printed: $line" ;; esac
    kill -s "$signal" "$follower"
    for _ in $(seq 50); do
        kill -0 "$follower" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$follower" 2>/dev/null || fail "$signal: it did not end"
    wait "$follower" || status=$?
    follower=""
    exec 3<&-
    [ "$status" -eq "$expected" ] || fail "$signal: it ended with $status, not $expected"
    [ ! -s "$work/err" ] || fail "$signal: it said: $(cat "$work/err")"
    put_byte "$state" 3648 003
}
follow INT 130
follow TERM 143

# A reader that goes away after the first line: it ends with 4 at once, not at a later save.
status=0
statuses="$(
    timeout 10 "$exe" show --follow "$state" 2>"$work/err" | head -n 1 >/dev/null
    echo "${PIPESTATUS[*]}"
)" || status=$?
[ "$statuses" = "4 0" ] || fail "with its reader gone it ended with ${statuses:-$status}, not 4"
grep -q "^zorvak-state: write error: " "$work/err" || fail "it did not say why: $(cat "$work/err")"

# Where no watch can be had: its folder does not exist.
status=0
"$exe" show --follow "$work/none/slot.zs1" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "with no folder it ended with $status, not 1"
grep -q "cannot follow" "$work/err" || fail "with no folder it said: $(cat "$work/err")"
echo "zorvak_state_follow_test: every check passed"
