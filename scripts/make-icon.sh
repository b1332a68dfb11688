#!/usr/bin/env bash
# Renders resources/zorvak-editor.svg into the icons the build uses; run it after editing the
# SVG (needs ImageMagick and python3):
# - resources/zorvak-editor.ico for Windows: 16, 20, 24, 32, 40, 48 and 64 pixels in 32-bit
#   colour with alpha, 256 pixels stored as PNG, and the classic 32 by 32, 256-colour image;
# - resources/zorvak-editor.png, the 32 by 32, 256-colour PNG, and resources/icons/, the PNG
#   sizes the Linux desktops ask for;
# - resources/zorvak-editor.xpm, which the Qt window includes (Qt reads an XPM array without
#   loading any image plugin).
set -euo pipefail
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$scripts/../resources"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# render SIZE OUTPUT: the SVG drawn at that size, with alpha.
render() {
    convert -background none -density "$((96 * $1 / 32))" zorvak-editor.svg -resize "$1x$1" \
        -define png:color-type=6 "PNG32:$2"
}

convert -background none -density 96 zorvak-editor.svg -resize 32x32 -colors 256 PNG8:zorvak-editor.png
for size in 16 22 24 48 64 128 256; do # and 32: zorvak-editor.png above
    mkdir -p "icons/${size}x${size}"
    render "$size" "icons/${size}x${size}/zorvak-editor.png"
done
for size in 16 20 24 32 40 48 64 256; do
    render "$size" "$work/$size.png"
    convert "$work/$size.png" -depth 8 "rgba:$work/$size.rgba"
done
convert zorvak-editor.png -depth 8 "rgba:$work/palette32.rgba"

python3 "$scripts/make_icon.py" "$work" zorvak-editor.ico

convert zorvak-editor.png xpm:- |
    sed 's/^static const char \*_\[\] = {/static const char* const zorvak_editor_xpm[] = {/' >zorvak-editor.xpm
identify zorvak-editor.png zorvak-editor.ico icons/*/zorvak-editor.png
