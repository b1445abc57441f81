#!/usr/bin/env bash
# Two headless machines that start a network battle from the menus alone, on the loopback,
# with scripted keys: the host walks たいせん, ネットワーク, hosting, its waiting room and the
# battle's pages; the joiner finds the game nearby, types its address, or enters the room
# code a lobby gave the host (the lobby's address typed on its page). Both play the same
# match. A join where nobody listens ends back in the network menu with the reason shown.
# Usage: net_menus.sh SIM LOBBY found|address|room|nobody
set -uo pipefail
sim="$1"
lobby="$2"
way="$3"
source "$(dirname "$0")/match_lib.sh"
port=$((20000 + RANDOM % 20000))
match=240

# From the title to the network menu: たいせん, then ネットワーク.
to_network_menu() { printf '%s\n' "240 key 208" "260 key 44" "280 key 208" "300 key 44"; }
# From the first entry of the network menu: up to the lobby's page, its address typed, back.
set_lobby() { printf '%s\n' "340 key 200" "360 key 44" "380 text $1" "400 key 44"; }
# n presses of Down from frame $2 on, one every 20 frames.
downs() { for ((k = 0; k < $1; ++k)); do echo "$(($2 + 20 * k)) key 208"; done; }
# The host presses OK now and then: start (once someone joined), the rules, the slots and
# the arena; the presses that follow are bombs in the match.
start_presses() { for ((f = $1; f < $1 + 2400; f += 30)); do echo "$f key 44"; done; }

run() { # NAME ARGS...: a machine in the background, its output in NAME.out and NAME.err
    local name="$1"
    shift
    "$sim" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
}

if [ "$way" = nobody ]; then
    { to_network_menu; downs 4 340; echo "420 key 44"; echo "440 text 127.0.0.1:$port"; echo "460 key 44"; } >"$work/join.txt"
    "$sim" --net-menus "$match" --lang en --frames 1500 --dump-at 1500 --input "$work/join.txt" \
        >"$work/join.out" 2>"$work/join.err"
    status=$?
    cat "$work/join.err"
    [ "$status" = 0 ] || { echo "the joiner failed: $status"; exit 1; }
    grep -q '"menu":{"id":14,"open":true' "$work/join.out" ||
        { echo "not back in the network menu: $(head -c 400 "$work/join.out")"; exit 1; }
    grep -q '"Could not reach the host"' "$work/join.out" ||
        { echo "the reason is not shown: $(head -c 400 "$work/join.out")"; exit 1; }
    grep -q "could not reach the host" "$work/join.err" || { echo "no reason on stderr"; exit 1; }
    echo "nobody at the address: back in the network menu, reason shown"
    exit 0
fi

if [ "$way" = room ]; then
    "$lobby" --listen 127.0.0.1:0 >"$work/lobby.txt" &
    pids+=($!)
    for _ in $(seq 50); do grep -q listening "$work/lobby.txt" && break; sleep 0.1; done
    at="$(sed -n 's/^listening //p' "$work/lobby.txt")"
    [ -n "$at" ] || { echo "the lobby did not start"; exit 1; }
    # The lobby set, Down from it wraps to hosting, once more to hosting through the lobby.
    { to_network_menu; set_lobby "$at"; downs 2 420; echo "460 key 44"; start_presses 700; } >"$work/host.txt"
else
    { to_network_menu; echo "340 key 44"; start_presses 700; } >"$work/host.txt"
fi
run host --net-menus "$match" --port "$port" --frames 4000 --input "$work/host.txt"

case "$way" in
found) { to_network_menu; downs 2 340; echo "380 key 44"; echo "640 key 44"; } >"$work/join.txt" ;;
address) { to_network_menu; downs 4 340; echo "420 key 44"; echo "440 text 127.0.0.1:$port"; echo "460 key 44"; } >"$work/join.txt" ;;
room)
    for _ in $(seq 150); do grep -q '^tarvo: room ' "$work/host.err" && break; sleep 0.1; done
    code="$(sed -n 's/^tarvo: room //p' "$work/host.err")"
    [[ "$code" =~ ^[A-HJKMNP-Z]{6}$ ]] || { echo "no room code: $(cat "$work/host.err")"; exit 1; }
    # From the lobby's entry, Down wraps to the first entry; the room code is the fourth.
    { to_network_menu; set_lobby "$at"; downs 4 420; echo "520 key 44"; echo "540 text ${code,,}"; echo "560 key 44"; } >"$work/join.txt"
    ;;
esac
run join --net-menus "$match" --frames 4000 --input "$work/join.txt"

for pid in "${pids[@]:${#pids[@]}-2}"; do wait "$pid" || { cat "$work"/*.err; echo "a machine failed"; exit 1; }; done
cat "$work/host.err" "$work/join.err"
for name in host join; do
    grep -q "the match begins" "$work/$name.err" || { echo "$name: no match began"; exit 1; }
    grep -q "desync 0" "$work/$name.err" || { echo "$name saw a desync"; exit 1; }
    grep -q "\"frame\":$match," "$work/$name.out" || { echo "$name: no dump of frame $match"; exit 1; }
done
grep -q '"number":2,' "$work/host.out" || { echo "no second player in the match"; exit 1; }
cmp -s "$work/host.out" "$work/join.out" || { echo "the machines ended elsewhere"; exit 1; }
echo "from the menus, $way: same match"
