#!/usr/bin/env bash
# Renders resources/zorvak-editor.svg into the 32 by 32, 256-colour PNG and ICO files that
# the build uses. Run it after editing the SVG; needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../resources"
convert -background none -density 96 zorvak-editor.svg -resize 32x32 -colors 256 PNG8:zorvak-editor.png
convert zorvak-editor.png -colors 256 zorvak-editor.ico
identify zorvak-editor.png zorvak-editor.ico
