#!/usr/bin/env bash
# A four-player network battle through a lobby's relays over bad lines: the players speak
# to the lobby through an impairing relay in front of it (150 ms round trip between two
# players, 0-20 ms of jitter that reorders, 5 % loss), the host registers a room and three
# joiners take the relayed path by its code. Every machine ends with the same dump as a
# local run of the merged inputs, none sees a desync, and each stalls in at most 1 % of its
# frames. It prints each machine's stalls. Longer runs measure, e.g. 3 minutes:
#   lobby_relay_match.sh SIM LOBBY NETRELAY 10800
# Usage: lobby_relay_match.sh SIM LOBBY NETRELAY [FRAMES]
set -uo pipefail
sim="$1"
lobby="$2"
netrelay="$3"
frames="${4:-1200}"
players=4
source "$(dirname "$0")/../netplay/match_lib.sh"
port=$((20000 + RANDOM % 20000))
write_keys "$players" "$frames"

# Starts a server program that prints "listening ADDRESS" when ready (into work/NAME.txt).
start() {
    local name="$1"
    shift
    "$@" >"$work/$name.txt" &
    pids+=($!)
    for _ in $(seq 50); do grep -q listening "$work/$name.txt" && break; sleep 0.1; done
}
listening() { sed -n 's/^listening //p' "$work/$1.txt"; }
start lobby "$lobby" --listen 127.0.0.1:0
at="$(listening lobby)"
[ -n "$at" ] || { echo "the lobby did not start"; exit 1; }
start netrelay "$netrelay" --lobby "$at" --delay 65 --jitter 20 --loss 5 --seed 3
front="$(listening netrelay)"
netrelay_pid=$!
[ -n "$front" ] || { echo "the impairing relay did not start"; exit 1; }

"$sim" --host "$port" --players "$players" --frames "$frames" --input "$work/keys1.txt" \
    --lobby "$front" --record "$work/merged.tarvo-replay" >"$work/out1.txt" 2>"$work/err1.txt" &
pids+=($!)
sims=($!)
for _ in $(seq 100); do grep -q '^room ' "$work/err1.txt" && break; sleep 0.1; done
code="$(sed -n 's/^room //p' "$work/err1.txt")"
[[ "$code" =~ ^[A-HJKMNP-Z]{6}$ ]] || { echo "no room code: $(cat "$work/err1.txt")"; exit 1; }
for n in $(seq 2 "$players"); do
    "$sim" --room "$code" --lobby "$front" --relay --frames "$frames" --input "$work/keys$n.txt" \
        >"$work/out$n.txt" 2>"$work/err$n.txt" &
    pids+=($!)
    sims+=($!)
done
# Each machine gives up by itself after 30 s without progress.
for pid in "${sims[@]}"; do wait "$pid"; done

check_same_end "$sim" "$players" "$frames" || exit 1
for n in $(seq 2 "$players"); do
    grep -qx "path relayed" "$work/err$n.txt" || { echo "machine $n was not relayed"; exit 1; }
done
# What the impairing relay held and dropped.
kill "$netrelay_pid"
wait "$netrelay_pid"
tail -n 1 "$work/netrelay.txt"
# At most 1 % of each machine's frames stalled.
for n in $(seq "$players"); do
    read -r played stalls < <(sed -n 's/^tarvo-sim: frames \([0-9]*\), stalls \([0-9]*\),.*/\1 \2/p' "$work/err$n.txt")
    [ -n "${played:-}" ] || { echo "machine $n gave no stall count"; exit 1; }
    echo "machine $n: $stalls stalls in $played frames ($(awk -v s="$stalls" -v f="$played" 'BEGIN { printf "%.2f", 100 * s / f }') %)"
    ((stalls * 100 <= played)) || { echo "machine $n stalled in more than 1 % of its frames"; exit 1; }
done
echo "$players machines through the lobby's relays over bad lines: same end, room $code"
