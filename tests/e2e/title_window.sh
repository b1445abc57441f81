#!/usr/bin/env bash
# The real game in a real X window: the window titled "tarvo ver0.2" appears, the title
# word is drawn in its colours, and Escape ends the program with status 0.
set -uo pipefail
game="$1"
counter="$2"
work="$(mktemp -d)"
trap 'kill "$game_pid" "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$game" &
game_pid=$!
wid="$(timeout 20 xdotool search --sync --name '^tarvo ver0\.2$' | head -n 1)"
[ -n "$wid" ] || { echo "no window titled 'tarvo ver0.2'"; exit 1; }

# The title text is in place once the scene has faded in (about four seconds).
found=0
for _ in $(seq 40); do
    sleep 0.5
    xwd -silent -id "$wid" >"$work/shot.xwd" 2>/dev/null || continue
    orange="$("$counter" "$work/shot.xwd" 252 184 36)"
    if [ "${orange:-0}" -gt 300 ]; then found=1; break; fi
done
[ "$found" = 1 ] || { echo "the title word was not drawn (orange pixels: ${orange:-none})"; exit 1; }

# Real key events through XTEST, held long enough for a frame's poll to see them.
xdotool mousemove --window "$wid" 100 100
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then echo "Escape did not end the game"; exit 1; fi
wait "$game_pid"
status=$?
[ "$status" = 0 ] || { echo "the game ended with status $status"; exit 1; }
echo "title window ok"
