#!/usr/bin/env bash
# Cross-builds the Windows editor on Linux with MinGW-w64: one self-contained
# zorvak-editor.exe, zorvak-state.exe, the portable zip and the installer, in build-windows/.
# (The Windows tests check the programs themselves: tests/win32/binary_test.sh.)
#   scripts/build-windows.sh [PRESET]   (windows; scripts/test.sh gives windows-tests, which
#                                        builds the tests too, in build-windows-tests/, and
#                                        takes warnings as errors)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

ensure_prerequisites "${WINDOWS_PACKAGES[@]}"
preset="${1:-windows}"
configure_and_build "$preset"
build="$(preset_folder "$preset")"

exe="$build/window-win32/zorvak-editor.exe"
state_exe="$build/cli/zorvak-state.exe"
licence="$build/packaging/windows/LICENSE.txt"
packages="$build/packaging/windows"
zip="$packages/zorvak-editor-$(project_version)-windows-x64.zip"
installer="$packages/zorvak-editor-$(project_version)-setup.exe"
echo "The Windows editor: $exe ($(stat -c %s "$exe") bytes)"
echo "Beside it, on the command line: $state_exe"
echo "Its licence and the runtime's notices: $licence"
echo "The portable zip: $zip"
echo "The installer:    $installer"
echo "SHA-256 (the same for every build of this commit):"
(cd "$build" && sha256sum "${exe#"$build"/}" "${state_exe#"$build"/}" \
    "${zip#"$build"/}" \
    "${installer#"$build"/}")
