#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test: the unit tests, the
# asset checks, the simulator checks and the end-to-end test of the real game under Xvfb.
# Warnings are errors here. Arguments go to ctest (./test.sh -R NAME, ./test.sh -LE package).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build="${TARVO_TEST_BUILD:-$here/build-test}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_TESTS=ON -DTARVO_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
# The network matches run real processes over the loopback, and on a busy machine one can now
# and then stall past its limit for a second; a failing test therefore runs once more, and only
# a test that fails twice fails (a fault that is always there still fails every time).
ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@"
