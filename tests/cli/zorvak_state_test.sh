#!/usr/bin/env bash
# zorvak-state as a person and a script run it: its exit codes, what goes to which stream, its
# version line, a name that is not ASCII, and output that cannot be written. Usage:
# zorvak_state_test.sh RUNNER EXE (RUNNER: env, or wine for the Windows program).
set -euo pipefail
runner="$1"
exe="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"

# put_byte FILE OFFSET OCTAL: one byte written in place.
put_byte() { printf '%b' "\\0$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
# A state of 7000 bytes holding 0xEE, with Lives (offset 3648) 3 and Power (3637) 30.
make_state() {
    head -c 7000 /dev/zero | tr '\0' '\356' >"$1"
    put_byte "$1" 3648 003
    put_byte "$1" 3637 036
}
byte_at() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }

# The name as the program takes it: Windows's own under Wine.
name_of() {
    if [ "$runner" = wine ]; then winepath -w "$1" 2>/dev/null; else echo "$1"; fi
}

# run ARGS...: runs the program; its streams in $work/out and $work/err, its exit code in $code.
run() {
    code=0
    "$runner" "$exe" "$@" >"$work/out" 2>"$work/err" || code=$?
}

state="$work/Zorvak Stand ü 日本.zst"
make_state "$state"
make_state "$work/other.zs1"
before="$(sha256sum <"$state")"

run --version
[ "$code" -eq 0 ] || fail "--version ended with $code"
[ "$(tr -d '\r' <"$work/out")" = "zorvak-state 1.0.0" ] || fail "the version line is: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"

run --help
[ "$code" -eq 0 ] || fail "--help ended with $code"
grep -q "Exit status" "$work/out" || fail "--help says nothing of the exit status"
[ ! -s "$work/err" ] || fail "--help wrote to standard error"

run
[ "$code" -eq 2 ] || fail "no argument at all ended with $code"
[ ! -s "$work/out" ] || fail "no argument at all wrote to standard output"
grep -q "^Usage: zorvak-state show \[--json\] FILE\.\.\." "$work/err" ||
    fail "no argument at all gave no short usage: $(cat "$work/err")"

run show "$(name_of "$state")" "$(name_of "$work/missing.zst")"
[ "$code" -eq 1 ] || fail "show with a missing state ended with $code"
grep -q "Zorvak Stand ü 日本.zst" "$work/out" || fail "the name is not shown whole: $(cat "$work/out")"
grep -Eq '^  lives +3$' "$work/out" || fail "no row of lives, or a column for the missing state: $(cat "$work/out")"
# One line, naming the file, what was tried, and why.
[ "$(tr -d '\r' <"$work/err")" = "zorvak-state: $(name_of "$work/missing.zst"): cannot read: There is no file of that name." ] ||
    fail "the message for the missing state is: $(cat "$work/err")"
! grep -q "cannot read" "$work/out" || fail "a message went to standard output"

# Standard input, from a pipe and from a file, read to its end in binary.
code=0
# shellcheck disable=SC2002 # a pipe, not the file, is what standard input is to be here
cat "$state" | "$runner" "$exe" show --json - >"$work/out" 2>"$work/err" || code=$?
[ "$code" -eq 0 ] || fail "show - from a pipe ended with $code: $(cat "$work/err")"
grep -q '"file": "-"' "$work/out" || fail "standard input is not named -: $(cat "$work/out")"
grep -q '"size": 7000' "$work/out" || fail "not every byte of the pipe was read: $(cat "$work/out")"
grep -q '"lives": 3' "$work/out" || fail "show - read another lives: $(cat "$work/out")"
code=0
"$runner" "$exe" show - <"$state" >"$work/out" 2>"$work/err" || code=$?
[ "$code" -eq 0 ] || fail "show - from a file ended with $code: $(cat "$work/err")"
grep -Eq '^  lives +3' "$work/out" || fail "show - from a file: $(cat "$work/out")"

run set "$(name_of "$state")" lives=300
[ "$code" -eq 2 ] || fail "a value out of range ended with $code"
grep -q "lives: '300' is not a value from 0 to 255" "$work/err" || fail "$(cat "$work/err")"
[ "$(sha256sum <"$state")" = "$before" ] || fail "a refused value changed the state"

# Output that cannot be written is an error (4), named on standard error, whatever printed it:
# into a full disk, or into a standard output that is closed.
unwritable() {
    code=0
    "$runner" "$exe" "$@" >/dev/full 2>"$work/err" || code=$?
    [ "$code" -eq 4 ] || fail "$* into a full disk ended with $code"
    grep -q "^zorvak-state: write error: " "$work/err" ||
        fail "$* into a full disk said: $(cat "$work/err")"
    code=0
    "$runner" "$exe" "$@" >&- 2>"$work/err" || code=$?
    [ "$code" -eq 4 ] || fail "$* into a closed standard output ended with $code"
    grep -q "^zorvak-state: write error: " "$work/err" ||
        fail "$* into a closed standard output said: $(cat "$work/err")"
}
unwritable show "$(name_of "$state")"
unwritable show --json "$(name_of "$state")"
unwritable --help
unwritable set --dry-run "$(name_of "$state")" lives=4
[ "$(sha256sum <"$state")" = "$before" ] || fail "a dry run changed the state"

# set prints nothing on standard output: with it closed, the state still takes only its values,
# never what would have gone there.
code=0
"$runner" "$exe" set "$(name_of "$state")" lives=7 power=99 >&- 2>"$work/err" || code=$?
[ "$code" -eq 0 ] || fail "set ended with $code: $(cat "$work/err")"
[ "$(byte_at "$state" 3648)" = 7 ] || fail "Lives was not written"
[ "$(byte_at "$state" 3637)" = 48 ] || fail "Power was not held at 48"
grep -q "held at 48" "$work/err" || fail "the held value was not said"
[ "$(head -c 3637 "$state" | tr -d '\356' | wc -c)" -eq 0 ] || fail "set wrote where it should not"

if [ "$runner" = wine ]; then
    # cmd and PowerShell leave * to the program.
    run show "$(name_of "$work")\\*.zs*"
    [ "$code" -eq 0 ] || fail "show of a pattern ended with $code: $(cat "$work/err")"
    if ! grep -q "other.zs1" "$work/out" || ! grep -q "日本.zst" "$work/out"; then
        fail "the pattern was not expanded: $(cat "$work/out")"
    fi
    # A pattern that matches nothing says so.
    run show "$(name_of "$work")\\*.nomatch"
    [ "$code" -eq 1 ] || fail "show of a pattern that matches nothing ended with $code"
    grep -q ": cannot read: No file matches it\." "$work/err" ||
        fail "a pattern that matches nothing: $(cat "$work/err")"
    # In the order Windows gives names, ignoring case: a, B, c; and after --, a name that
    # starts with - is expanded like any other.
    mkdir "$work/order"
    for slot in B a c -x; do make_state "$work/order/$slot.zst"; done
    run show "$(name_of "$work/order")\\?.zst"
    [ "$code" -eq 0 ] || fail "show of ?.zst ended with $code: $(cat "$work/err")"
    heading="$(head -n 1 "$work/out" | tr -d '\r' | tr -s ' ' '\n' | sed 's/.*\\//' | grep . | paste -sd' ')"
    [ "$heading" = "a.zst B.zst c.zst" ] || fail "the names are in the order: $heading"
    (cd "$work/order" && code=0 && "$runner" "$exe" show -- '-*.zst' >"$work/out" 2>"$work/err") ||
        fail "show -- '-*.zst' failed: $(cat "$work/err")"
    grep -q -- "-x.zst" "$work/out" || fail "a pattern after -- was not expanded: $(cat "$work/out")"
fi
echo "zorvak-state: exit codes, streams, version and a name beyond ASCII, through $runner"
