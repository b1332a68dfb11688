#!/usr/bin/env bash
# Renders each manual page as `man` shows it, and fails on a warning of groff's, or on
# punctuation the rendering doubles or strands: a full stop after a full stop, or a "; " left
# alone after a quoted text. Never skipped: man is among the test packages.
# Usage: manpage_test.sh PAGE...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/fail.sh"
command -v man >/dev/null || fail "man is not installed (Debian: man-db)"
for page in "$@"; do
    [ -s "$page" ] || fail "there is no page $page"
    warnings="$(mktemp)"
    text="$(MANWIDTH=80 man --warnings -l "$page" 2>"$warnings" | col -b)"
    if [ -s "$warnings" ]; then
        cat "$warnings" >&2
        rm -f "$warnings"
        fail "groff warns about $(basename "$page")"
    fi
    rm -f "$warnings"
    [ -n "$text" ] || fail "$(basename "$page") renders as nothing"
    if grep -nE '(^|[^.])\.\.($|[^.])' <<<"$text" >&2; then
        fail "$(basename "$page") renders a full stop after a full stop (above)"
    fi
    if grep -nE '[^[:space:]][[:space:]]+;' <<<"$text" >&2; then
        fail "$(basename "$page") renders a semicolon apart from its word (above)"
    fi
    echo "$(basename "$page"): $(wc -l <<<"$text") lines, no warning"
done
