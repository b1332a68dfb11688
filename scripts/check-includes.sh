#!/usr/bin/env bash
# Checks that no library reaches up a floor. Every project header is included by its library's
# folder ("statefile/FieldTable.h"), and each folder may include only these:
#   statefile      the file core: itself
#   presentation   the words and the meter rule: the core and itself
#   editor         the model: the core, the presentation and itself
#   layout         the window's layout in data: the core, the presentation, itself, and the
#                  model's commands (editor/Command.h), which its menus run
#   cli            zorvak-state: the core, the presentation and itself
#   window-qt, window-win32   a window: all of the above but zorvak-state, itself, resources
# Programs and tests beside them (tools, bench, fuzz, tests) may include any library. Fails
# naming each include that reaches up, or a project header not named by its folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/fail.sh"

allowed() {
    case "$1" in
    statefile) echo "statefile" ;;
    presentation) echo "statefile presentation" ;;
    editor) echo "statefile presentation editor" ;;
    layout) echo "statefile presentation layout editor/Command.h" ;;
    cli) echo "statefile presentation cli" ;;
    window-qt) echo "statefile presentation editor layout window-qt resources" ;;
    window-win32) echo "statefile presentation editor layout window-win32" ;;
    esac
}

cd "$ROOT"
tracked="$(mktemp)"
trap 'rm -f "$tracked"' EXIT
git ls-files -- '*.cpp' '*.h' >"$tracked" || fail "git cannot list the tracked files"
[ -s "$tracked" ] || fail "git lists no source to check"
checked=0
wrong=0
while IFS= read -r file; do
    library="${file%%/*}"
    permitted="$(allowed "$library")"
    [ -n "$permitted" ] || continue
    checked=$((checked + 1))
    while IFS= read -r included; do
        case "$included" in
        *.moc) continue ;;
        */*) ;;
        *)
            echo "$file: \"$included\" does not name its library's folder" >&2
            wrong=$((wrong + 1))
            continue
            ;;
        esac
        ok=0
        for place in $permitted; do
            if [ "$included" = "$place" ] || [ "${included%%/*}" = "$place" ]; then
                ok=1
            fi
        done
        if [ "$ok" -eq 0 ]; then
            echo "$file: \"$included\" reaches up from $library" >&2
            wrong=$((wrong + 1))
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done <"$tracked"
[ "$wrong" -eq 0 ] || fail "$wrong include(s) out of place"
echo "Includes: the $checked sources of the libraries name each library, and none reaches up"
