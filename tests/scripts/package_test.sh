#!/usr/bin/env bash
# Builds the Debian package and inspects it: its dependencies come from the binary, and it
# unpacks into a scratch root with everything the install places.
# Usage: package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir="$1"
app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/require_tools.sh"
# CPack reads the binary's dependencies with dpkg-shlibdeps, which needs `file`.
require_tools cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli

fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >/dev/null)
deb="$(ls "$work"/*.deb)"
[ -f "$deb" ] || fail "no package was made"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
case "$depends" in *libqt6widgets6*) ;; *) fail "Qt Widgets is missing from the dependencies" ;; esac
case "$depends" in *libc6*) ;; *) fail "dependencies did not come from the binary" ;; esac
[ "$(dpkg-deb -f "$deb" Package)" = zorvak-editor ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")" ] \
    || fail "package version is not the project's"

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/zorvak-editor \
            "usr/share/applications/$app_id.desktop" \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            "usr/share/icons/hicolor/32x32/apps/$app_id.png" \
            usr/share/doc/zorvak-editor/copyright; do
    [ -f "$work/root/$file" ] || fail "$file is not in the package"
done
# The copyright file in Debian's machine-readable format, with the MIT terms in full.
copyright="$work/root/usr/share/doc/zorvak-editor/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "the copyright file does not name MIT"
grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' "$copyright" &&
    grep -qx ' SOFTWARE.' "$copyright" || fail "the copyright file lacks the MIT terms"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null
echo "package: $(basename "$deb") unpacks with every file"
