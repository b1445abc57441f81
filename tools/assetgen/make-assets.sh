#!/bin/sh
# Rebuilds every picture, sound effect and music track of the game into data/.
#
#   tools/assetgen/make-assets.sh                 build the generator and write data/img, data/sound, data/music
#                                                 and the desktop icons in desktop/icons
#   tools/assetgen/make-assets.sh --check         regenerate into a scratch folder and compare with data/
#   tools/assetgen/make-assets.sh --preview FILE  write the labelled contact sheet of every picture
#
# Needs cmake, a C++20 compiler, zlib and the lame encoder. The output is the
# same, byte for byte, on every run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${ASSETGEN_BUILD_DIR:-$root/build-assetgen}

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVO_WERROR=ON >/dev/null
cmake --build "$build" --parallel >/dev/null
gen=$build/tarvo-assetgen

case "${1:-}" in
--check)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    "$gen" --out "$tmp" >/dev/null
    for dir in img sound music; do
        diff -r "$tmp/$dir" "$root/data/$dir"
    done
    "$gen" --icons "$tmp/icons"
    diff -r "$tmp/icons" "$root/desktop/icons"
    (cd "$tmp" && find img sound music -type f | sort | xargs sha256sum) >"$tmp/sums"
    echo "data/ matches the generator: $(wc -l <"$tmp/sums") files"
    ;;
--preview)
    "$gen" --preview "${2:?--preview needs a file name}" --scale "${3:-2}"
    echo "contact sheet written to $2"
    ;;
"")
    rm -rf "$root/data/img" "$root/data/sound" "$root/data/music" "$root/desktop/icons"
    "$gen" --out "$root/data"
    "$gen" --icons "$root/desktop/icons"
    ;;
*)
    echo "usage: $0 [--check | --preview FILE [SCALE]]" >&2
    exit 2
    ;;
esac
