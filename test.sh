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
ctest --output-on-failure -j"$(nproc)" "$@"
