#!/usr/bin/env bash
# Makes the Debian package with scripts/package.sh, as the README says, and inspects it: lintian
# finds no error or warning, the editor is hardened as Debian's packages are, its dependencies
# come from the binary, it unpacks into a scratch root with everything the install places, and
# a second build from another clean folder gives the same package, byte for byte.
# Usage: package_test.sh SOURCE_DIR APP_ID
set -euo pipefail
source_dir="$1"
app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/require_tools.sh"
# CPack reads the binary's dependencies with dpkg-shlibdeps, which needs `file`.
require_tools cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli lintian \
    readelf python3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
deb="$("$source_dir/scripts/package.sh" "$work/first" | tail -n 1)"
[ -f "$deb" ] || fail "no package was made"
build_dir="$work/first"

# Debian's own checker: no error and no warning. (Infos may stay: .comment is the compiler's
# name, and no fortified function appears where every call's size is known or unknowable.)
lintian_report="$(lintian --fail-on error,warning "$deb" 2>&1)" || {
    echo "$lintian_report" >&2
    fail "lintian found errors or warnings"
}
grep -v 'running with root privileges' <<<"$lintian_report" || true

# Hardened as Debian builds: the binary is a PIE with read-only relocations, immediate binding
# and the stack protector; every source of the editor was compiled with fortified functions,
# stack clash protection and control-flow protection (which the binary alone cannot show).
dpkg-deb -x "$deb" "$work/root"
for program in zorvak-editor zorvak-state; do
    binary="$work/root/usr/bin/$program"
    header="$(readelf -h "$binary")"
    dynamic="$(readelf -d "$binary")"
    segments="$(readelf -lW "$binary")"
    symbols="$(readelf --dyn-syms -W "$binary")"
    grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "$program is not position-independent"
    grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not a PIE"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program has no read-only relocations"
    grep -qE '\(BIND_NOW\)|FLAGS.*[[:space:]]NOW' <<<"$dynamic" ||
        fail "$program is not linked with immediate binding (-z now)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
done
# zorvak-state links no toolkit.
! readelf -d "$work/root/usr/bin/zorvak-state" | grep -q 'libQt' || fail "zorvak-state links Qt"
python3 "$(dirname "${BASH_SOURCE[0]}")/hardening_flags.py" "$build_dir/compile_commands.json" ||
    fail "a source of the editor lacks a hardening flag"

# Built again, later, from nothing, in another folder: the same package, byte for byte.
"$(dirname "${BASH_SOURCE[0]}")/reproducible_test.sh" debian "$source_dir" "$build_dir" \
    "$(basename "$deb")" || fail "a second build of the package differs from the first"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
case "$depends" in *libqt6widgets6*) ;; *) fail "Qt Widgets is missing from the dependencies" ;; esac
case "$depends" in *libc6*) ;; *) fail "dependencies did not come from the binary" ;; esac
[ "$(dpkg-deb -f "$deb" Package)" = zorvak-editor ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")" ] \
    || fail "package version is not the project's"

for file in usr/bin/zorvak-editor \
            usr/bin/zorvak-state \
            usr/share/man/man1/zorvak-state.1.gz \
            usr/share/bash-completion/completions/zorvak-state \
            "usr/share/applications/$app_id.desktop" \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            "usr/share/icons/hicolor/32x32/apps/$app_id.png" \
            usr/share/doc/zorvak-editor/copyright \
            usr/share/doc/zorvak-editor/changelog.gz \
            usr/share/man/man1/zorvak-editor.1.gz; do
    [ -f "$work/root/$file" ] || fail "$file is not in the package"
done
# The copyright file in Debian's machine-readable format, with the MIT terms in full.
copyright="$work/root/usr/share/doc/zorvak-editor/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "the copyright file does not name MIT"
if ! grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' "$copyright" ||
    ! grep -qx ' SOFTWARE.' "$copyright"; then
    fail "the copyright file lacks the MIT terms"
fi
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null
echo "package: $(basename "$deb") unpacks with every file"
