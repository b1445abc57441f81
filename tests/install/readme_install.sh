#!/usr/bin/env bash
# The README's install exactly as written: the commands of its Install section, read from
# the README, run from the top of the tree as a user runs them on a clean clone. The build
# must not warn, the game installed in /usr/local and the one the package put in /usr must
# start, and the package must pass the package test (contents, dependencies, lintian).
# What this run installed is removed again afterwards.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$here"

commands="$(awk '/^### Install$/ { section = 1; next }
    section && /^```/ { if (block) exit; block = 1; next }
    block' README.md)"
[ -n "$commands" ] || { echo "no commands in the README's Install section"; exit 1; }
deb="$(grep -o 'build/tarvo_[^ ]*\.deb' <<<"$commands" | tail -n 1)"
[ -n "$deb" ] || { echo "the README's Install section names no package"; exit 1; }

if [ "$(id -u)" -eq 0 ] && ! command -v sudo >/dev/null; then
    # As root the README's sudo changes nothing, and a bare system may not have it.
    sudo() { "$@"; }
    export -f sudo
fi
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Leave alone what was installed before this run.
local_before="$([ -e /usr/local/games/tarvo ] && echo yes || true)"
package_before="$(dpkg-query -W -f='${Status}' tarvo 2>/dev/null | grep -q 'ok installed' && echo yes || true)"
log="$(mktemp)"
cleanup() {
    rm -f "$log"
    # The install in /usr/local has the package's files, under /usr/local instead of /usr
    # (cpack rewrites the build's install manifest, so that cannot tell).
    if [ -z "$local_before" ] && [ -f "$deb" ]; then
        dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ { print $6 }' | sed 's|^\./usr/|/usr/local/|' |
            as_root xargs -d '\n' rm -f
        for dir in /usr/local/share/games/tarvo /usr/local/share/doc/tarvo; do
            [ -d "$dir" ] && as_root find "$dir" -depth -type d -empty -delete
        done
    fi
    if [ -z "$package_before" ]; then
        as_root dpkg --remove tarvo >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT

# Each command is shown with the time it starts.
bash -euo pipefail -c "PS4='+ [\$(date +%T)] '; set -x; $commands" 2>&1 | tee "$log"
if grep -F 'warning:' "$log"; then
    echo "the README's install warns"
    exit 1
fi
for game in /usr/local/games/tarvo /usr/games/tarvo; do
    "$game" --version | grep -q '^tarvo ' || { echo "$game does not start"; exit 1; }
done
"$here/tests/install/package_deb.sh" "$deb"
