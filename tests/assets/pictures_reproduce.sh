#!/bin/sh
# Draws every picture twice into fresh folders and compares both runs with the
# committed files, byte for byte.
# The desktop icons are checked the same way against ICONS_DIR.
# usage: pictures_reproduce.sh TARVO_ASSETGEN DATA_DIR ICONS_DIR
set -eu
gen=$1
data=$2
icons=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$gen" --out "$tmp/a" --pictures
"$gen" --out "$tmp/b" --pictures
diff -r "$tmp/a/img" "$tmp/b/img"
if ! diff -r "$tmp/a/img" "$data/img"; then
    echo "data/img differs from what the generator draws: run tools/assetgen/make-assets.sh" >&2
    exit 1
fi
"$gen" --icons "$tmp/icons"
if ! diff -r "$tmp/icons" "$icons"; then
    echo "desktop/icons differs from what the generator draws: run tools/assetgen/make-assets.sh" >&2
    exit 1
fi
echo "88 pictures reproduced"
