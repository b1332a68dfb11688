#!/usr/bin/env bash
# Builds the editor when needed, and nothing else, and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display to show the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Run it from a desktop session, or under a virtual display:" >&2
    echo "    sudo apt-get install xvfb && xvfb-run scripts/run.sh" >&2
    exit 1
fi

# shellcheck disable=SC2119 # its arguments are further packages, not this script's own
ensure_prerequisites
configure_and_build run
exec "$(preset_folder run)/window-qt/zorvak-editor" "$@"
