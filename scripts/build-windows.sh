#!/usr/bin/env bash
# Cross-builds the Windows editor on Linux with MinGW-w64: one self-contained
# zorvak-editor.exe, the portable zip and the installer, in build-windows/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_prerequisites "${WINDOWS_PACKAGES[@]}"
configure_windows
cmake --build "$WINDOWS_BUILD" -j "$JOBS" --target zorvak-editor-win32 zorvak-windows-packages

exe="$WINDOWS_BUILD/window-win32/zorvak-editor.exe"
# It must need nothing beyond the DLLs every Windows has.
imports="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort)"
for dll in $imports; do
    case "$dll" in
    comctl32.dll | comdlg32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | user32.dll) ;;
    *)
        echo "FAILED: zorvak-editor.exe imports $dll, which Windows does not bring" >&2
        exit 1
        ;;
    esac
done
licence="$WINDOWS_BUILD/window-win32/LICENSE.txt"
for notice in "MIT License" "mingw-w64" "GCC RUNTIME LIBRARY EXCEPTION"; do
    grep -q "$notice" "$licence" || { echo "FAILED: $licence lacks \"$notice\"" >&2; exit 1; }
done
echo "The Windows editor: $exe ($(stat -c %s "$exe") bytes; imports $(echo $imports | tr ' ' ','))"
echo "Its licence and the runtime's notices: $licence"
packages="$WINDOWS_BUILD/packaging/windows"
echo "The portable zip: $packages/zorvak-editor-$(project_version)-windows-x64.zip"
echo "The installer:    $packages/zorvak-editor-$(project_version)-setup.exe"
