#!/usr/bin/env bash
# A longer fuzzing campaign on the splitting core than the minute that
# ./test.sh gives it: the fuzz target built with optimisation (sanitizers
# still on), run for SECONDS on a corpus kept in build-fuzz-campaign/corpus
# between campaigns. Prints libFuzzer's final figures, executions per second
# among them. A difference or a sanitizer report stops it with the input saved
# beside the corpus.
#
#   bench/fuzz_campaign.sh [SECONDS=600]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_FUZZ_PACKAGES[@]}" cmake ninja-build
build=build-fuzz-campaign
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQARVEL_FUZZ=ON >/dev/null
cmake --build "$build" --target splitting_run_fuzzer >/dev/null
mkdir -p "$build/corpus"
echo "fuzzing the splitting run for $seconds s (load: $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bin/splitting_run_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/" "$build/corpus" tests/fuzz/corpus 2>&1 |
  grep -E '^stat::|^#[0-9]+.*DONE|differ|ERROR|SUMMARY'
