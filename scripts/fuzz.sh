#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each reader's target for FUZZ_SECONDS (default 20) from the seed corpus in tests/data/corpus.
# A crash, leak or sanitizer report fails the run; the input that caused it is kept in
# build/fuzz/findings/ to be added to tests/data/corpus/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

findings=build/fuzz/findings
rm -rf build/fuzz/work "$findings"
mkdir -p "$findings"

pids=()
names=()
for target in mac_data freshwater_sic marine_sic combined_file; do
    work="build/fuzz/work/$target"
    mkdir -p "$work"
    seeds=("tests/data/corpus/$target")
    [ -d tests/data/corpus/regressions ] && seeds+=(tests/data/corpus/regressions)
    "build/fuzz/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/${target}-" \
        "$work" "${seeds[@]}" >"build/fuzz/${target}.log" 2>&1 &
    pids+=("$!")
    names+=("$target")
done

status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        runs=$(grep -m1 'stat::number_of_executed_units' "build/fuzz/${names[$i]}.log" | awk '{print $2}')
        echo "fuzz ${names[$i]}: ${runs:-?} inputs, no findings"
    else
        status=1
        echo "fuzz ${names[$i]}: FAILED (see build/fuzz/${names[$i]}.log)"
        tail -n 40 "build/fuzz/${names[$i]}.log"
    fi
done
exit "$status"
