#!/usr/bin/env bash
# A game recorded in the window with real key presses: the simulator replays the file into
# the battle the presses reached, the window plays a replay back and ends by itself with
# status 0, and a damaged file is refused with status 2.
set -uo pipefail
game="$1"
counter="$2"
sim="$3"
source "$(dirname "$0")/lib.sh"

start_display
start_game --record "$work/game.tarvo-replay"
wait_for_colour 252 184 36 300 200 || exit 1
sleep 1
press Down                                      # たいせん
press z
press z                                         # ローカル
wait_for_colour 255 255 255 100 300 || exit 1   # the rules page
sleep 1
press z                                         # rules, slots, arena: the battle starts
press z
press z
wait_for_colour 192 192 192 20000 300 || exit 1 # the round's HUD bar
press Right
quit_from_play

frames="$(stat -c %s "$work/game.tarvo-replay")"
[ "$frames" -gt 1000 ] || { echo "no recording written"; exit 1; }
last="$("$sim" --replay "$work/game.tarvo-replay" --dump-every 1 | tail -n 1)"
case "$last" in
*'"scene":5,'*) ;;
*) echo "the replay did not reach the battle: ${last:0:120}"; exit 1 ;;
esac

# Two seconds recorded by the simulator, so the window's playback stays short.
"$sim" --frames 120 --record "$work/short.tarvo-replay" >/dev/null || exit 1
start_game --replay "$work/short.tarvo-replay"
for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "the replay did not end by itself"; exit 1; fi
wait "$game_pid"
status=$?
game_pid=""
[ "$status" = 0 ] || { echo "the replay ended with status $status"; exit 1; }

head -c 100 "$work/game.tarvo-replay" >"$work/cut.tarvo-replay"
"$game" --replay "$work/cut.tarvo-replay" 2>"$work/err.txt"
status=$?
[ "$status" = 2 ] && [ "$(wc -l <"$work/err.txt")" = 1 ] || { echo "a cut file gave status $status"; exit 1; }
echo "record and replay ok"
