#!/usr/bin/env bash
# cpack -G DEB builds the package; it holds the game, its data, the launcher entry, the
# metainfo, the icons, the lobby server and its unit under /usr, and declares the libraries and the font it needs.
# usage: package_deb.sh BUILD_DIR
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb="$(ls "$work"/tarvo_*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || { echo "no tarvo_*.deb"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = tarvo ] || { echo "wrong package name"; exit 1; }
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for file in ./usr/bin/tarvo ./usr/share/tarvo/img/bomb.png ./usr/share/tarvo/sound/explode.mp3 \
    ./usr/share/tarvo/music/top.mp3 ./usr/share/applications/org.tarvo.Tarvo.desktop \
    ./usr/share/metainfo/org.tarvo.Tarvo.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/tarvo.png ./usr/share/icons/hicolor/256x256/apps/tarvo.png \
    ./usr/bin/tarvo-lobby ./usr/lib/systemd/system/tarvo-lobby.service; do
    grep -qxF "$file" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done
# Nothing of the build or the tests is shipped.
if grep -E 'tarvo-sim|test_|gtest|benchmark|/include/' <<<"$contents"; then
    echo "the package holds more than the game"
    exit 1
fi

depends="$(dpkg-deb -f "$deb" Depends)"
# The package names alone, one a line, alternatives included.
names="$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')"
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
    libsdl2-ttf-2.0-0 libfontconfig1 libtomlplusplus3 fonts-dotgothic16; do
    grep -qxF "$lib" <<<"$names" || { echo "Depends lacks $lib: $depends"; exit 1; }
done
echo "package ok: $(basename "$deb")"
