#!/usr/bin/env bash
# Headless machines of one network battle on the loopback, each with its own scripted
# keyboard: every machine ends with the same dump of the last frame, equal to a local
# simulator run of the merged inputs; directly and through relays that add 150 ms of round
# trip, 5 % loss and reordering. Longer runs with another delay measure the stalls, waits
# and rollbacks each machine prints, e.g. four machines for 3 minutes at 150 ms round trip:
#   net_match.sh SIM RELAY 4 relay 10800 75
# Usage: net_match.sh SIM RELAY PLAYERS direct|relay [FRAMES [DELAY_MS]]
set -uo pipefail
sim="$1"
relay="$2"
players="$3"
way="$4"
frames="${5:-600}"
delay="${6:-65}"
source "$(dirname "$0")/match_lib.sh"
port=$((20000 + RANDOM % 20000))
write_keys "$players" "$frames"

"$sim" --host "$port" --players "$players" --frames "$frames" --input "$work/keys1.txt" \
    --record "$work/merged.tarvo-replay" >"$work/out1.txt" 2>"$work/err1.txt" &
pids+=($!)
sims=($!)
sleep 0.3
for n in $(seq 2 "$players"); do
    target="127.0.0.1:$port"
    if [ "$way" = relay ]; then
        "$relay" --to "127.0.0.1:$port" --delay "$delay" --jitter 20 --loss 5 --seed "$n" >"$work/relay$n.txt" &
        pids+=($!)
        for _ in $(seq 50); do grep -q listening "$work/relay$n.txt" && break; sleep 0.1; done
        target="$(sed -n 's/^listening //p' "$work/relay$n.txt")"
        [ -n "$target" ] || { echo "relay $n did not start"; exit 1; }
    fi
    "$sim" --join "$target" --frames "$frames" --input "$work/keys$n.txt" >"$work/out$n.txt" 2>"$work/err$n.txt" &
    pids+=($!)
    sims+=($!)
done
# Each machine gives up by itself after 30 s without progress.
for pid in "${sims[@]}"; do wait "$pid"; done
check_same_end "$sim" "$players" "$frames" || exit 1
echo "$players machines, $way: same end"
