#!/usr/bin/env bash
# The scripted keyboard of machine N of a network battle of FRAMES frames: it walks, lays
# bombs and kicks on its own schedule, and past the script takes a new way every 12 frames
# with a bomb in one choice of four.
# Usage: match_keys.sh N FRAMES
n="$1"
frames="$2"
echo "$((10 * n))-$((10 * n + 40)) key 205"
echo "$((60 + n)) key 44"
echo "$((90 + 7 * n))-$((200 + 5 * n)) key 208"
echo "$((260 + n)) key 46"
echo "$((300 + 3 * n))-$((420 + n)) key 203"
echo "$((430 + n)) key 44"
RANDOM=$n
arrows=(200 203 205 208)
for ((f = 600; f < frames; f += 12)); do
    echo "$f-$((f + 11)) key ${arrows[RANDOM % 4]}"
    if ((RANDOM % 4 == 0)); then echo "$f key 44"; fi
done
