#!/usr/bin/env bash
# cmake --install into a scratch prefix: the launcher entry and the metainfo are valid, the
# icon is there in every size, the manual page names every option of the game's help, and
# the game installed in games/ finds its data under share/games/tarvo, draws its title in a
# real window and keeps a window change in its settings file.
# usage: install_run.sh BUILD_DIR XWD_COLOUR_COUNT
set -uo pipefail
build="$1"
counter="$2"
source "$(dirname "$0")/../e2e/lib.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
for file in games/tarvo share/games/tarvo/img/bomb.png share/games/tarvo/sound/explode.mp3 \
    share/games/tarvo/music/top.mp3 share/applications/org.tarvo.Tarvo.desktop \
    share/metainfo/org.tarvo.Tarvo.metainfo.xml share/man/man6/tarvo.6.gz \
    share/doc/tarvo/copyright share/doc/tarvo/changelog.gz games/tarvo-lobby share/man/man6/tarvo-lobby.6.gz \
    lib/systemd/system/tarvo-lobby.service; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/tarvo.png" ] ||
        { echo "no ${size}x${size} icon"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/org.tarvo.Tarvo.desktop" || exit 1
appstreamcli validate --no-net "$prefix/share/metainfo/org.tarvo.Tarvo.metainfo.xml" || exit 1
game="$prefix/games/tarvo"
"$game" --version | grep -q '^tarvo ' || { echo "no version"; exit 1; }
manual="$(gzip -dc "$prefix/share/man/man6/tarvo.6.gz")"
for option in $("$game" --help | grep -o -- '--[a-z-]*'); do
    grep -qF -- "${option//-/\\-}" <<<"$manual" || { echo "the manual page lacks $option"; exit 1; }
done

start_display
start_game
wait_for_colour 252 184 36 300 200 || exit 1   # the title word: the pictures were found
# Alt+Enter fills the screen, and the settings file keeps it.
xdotool key alt+Return
settings="$XDG_CONFIG_HOME/tarvo/settings.toml"
for _ in $(seq 50); do
    grep -qx 'fullscreen = true' "$settings" 2>/dev/null && break
    sleep 0.1
done
grep -qx 'fullscreen = true' "$settings" 2>/dev/null || { echo "full screen not kept"; exit 1; }
quit_with_escape
echo "installed game ok"
