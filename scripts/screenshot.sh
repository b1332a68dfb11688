#!/usr/bin/env bash
# Renews docs/screenshot.png: the editor with a sample state loaded, drawn offscreen.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"

# shellcheck disable=SC2119 # its arguments are further packages, not this script's own
ensure_prerequisites
configure_and_build tests
QT_QPA_PLATFORM=offscreen "$(preset_folder tests)/tools/zorvak-screenshot" "$ROOT/docs/screenshot.png"
echo "Wrote docs/screenshot.png"
