# Sourced by the scripts of network matches: a work folder and the processes in pids, both
# gone when the script ends, and the checks of a match's end.
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# The scripted keyboards of machines 1 to PLAYERS for FRAMES frames, in work/keysN.txt.
write_keys() {
    for n in $(seq "$1"); do
        "$(dirname "${BASH_SOURCE[0]}")/match_keys.sh" "$n" "$2" >"$work/keys$n.txt"
    done
}

# Every machine 1 to PLAYERS (work/outN.txt, work/errN.txt) printed a dump, saw no desync
# and ended as machine 1 did, and a local run of SIM on the merged inputs
# (work/merged.tarvo-replay) ends there too at frame FRAMES. Prints each machine's stderr.
check_same_end() {
    local sim="$1" players="$2" frames="$3"
    for n in $(seq "$players"); do
        cat "$work/err$n.txt"
        [ -s "$work/out$n.txt" ] || { echo "machine $n printed no dump"; return 1; }
        grep -q "desync 0" "$work/err$n.txt" || { echo "machine $n saw a desync"; return 1; }
        cmp -s "$work/out1.txt" "$work/out$n.txt" || { echo "machine $n ended elsewhere"; return 1; }
    done
    "$sim" --replay "$work/merged.tarvo-replay" --dump-at "$frames" >"$work/local.txt" || return 1
    cmp -s "$work/out1.txt" "$work/local.txt" || { echo "a local run of the merged inputs ends elsewhere"; return 1; }
    grep -q "\"frame\":$frames," "$work/local.txt" || { echo "no dump of frame $frames"; return 1; }
}
