#!/usr/bin/env bash
# Installs the editor into a scratch folder and checks what a desktop needs of it.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir="$1"
app_id="$2"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/require_tools.sh"
require_tools desktop-file-validate appstreamcli python3

cmake --install "$build_dir" --prefix "$root/usr" >/dev/null

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
for size in 16 22 24 32 48 64 128 256; do
    icon_file="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon_file" ] || fail "no ${size}x${size} icon"
    [ "$(python3 "$(dirname "${BASH_SOURCE[0]}")/png_icon.py" size "$icon_file")" = "$size" ] ||
        fail "the ${size}x${size} icon has another size"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for file in bin/zorvak-editor \
            bin/zorvak-state \
            share/man/man1/zorvak-editor.1.gz \
            share/man/man1/zorvak-state.1.gz \
            share/bash-completion/completions/zorvak-state \
            "share/applications/$app_id.desktop" \
            "share/metainfo/$app_id.metainfo.xml" \
            "share/icons/hicolor/32x32/apps/$app_id.png"; do
    [ -f "$root/usr/$file" ] || fail "$file is not installed"
done
[ -x "$root/usr/bin/zorvak-editor" ] || fail "the editor is not executable"
[ -x "$root/usr/bin/zorvak-state" ] || fail "zorvak-state is not executable"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"

grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo names no project licence"
grep -q "^Icon=$app_id\$" "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry names another icon"
# One main category, so that the editor appears once in the menus, and no hint from the validator.
grep -qx 'Categories=Utility;' "$root/usr/share/applications/$app_id.desktop" ||
    fail "not in the Utility category alone"
hints="$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1)"
[ -z "$hints" ] || fail "desktop-file-validate has something to say: $hints"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate --pedantic fails"
grep -q '^\.SH OPTIONS' <(zcat "$root/usr/share/man/man1/zorvak-editor.1.gz") || fail "the manual page says nothing of options"

# The icon: a PNG of 32 by 32 pixels with a palette of at most 256 colours.
icon="$root/usr/share/icons/hicolor/32x32/apps/$app_id.png"
python3 "$(dirname "${BASH_SOURCE[0]}")/png_icon.py" palette "$icon" >/dev/null
[ "$(python3 "$(dirname "${BASH_SOURCE[0]}")/png_icon.py" size "$icon")" = 32 ] || fail "the icon is not 32 by 32"
# The completion offers the commands, and the names once the state is given.
completions() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _zorvak_state
        printf "%s\n" "${COMPREPLY[@]}"' completion \
        "$root/usr/share/bash-completion/completions/zorvak-state" "$@"
}
[ "$(completions zorvak-state s | sort | tr '\n' ' ')" = "set show " ] ||
    fail "the completion does not offer the commands"
completions zorvak-state set state.zst li | grep -x 'lives=' >/dev/null ||
    fail "the completion does not offer the names"
completions zorvak-state set state.zst LIF | grep -x 'life-energy=' >/dev/null ||
    fail "the completion does not offer the names in any letter case"
[ "$(completions zorvak-state show - | LC_ALL=C sort | tr '\n' ' ')" = "-- --follow --help --json -f -h " ] ||
    fail "the completion does not offer show's own options"
# "set" is the command only in the command's place: after show, it is a file like any other.
! completions zorvak-state show set li | grep -q '=' ||
    fail "the completion offers names after a file named set"
echo "install: 8 files in place, both validators pass"
