#!/usr/bin/env bash
# Remakes mirt-48.bmp, the raster of the icon that the desktop window shows in its title bar and
# task list, from mirt.svg: 48 by 48 pixels with an alpha channel, in the BMP form SDL reads by
# itself. Run it after changing the SVG, and commit both. Needs rsvg-convert (librsvg2-bin) and
# ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"
for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "make-bmp: $tool is not installed" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rsvg-convert --width 48 --height 48 mirt.svg --output "$scratch/mirt-48.png"
convert "$scratch/mirt-48.png" -define bmp:format=bmp4 mirt-48.bmp
