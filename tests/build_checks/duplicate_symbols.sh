#!/usr/bin/env bash
# Fails when two objects of the game library define the same function: the linker would
# silently take whichever object it meets first.
set -euo pipefail
dups="$(nm --defined-only -g "$1" | awk '$2 == "T" { print $3 }' | sort | uniq -d)"
if [ -n "$dups" ]; then
    echo "defined more than once:"
    echo "$dups" | c++filt
    exit 1
fi
