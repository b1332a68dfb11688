#!/usr/bin/env bash
# Cross-builds the Windows editor on Linux with MinGW-w64: one self-contained
# zorvak-editor.exe, zorvak-state.exe, the portable zip and the installer, in build-windows/.
#   scripts/build-windows.sh [PRESET]   (windows; scripts/test.sh gives windows-tests, which
#                                        builds the tests too, in build-windows-tests/, and
#                                        takes warnings as errors)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"

ensure_prerequisites "${WINDOWS_PACKAGES[@]}"
preset="${1:-windows}"
configure_and_build "$preset"
build="$(preset_folder "$preset")"

exe="$build/window-win32/zorvak-editor.exe"
state_exe="$build/cli/zorvak-state.exe"
for program in "$exe" "$state_exe"; do
    name="$(basename "$program")"
    headers="$(x86_64-w64-mingw32-objdump -p "$program")"
    # It must need nothing beyond the DLLs every Windows has (advapi32 gives the stack
    # protector its random guard).
    imports="$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort)"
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
done
imports="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' |
    tr '[:upper:]' '[:lower:]' | sort)"
size="$(stat -c %s "$exe")"
[ "$size" -lt 1048576 ] || fail "zorvak-editor.exe has grown to $size bytes, over 1 MiB"
licence="$build/packaging/windows/LICENSE.txt"
for notice in "MIT License" "nlohmann-json" "mingw-w64" "GCC RUNTIME LIBRARY EXCEPTION"; do
    grep -q "$notice" "$licence" || fail "$licence lacks \"$notice\""
done
packages="$build/packaging/windows"
zip="$packages/zorvak-editor-$(project_version)-windows-x64.zip"
installer="$packages/zorvak-editor-$(project_version)-setup.exe"
echo "The Windows editor: $exe ($size bytes; imports $(paste -sd, - <<<"$imports"))"
echo "Beside it, on the command line: $state_exe"
echo "Its licence and the runtime's notices: $licence"
echo "The portable zip: $zip"
echo "The installer:    $installer"
echo "SHA-256 (the same for every build of this commit):"
(cd "$build" && sha256sum "${exe#"$build"/}" "${state_exe#"$build"/}" \
    "${zip#"$build"/}" \
    "${installer#"$build"/}")
