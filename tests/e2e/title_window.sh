#!/usr/bin/env bash
# The real game in a real X window: the window titled "tarvo ver0.2" appears, the title
# word is drawn in its colours, and Escape ends the program with status 0.
set -uo pipefail
game="$1"
counter="$2"
source "$(dirname "$0")/lib.sh"

start_display
start_game
# The title word's orange, once the scene has faded in (about four seconds).
wait_for_colour 252 184 36 300 200 || exit 1
quit_with_escape
echo "title window ok"
