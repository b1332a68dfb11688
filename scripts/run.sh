#!/usr/bin/env bash
# Builds the editor when needed and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_prerequisites
configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display to show the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Run it from a desktop session, or under Xvfb: xvfb-run scripts/run.sh" >&2
    exit 1
fi
exec "$ROOT/build/window/zorvak-editor" "$@"
