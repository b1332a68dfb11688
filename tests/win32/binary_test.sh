#!/usr/bin/env bash
# Checks the two Windows programs as they are shipped: they need no DLL beyond those every
# Windows has, they are hardened, they carry no build time, the editor stays small, and the
# licence beside them carries the notices of everything linked into them.
# Usage: binary_test.sh OBJDUMP LICENCE EDITOR_EXE STATE_EXE
set -euo pipefail
objdump="$1"
licence="$2"
editor="$3"
shift 2
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"

for program in "$@"; do
    name="$(basename "$program")"
    headers="$("$objdump" -p "$program")"
    # It must need nothing beyond the DLLs every Windows has (advapi32 gives the stack
    # protector its random guard).
    imports="$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort)"
    [ -n "$imports" ] || fail "$name imports nothing that objdump shows"
    for dll in $imports; do
        case "$dll" in
        advapi32.dll | comctl32.dll | comdlg32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | user32.dll) ;;
        *) fail "$name imports $dll, which Windows does not bring" ;;
        esac
    done
    # Hardened: ASLR with high-entropy addresses, DEP, and the stack protector (whose report
    # text only its runtime carries); no time stamp, so every build of one commit is the same.
    for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
        grep -q "^[[:space:]]*$flag\$" <<<"$headers" || fail "$name lacks $flag"
    done
    grep -qa 'stack smashing detected' "$program" || fail "$name has no stack protector"
    grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970$' <<<"$headers" ||
        fail "$name carries the time it was built"
    echo "$name: imports $(paste -sd, - <<<"$imports"); hardened; no build time"
done

size="$(stat -c %s "$editor")"
[ "$size" -lt 1048576 ] || fail "$(basename "$editor") has grown to $size bytes, over 1 MiB"
echo "$(basename "$editor"): $size bytes"
for notice in "MIT License" "nlohmann-json" "mingw-w64" "GCC RUNTIME LIBRARY EXCEPTION"; do
    grep -q "$notice" "$licence" || fail "$licence lacks \"$notice\""
done
echo "$(basename "$licence"): the notices of everything linked in"
