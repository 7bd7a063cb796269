#!/usr/bin/env bash
# ./run builds what the program folder needs (the programs and the skin plugin) and nothing of
# the tests or benchmarks, which ./test builds.
set -euo pipefail
source_dir=$1
build_dir=$2
targets=$(sed -n 's|^scripts/build \(.*\)$|\1|p' "$source_dir/run")
if [ -z "$targets" ]; then
    echo "./run builds every target"
    exit 1
fi
# shellcheck disable=SC2086 # the target names are words
commands=$(ninja -C "$build_dir" -t commands $targets)
for output in bin/lumestra bin/lumestra-db bin/libSkinLoad.so; do
    if ! grep -q -- "-o $output\b" <<<"$commands"; then
        echo "./run does not build $output"
        exit 1
    fi
done
if grep -E -- '-o (tests|bench)/|gtest|benchmark' <<<"$commands"; then
    echo "./run builds tests or benchmarks"
    exit 1
fi
