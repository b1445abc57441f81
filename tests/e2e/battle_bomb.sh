#!/usr/bin/env bash
# From the title to a battle with the keyboard alone: たいせん, the rules, the slots and the
# arena, then a bomb laid by player 1 explodes into flames on the screen.
set -uo pipefail
game="$1"
counter="$2"
source "$(dirname "$0")/lib.sh"

start_display
start_game
wait_for_colour 252 184 36 300 200 || exit 1   # the title is up
press Down                                     # たいせん
press z
press z                                        # ローカル
# Screens change through a fade; a screen takes input a moment after it is fully shown.
wait_for_no_colour 252 184 36 10 200 || exit 1  # the title has faded out
wait_for_colour 255 255 255 100 300 || exit 1  # the rules page is shown
sleep 1
press z                                        # rules
press z                                        # slots
press z                                        # arena: the battle starts
wait_for_colour 192 192 192 20000 300 || exit 1 # the round's HUD bar, fully faded in
sleep 1
# Nothing on the arena is drawn in the flames' orange before the bomb goes off.
before="$(colour_count 255 160 32)"
[ "${before:-1}" -eq 0 ] || { echo "flame colour on screen before the bomb ($before)"; exit 1; }
press z                                        # player 1 lays a bomb
wait_for_colour 255 160 32 200 100 || exit 1    # three seconds later it explodes
quit_from_play
echo "battle bomb ok"
