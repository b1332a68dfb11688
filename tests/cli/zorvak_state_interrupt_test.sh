#!/usr/bin/env bash
# The Windows follow ended by Ctrl+C, under Wine: a Windows parent runs it in a console of its
# own (a terminal that `script` gives Wine), waits for its first output, presses Ctrl+C there,
# and checks that it ended with 0xC000013A. Reported as skipped (77) where no pseudo-terminal
# can be had. Usage: zorvak_state_interrupt_test.sh PARENT EXE.
set -euo pipefail
parent="$1"
exe="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
command -v script >/dev/null || {
    echo "SKIPPED: needs script (Debian: bsdutils) to give Wine a terminal"
    exit 77
}
python3 -c 'import os; os.openpty()' 2>/dev/null || {
    echo "SKIPPED: no pseudo-terminal can be had here, to give Wine a console"
    exit 77
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
head -c 7000 /dev/zero >"$work/slot.zs1"
windows_name() { winepath -w "$1" 2>/dev/null; }
command="wine $(printf '%q' "$(windows_name "$parent")") $(printf '%q' "$(windows_name "$exe")")"
command+=" $(printf '%q' "$(windows_name "$work/slot.zs1")")"
status=0
timeout 60 script -qec "$command" "$work/console" >/dev/null 2>&1 </dev/null || status=$?
[ "$status" -ne 77 ] || {
    echo "SKIPPED: Wine gave the parent no console to press Ctrl+C in"
    exit 77
}
[ "$status" -eq 0 ] || fail "Ctrl+C did not end the follow as the console ends a program ($status):
$(tr -d '\r' <"$work/console" | sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' |
    grep interrupt_parent || true)"
echo "zorvak_state_interrupt_test: the follow ended with 0xC000013A at Ctrl+C"
