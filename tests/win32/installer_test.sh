#!/usr/bin/env bash
# Installs the editor with its installer in a Wine prefix of the test's own, silently, starts
# the installed editor, and uninstalls it silently: everything the install put there is gone
# afterwards, and a state in the user's folder is the same byte for byte.
# Usage: installer_test.sh INSTALLER BUILT_EXE FIND_WINDOW_EXE PREFIX ICON   (on a display)
set -euo pipefail
installer="$1"
built_exe="$2"
find_window="$3"
prefix="$4"
icon="$5"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
use_wine_quietly
export WINEPREFIX="$prefix"

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'stop_wine_prefix "$prefix"' EXIT

# A brand-new prefix each run, as a new Windows would be.
stop_wine_prefix "$prefix"
rm -rf "$prefix"
prepare_wine_prefix "$prefix" >/dev/null

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Zorvak Save State Editor"
link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zorvak Save State Editor.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZorvakSaveStateEditor'
documents="$(winepath -u "$(wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')")"
state="$documents/zorvak.zs1"
mkdir -p "$documents"
head -c 276480 /dev/urandom >"$state"
original="$(sha256sum <"$state")"

wine "$installer" /S || fail "the silent install failed"
[ -f "$folder/zorvak-editor.exe" ] || fail "no zorvak-editor.exe in Program Files"
cmp -s "$folder/zorvak-editor.exe" "$built_exe" || fail "the installed exe is not the one built"
[ -f "$folder/LICENSE.txt" ] || fail "no LICENSE.txt beside the exe"
[ -f "$link" ] || fail "no Start menu entry"
entry="$(wine reg query "$key" 2>/dev/null | tr -d '\r')" || fail "no entry in the installed programs"
for value in "DisplayName.*Zorvak Save State Editor" "DisplayVersion.*1\.00" \
             "Publisher.*Zorvak Save State Editor developers" \
             "DisplayIcon.*zorvak-editor\.exe" "EstimatedSize.*0x" "UninstallString.*Uninstall\.exe"; do
    grep -q "$value" <<<"$entry" || fail "the uninstall entry lacks $value: $entry"
done

# The installer and the uninstaller carry the program's icon and the version 1.00.
python3 - "$icon" "$installer" "$folder/Uninstall.exe" <<'PY' || fail "an installer lacks its icon or version"
import struct, sys
ico = open(sys.argv[1], 'rb').read()
count = struct.unpack_from('<H', ico, 4)[0]
images = []
for i in range(count):
    size, offset = struct.unpack_from('<II', ico, 6 + 16 * i + 8)
    images.append(ico[offset:offset + size])
for program in sys.argv[2:]:
    data = open(program, 'rb').read()
    assert all(image in data for image in images), f'{program}: not the program\'s icon'
    for text in ('FileVersion', '1.00', 'Zorvak Save State Editor'):
        assert text.encode('utf-16-le') in data, f'{program}: no {text} in its version'
PY

# The installed editor starts and shows its window.
wine "C:\\Program Files\\Zorvak Save State Editor\\zorvak-editor.exe" &
editor=$!
wine "$find_window" ZorvakSaveStateEditor 30 || fail "the installed editor showed no window"
wait "$editor" || true

wine "C:\\Program Files\\Zorvak Save State Editor\\Uninstall.exe" /S
# The uninstaller runs on from a copy of itself; give it time to finish.
for _ in $(seq 1 100); do
    [ -e "$folder" ] || break
    sleep 0.2
done
[ ! -e "$folder" ] || fail "the install folder is left behind: $(ls -A "$folder")"
[ ! -e "$link" ] || fail "the Start menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is left behind"

[ "$(sha256sum <"$state")" = "$original" ] || fail "the state in the user's folder changed"
echo "installer: installs, starts and uninstalls cleanly; the user's state is untouched"
