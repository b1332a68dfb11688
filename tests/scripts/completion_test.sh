#!/usr/bin/env bash
# What bash itself inserts on Tab with the completion loaded: a name with its "=", never the
# backslash readline gives a file name's "=", and a file name still quoted as a file name.
# Reported as skipped (77) where no pseudo-terminal can be had.
# Usage: completion_test.sh COMPLETION_FILE
set -euo pipefail
completion="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
typed() {
    local status=0 line
    line="$(python3 "$(dirname "${BASH_SOURCE[0]}")/completion_typed.py" "$completion" "$@")" ||
        status=$?
    if [ "$status" -eq 77 ]; then
        echo "$line" >&2 # the reason, where CTest's log keeps it
        exit 77
    fi
    [ "$status" -eq 0 ] || fail "bash could not be driven: $line"
    echo "$line"
}
line="$(typed "zorvak-state set slot.zst po" slot.zst)"
[ "$line" = "zorvak-state set slot.zst power=" ] || fail "Tab after a name's start gives: $line"
line="$(typed "zorvak-state show my" "my slot.zst")"
[ "$line" = 'zorvak-state show my\ slot.zst ' ] || fail "Tab after a file's start gives: $line"
echo "completion: bash inserts power= and my\\ slot.zst"
