#!/usr/bin/env bash
# Soak: the simulator built with the sanitizers, driven by random input (keys, pads, mashing,
# long holds) from the title, in every story stage and in several battle line-ups. Any
# sanitizer report, leak, crash or bad exit status fails the soak.
#
#   tests/soak/soak.sh SIM [SEED] [FRAMES_PER_RUN]
#
# The input files come from a seeded generator, so a failing run can be repeated exactly:
# the failing command line is printed.
set -uo pipefail
sim="$1"
seed="${2:-1}"
frames="${3:-3000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=99"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# random_input SEED FRAMES: one line per event, keys and pads held from a frame to a frame.
# Escape (scan code 1) is left out: it would end the run at once.
random_input() {
    awk -v seed="$1" -v frames="$2" 'BEGIN {
        srand(seed);
        # Arrows twice as often as the rest; the pause key (50) rarely, since an open menu
        # freezes the world.
        n = split("200 203 205 208 200 203 205 208 44 45 46 47 42 28 57", keys, " ");
        frame = 1;
        while (frame < frames) {
            r = rand();
            if (r < 0.45) {           # a short press
                len = 1 + int(rand() * 8);
            } else if (r < 0.75) {    # mashing: a burst of one-frame presses
                code = keys[1 + int(rand() * n)];
                for (i = 0; i < 10; i++) printf "%d key %d\n", frame + 2 * i, code;
                frame += 20; continue;
            } else if (r < 0.9) {     # a long hold
                len = 60 + int(rand() * 600);
            } else {                  # a pad word
                len = 1 + int(rand() * 120);
                printf "%d-%d pad %d %d\n", frame, frame + len, 1 + int(rand() * 4), int(rand() * 1024);
                frame += 1 + int(rand() * 10); continue;
            }
            code = rand() < 0.01 ? 50 : keys[1 + int(rand() * n)];
            printf "%d-%d key %s\n", frame, frame + len, code;
            frame += 1 + int(rand() * 12);
        }
    }'
}

runs=0
failed=0
total=0
soak_run() {
    local name="$1"; shift
    local input="$work/input-$runs.txt"
    random_input "$((seed * 1000 + runs))" "$frames" >"$input"
    "$sim" --seed "$((seed + runs))" --frames "$frames" --input "$input" --dump-every 100 "$@" \
        >"$work/out.txt" 2>"$work/err.txt"
    local status=$?
    runs=$((runs + 1))
    # A stage that the table does not hold is skipped, not soaked.
    if [ "$status" -eq 2 ] && grep -q "no story stage" "$work/err.txt"; then return; fi
    # The run ends early when the title's quit item is chosen: count the frames it ran, to
    # the last hundred.
    local ran
    ran="$(tail -n 1 "$work/out.txt" | sed -n 's/^{"frame":\([0-9]*\),.*/\1/p')"
    total=$((total + ${ran:-0}))
    if [ "$status" -ne 0 ] || grep -Eq "Sanitizer|runtime error" "$work/err.txt"; then
        failed=$((failed + 1))
        echo "soak: $name failed (status $status): $sim --seed $((seed + runs - 1)) --frames $frames $* with this input:"
        cat "$input" >"soak-failed-$name.txt" 2>/dev/null && echo "  soak-failed-$name.txt"
        head -40 "$work/err.txt"
    fi
}

soak_run title
soak_run ending --start ending
for world in 1 2 3 4 5; do
    for stage in 1 2 3 4 5 6 7; do
        soak_run "story-$world-$stage" --start "story:$world:$stage"
    done
done
for slots in MAN,COM,OFF,OFF COM,COM,COM,COM MAN,MAN,COM,COM OFF,COM,MAN,COM; do
    soak_run "battle-$slots" --start battle --slots "$slots"
done
echo "soak: $total frames, $failed failed runs"
[ "$failed" -eq 0 ]
