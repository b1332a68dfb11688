#!/usr/bin/env bash
# Writes a sample state to try the editor on, into a new file:
#   scripts/sample-state.sh FILE.zst      (or .zs1 to .zs9; an existing file is never written over)
# The sample is for the editor only: the emulator cannot load it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

if [ $# -ne 1 ]; then
    echo "Usage: scripts/sample-state.sh FILE.zst" >&2
    exit 2
fi
# shellcheck disable=SC2119 # its arguments are further packages, not this script's own
ensure_prerequisites
configure_and_build run >/dev/null
exec "$(preset_folder run)/tools/zorvak-sample-state" "$1"
