#!/usr/bin/env bash
# Installs the editor with its installer in a Wine prefix of the test's own, silently, into a
# chosen folder, upgrades it, starts the installed editor and tries the installer and the
# uninstaller while it runs, and again while another user's editor runs (its mark held, no
# window on this desktop), then uninstalls it: everything the install put there is gone
# afterwards, and a state in the user's folder is the same byte for byte.
# Usage: installer_test.sh INSTALLER BUILT_EXE FIND_WINDOW_EXE PREFIX ICON HOLD_MARK_EXE
# BUILT_STATE_EXE (on a display)
set -euo pipefail
installer="$1"
built_exe="$2"
find_window="$3"
prefix="$4"
icon="$5"
hold_mark="$6"
built_state_exe="$7"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
use_wine_quietly
export WINEPREFIX="$prefix"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
trap 'stop_wine_prefix "$prefix"' EXIT

# A brand-new prefix each run, as a new Windows would be.
stop_wine_prefix "$prefix"
rm -rf "$prefix"
prepare_wine_prefix "$prefix" >/dev/null

drive_c="$WINEPREFIX/drive_c"
default_folder="$drive_c/Program Files/Zorvak Save State Editor"
folder="$drive_c/Games/Zorvak"
windows_folder='C:\Games\Zorvak'
link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zorvak Save State Editor.lnk"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
key="$uninstall\\ZorvakSaveStateEditor"
# A state where a person keeps them: in their Documents, where the Open dialog starts.
profile="$(winepath -u "$(wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')")"
documents="$profile/Documents/Zorvak"
[ ! -L "$profile/Documents" ] || fail "the prefix's Documents leads out of it"
state="$documents/zorvak.zs1"
mkdir -p "$documents"
head -c 276480 /dev/urandom >"$state"
original="$(sha256sum <"$state")"

# Into a folder of the person's choice, then an upgrade that names no folder: both go there.
system_path() {
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH \
        2>/dev/null | tr -d '\r' || true
}
path_before="$(system_path)"
wine "$installer" /S "/D=$windows_folder" || fail "the silent install failed"
wine "$installer" /S || fail "the silent upgrade failed"
[ -f "$folder/zorvak-editor.exe" ] || fail "no zorvak-editor.exe in the chosen folder"
[ ! -e "$default_folder" ] || fail "the upgrade went into Program Files beside the first install"
cmp -s "$folder/zorvak-editor.exe" "$built_exe" || fail "the installed exe is not the one built"
cmp -s "$folder/zorvak-state.exe" "$built_state_exe" ||
    fail "no zorvak-state.exe beside the editor, or not the one built"
[ -f "$folder/LICENSE.txt" ] || fail "no LICENSE.txt beside the exe"
[ -f "$folder/README.txt" ] || fail "no README.txt beside the exe"
[ -f "$link" ] || fail "no Start menu entry"
[ "$(system_path)" = "$path_before" ] || fail "the installer changed PATH"
entries="$(wine reg query "$uninstall" 2>/dev/null | tr -d '\r' | grep -ci zorvak || true)"
[ "$entries" = 1 ] || fail "$entries entries in the installed programs"
entry="$(wine reg query "$key" 2>/dev/null | tr -d '\r')" || fail "no entry in the installed programs"
for value in "DisplayName.*Zorvak Save State Editor" "DisplayVersion.*1\.00" \
             "Publisher.*Zorvak Save State Editor developers" "InstallLocation.*C:\\\\Games\\\\Zorvak" \
             "DisplayIcon.*zorvak-editor\.exe" "EstimatedSize.*0x" "UninstallString.*Uninstall\.exe"; do
    grep -q "$value" <<<"$entry" || fail "the uninstall entry lacks $value: $entry"
done

# The installer and the uninstaller carry the program's icon and the version 1.00.
python3 "$(dirname "${BASH_SOURCE[0]}")/installer_resources.py" "$icon" "$installer" \
    "$folder/Uninstall.exe" || fail "an installer lacks its icon or version"

# While an editor runs, neither the installer nor the uninstaller changes anything.
snapshot() { (cd "$folder" && find . -type f -exec stat -c '%n %s %Y' {} + | sort; sha256sum ./*); }
before="$(snapshot)"
refused_while() {
    local status=0
    wine "$installer" /S || status=$?
    [ "$status" -eq 2 ] || fail "the installer went on while $1 (exit status $status)"
    status=0
    # _?= keeps the uninstaller in place, so that its own exit status is seen.
    wine "$windows_folder\\Uninstall.exe" /S "_?=$windows_folder" || status=$?
    [ "$status" -eq 2 ] || fail "the uninstaller went on while $1 (exit status $status)"
    [ "$(snapshot)" = "$before" ] || fail "the install changed while $1"
    wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry went while $1"
    [ -f "$link" ] || fail "the Start menu entry went while $1"
}
wine "$windows_folder\\zorvak-editor.exe" &
editor=$!
wine "$find_window" ZorvakSaveStateEditor 30 keep || fail "the installed editor showed no window"
refused_while "the editor ran"

# The editor closes; another user's editor holds the mark, with no window on this desktop.
wine "$find_window" ZorvakSaveStateEditor 10 >/dev/null || fail "the editor could not be closed"
wait "$editor" || true
stop="$drive_c/stop-holding"
rm -f "$stop"
wine "$hold_mark" 'C:\stop-holding' >"$WINEPREFIX/holding.out" &
holder=$!
for _ in $(seq 1 300); do
    grep -q holding "$WINEPREFIX/holding.out" 2>/dev/null && break
    sleep 0.1
done
grep -q holding "$WINEPREFIX/holding.out" || fail "the mark of another user's editor was not held"
refused_while "another user's editor ran"
touch "$stop"
wait "$holder" || fail "the mark holder did not end when told"

# Now the uninstall removes the chosen folder and the entry.
wine "$windows_folder\\Uninstall.exe" /S
# The uninstaller runs on from a copy of itself (Un_A.exe in a folder of its own); everything
# below is checked once the folder has gone and that copy has ended, on a busy machine too.
for _ in $(seq 1 300); do
    [ -e "$folder" ] || break
    sleep 0.2
done
for _ in $(seq 1 600); do
    pgrep -f 'Un_[A-Z]\.exe' >/dev/null || break
    sleep 0.2
done
! pgrep -f 'Un_[A-Z]\.exe' >/dev/null || fail "the uninstaller did not end within two minutes"
[ ! -e "$folder" ] || fail "the install folder is left behind: $(ls -A "$folder")"
[ ! -e "$link" ] || fail "the Start menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is left behind"

[ "$(sha256sum <"$state")" = "$original" ] || fail "the state in the user's folder changed"
echo "installer: installs into a chosen folder, upgrades it in place, refuses to change anything"
echo "while the editor runs, then uninstalls cleanly; the user's state is untouched"
