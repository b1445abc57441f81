#!/usr/bin/env bash
# The Debian package holds the game in /usr/games, its data, the launcher entry, the
# metainfo, the icons, the manual page, the changelog, the copyright file and the lobby
# server with its unit, declares the libraries and the font it needs, and lintian finds
# nothing to say, not even a warning.
# usage: package_deb.sh BUILD_DIR (the package is made from it with cpack) | package_deb.sh FILE.deb
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -d "$1" ]; then
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
    deb="$(ls "$work"/tarvo_*.deb 2>/dev/null | head -n 1)"
    [ -n "$deb" ] || { echo "no tarvo_*.deb"; exit 1; }
else
    deb="$1"
fi

[ "$(dpkg-deb -f "$deb" Package)" = tarvo ] || { echo "wrong package name"; exit 1; }
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for file in ./usr/games/tarvo ./usr/share/games/tarvo/img/bomb.png \
    ./usr/share/games/tarvo/sound/explode.mp3 ./usr/share/games/tarvo/music/top.mp3 \
    ./usr/share/applications/org.tarvo.Tarvo.desktop ./usr/share/metainfo/org.tarvo.Tarvo.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/tarvo.png ./usr/share/icons/hicolor/256x256/apps/tarvo.png \
    ./usr/share/man/man6/tarvo.6.gz ./usr/share/doc/tarvo/copyright ./usr/share/doc/tarvo/changelog.gz \
    ./usr/games/tarvo-lobby ./usr/share/man/man6/tarvo-lobby.6.gz ./usr/lib/systemd/system/tarvo-lobby.service; do
    grep -qxF "$file" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done
# Nothing of the build or the tests is shipped.
if grep -E 'tarvo-sim|test_|gtest|benchmark|/include/' <<<"$contents"; then
    echo "the package holds more than the game"
    exit 1
fi
# The changelog's latest entry is this version.
version="$(dpkg-deb -f "$deb" Version)"
latest="$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tarvo/changelog.gz |
    gzip -dc | head -n 1)"
grep -qF "tarvo ($version) " <<<"$latest" ||
    { echo "the changelog's latest entry is not $version: $latest"; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
# The package names alone, one a line, alternatives included.
names="$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')"
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
    libsdl2-ttf-2.0-0 libfontconfig1 libtomlplusplus3 fonts-dotgothic16; do
    grep -qxF "$lib" <<<"$names" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

# Debian's own package checker: no error and no warning.
lintian --fail-on error,warning "$deb" || { echo "lintian finds fault with the package"; exit 1; }
echo "package ok: $(basename "$deb")"
