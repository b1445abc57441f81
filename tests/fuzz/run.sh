#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz and runs each a fixed number of times from its seed corpus. Any report (a
# crash, a leak, a sanitizer finding, a broken round trip, a slow input) fails the script,
# with the target's log. TARVO_FUZZ_RUNS scales the runs (default 1: about a minute in all).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${FUZZ_PACKAGES[@]}"
build="${TARVO_FUZZ_BUILD:-$here/build-fuzz}"
scale="${TARVO_FUZZ_RUNS:-1}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVO_FUZZ=ON -DTARVO_WERROR=ON -DTARVO_TESTS=OFF -DTARVO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_net_message fuzz_replay fuzz_settings
# Target and runs: each takes well under a minute on one core.
targets=(net_message:400000 replay:400000 settings:50000)
for entry in "${targets[@]}"; do
    name="${entry%%:*}"
    runs=$((${entry##*:} * scale))
    # New inputs go to a scratch folder: the corpus in the repo stays as it is.
    work="$(mktemp -d)"
    log="$build/fuzz_$name.log"
    start=$SECONDS
    # A failing input is kept beside the log as fuzz_NAME-crash-..., not in the source tree.
    if ! "$build/fuzz_$name" -runs="$runs" -seed=1 -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz_$name-" \
        "$work" "$here/tests/fuzz/corpus/$name" >"$log" 2>&1; then
        cat "$log"
        echo "fuzz $name: a report after the runs above" >&2
        rm -rf "$work"
        exit 1
    fi
    rm -rf "$work"
    echo "fuzz $name: $runs runs in $((SECONDS - start)) s, no report"
done
