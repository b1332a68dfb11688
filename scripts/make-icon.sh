#!/usr/bin/env bash
# Renders resources/zorvak-editor.svg into the 32 by 32, 256-colour icons the build uses: the
# PNG for the desktop's icon theme, the ICO for Windows, and the XPM the window includes
# (Qt reads an XPM array without loading any image plugin). Run it after editing the SVG;
# needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../resources"
convert -background none -density 96 zorvak-editor.svg -resize 32x32 -colors 256 PNG8:zorvak-editor.png
convert zorvak-editor.png -colors 256 zorvak-editor.ico
convert zorvak-editor.png xpm:- |
    sed 's/^static const char \*_\[\] = {/static const char* const zorvak_editor_xpm[] = {/' >zorvak-editor.xpm
identify zorvak-editor.png zorvak-editor.ico
