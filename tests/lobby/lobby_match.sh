#!/usr/bin/env bash
# Two headless machines of a network battle that find each other through a lobby on the
# loopback: the host registers a room and prints its code, the joiner gives the code and
# reaches the host directly or (--relay) through the lobby's relay. While the host waits,
# the game is found on the local network. With the lobby kept, or lost where the path is
# direct, both machines end with the same dump as a local run of the merged inputs; with
# the lobby lost under a relayed match, the host sees the joiner leave and plays on, and the
# joiner ends with a one-line reason.
# Usage: lobby_match.sh SIM LOBBY direct|relay kept|lost
set -uo pipefail
sim="$1"
lobby="$2"
way="$3"
fate="$4"
frames=600
[ "$fate" = lost ] && frames=900
source "$(dirname "$0")/../netplay/match_lib.sh"
port=$((20000 + RANDOM % 20000))

# Each machine walks, lays bombs and turns on its own schedule.
for n in 1 2; do
    printf '%s\n' "$((10 * n))-$((10 * n + 40)) key 205" "$((60 + n)) key 44" \
        "$((90 + 7 * n))-$((200 + 5 * n)) key 208" "$((300 + 3 * n))-$((420 + n)) key 203" \
        "$((430 + n)) key 44" "$((620 + n))-$((700 + n)) key 200" >"$work/keys$n.txt"
done

"$lobby" --listen 127.0.0.1:0 >"$work/lobby.txt" &
lobby_pid=$!
pids+=($lobby_pid)
for _ in $(seq 50); do grep -q listening "$work/lobby.txt" && break; sleep 0.1; done
at="$(sed -n 's/^listening //p' "$work/lobby.txt")"
[ -n "$at" ] || { echo "the lobby did not start"; exit 1; }

"$sim" --host "$port" --players 2 --frames "$frames" --input "$work/keys1.txt" --lobby "$at" \
    --record "$work/merged.tarvo-replay" >"$work/out1.txt" 2>"$work/err1.txt" &
host=$!
pids+=($host)
for _ in $(seq 50); do grep -q '^room ' "$work/err1.txt" && break; sleep 0.1; done
code="$(sed -n 's/^room //p' "$work/err1.txt")"
[[ "$code" =~ ^[A-HJKMNP-Z]{6}$ ]] || { echo "no room code: $(cat "$work/err1.txt")"; exit 1; }

"$sim" --discover >"$work/found.txt"
grep -q "^game 127.0.0.1:$port players 1/2 build " "$work/found.txt" ||
    { echo "the hosting game was not found: $(cat "$work/found.txt")"; exit 1; }

relay=()
[ "$way" = relay ] && relay=(--relay)
"$sim" --room "$(echo "$code" | tr A-Z a-z)" --lobby "$at" "${relay[@]}" --frames "$frames" \
    --input "$work/keys2.txt" >"$work/out2.txt" 2>"$work/err2.txt" &
joiner=$!
pids+=($joiner)
if [ "$fate" = lost ]; then
    sleep 4
    kill "$lobby_pid"
fi
wait "$host"
host_status=$?
wait "$joiner"
joiner_status=$?
cat "$work/err1.txt" "$work/err2.txt"
want_path=direct
[ "$way" = relay ] && want_path=relayed
grep -qx "path $want_path" "$work/err2.txt" || { echo "the joiner did not go $want_path"; exit 1; }
if [ "$fate" = lost ] && [ "$way" = relay ]; then
    # The host plays on without the joiner; the joiner ends with a one-line reason.
    [ "$host_status" = 0 ] || { echo "the host failed: $host_status"; exit 1; }
    grep -q "player 2 left" "$work/err1.txt" || { echo "the host did not see the joiner leave"; exit 1; }
    [ -s "$work/out1.txt" ] || { echo "the host printed no dump"; exit 1; }
    [ "$joiner_status" -le 2 ] || { echo "the joiner did not end cleanly: $joiner_status"; exit 1; }
    tail -n 1 "$work/err2.txt" | grep -q "^tarvo-sim: " || { echo "the joiner gave no reason"; exit 1; }
    echo "relayed match without its lobby: both ended cleanly"
    exit 0
fi
[ "$host_status" = 0 ] && [ "$joiner_status" = 0 ] ||
    { echo "a machine failed: host $host_status, joiner $joiner_status"; exit 1; }

for n in 1 2; do
    grep -q " left" "$work/err$n.txt" && { echo "machine $n lost the other"; exit 1; }
    grep -q "desync 0" "$work/err$n.txt" || { echo "machine $n saw a desync"; exit 1; }
done
cmp -s "$work/out1.txt" "$work/out2.txt" || { echo "the machines ended elsewhere"; exit 1; }
"$sim" --replay "$work/merged.tarvo-replay" --dump-at "$frames" >"$work/local.txt" || exit 1
cmp -s "$work/out1.txt" "$work/local.txt" || { echo "a local run of the merged inputs ends elsewhere"; exit 1; }
echo "room $code, $way, lobby $fate: same end"
