#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each reader's target for FUZZ_SECONDS (default 20) from the seed corpus in tests/data/corpus:
# the first half with libFuzzer's usual input lengths, the second half with inputs of up to
# 1 MiB, from generated seeds larger than the line reader's 256 KiB block and with lines longer
# than it, so that reading across blocks and a growing buffer are fuzzed too, and, for the sample
# table, with quoted entries holding line ends that run over many runs.
# A crash, leak or sanitizer report fails the run; the input that caused it is kept in
# build/fuzz/findings/ to be added to tests/data/corpus/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
long_seconds=$((seconds / 2 > 0 ? seconds / 2 : 1))
short_seconds=$((seconds - long_seconds > 0 ? seconds - long_seconds : 1))
long_max_len=$((1 << 20))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

findings=build/fuzz/findings
long_seeds=build/fuzz/long-seeds
rm -rf build/fuzz/work build/fuzz/work-long "$findings" "$long_seeds"
mkdir -p "$findings"

# A line of `length` characters `character`, then CR LF.
long_line() {
    head -c "$1" /dev/zero | tr '\0' "$2"
    printf '\r\n'
}

# `count` made-up data lines, the same every run.
data_lines() {
    awk -v count="$1" -v seed="$2" 'BEGIN {
        srand(seed);
        for (i = 0; i < count; i++)
            printf "%d,%d,%d,%d,A,S\r\n", 2016 + int(rand() * 9), 1 + int(rand() * 12),
                   1 + int(rand() * 28), int(exp(rand() * 8));
    }'
}

# MAC data: many blocks of lines (so several runs on several threads), a heading line longer
# than a block, and a data line twice as long as a block where one block ends.
mkdir -p "$long_seeds/mac_data"
heading=$'Generated Beach,,,,,\r\nyear,month,day,count,method,depth\r\n'
{ printf '%s' "$heading"; data_lines 16000 1; } >"$long_seeds/mac_data/many-blocks.csv"
{ long_line 300000 N; printf 'year,month,day,count,method,depth\r\n'; data_lines 50 2; } \
    >"$long_seeds/mac_data/long-heading.csv"
{ printf '%s' "$heading"; data_lines 14000 3; printf '2020,6,1,'; long_line 600000 7; data_lines 50 4; } \
    >"$long_seeds/mac_data/long-data-line.csv"
# The report, combined file and sample table readers: each seed with a line longer than a
# block after its second line, and each seed repeated past a block.
for target in freshwater_sic marine_sic combined_file sample_table; do
    mkdir -p "$long_seeds/$target"
    for seed in "tests/data/corpus/$target"/*; do
        name=$(basename "$seed")
        { head -n 2 "$seed"; long_line 300000 x; tail -n +3 "$seed"; } >"$long_seeds/$target/long-line-$name"
        size=$(stat -c %s "$seed")
        for _ in $(seq $((300000 / (size > 0 ? size : 1) + 1))); do cat "$seed"; done \
            >"$long_seeds/$target/many-blocks-$name"
    done
done

# The sample table: quoted entries far longer than a run, with line ends inside, closed (the
# rows after them read on) and never closed, in a row and in the header.
quoted_lines() {
    awk -v count="$1" -v text="$2" 'BEGIN { for (i = 0; i < count; i++) printf "%s\r\n", text }'
}
{
    printf 'Site,Sample Date,E. coli,Notes\r\nNorth,2024-01-15,10,"'
    quoted_lines 8000 'a note, "" on and on'
    printf '",x\r\nSouth,2024-01-16,20,y\r\n"'
    quoted_lines 6000 'Beach'
    printf '",2024-01-17,30,z\r\n'
} >"$long_seeds/sample_table/long-quoted-entries.csv"
{
    printf 'Site,Sample Date,E. coli\r\nNorth,2024-01-15,10\r\nSouth,"2024-01-16,20\r\n'
    quoted_lines 12000 'North,2024-01-17,30'
} >"$long_seeds/sample_table/long-open-quote.csv"
{
    printf 'Site,"Sample Date\r\n'
    quoted_lines 12000 'E. coli,"""",'
    printf '",Result\r\nNorth,2024-01-15,10\r\n'
} >"$long_seeds/sample_table/long-quoted-header.csv"


pids=()
names=()
for target in mac_data freshwater_sic marine_sic combined_file sample_table; do
    fuzzer="build/fuzz/tests/fuzz/${target}_fuzz"
    work="build/fuzz/work/$target"
    work_long="build/fuzz/work-long/$target"
    log="build/fuzz/${target}.log"
    mkdir -p "$work" "$work_long"
    seeds=("tests/data/corpus/$target")
    [ -d tests/data/corpus/regressions ] && seeds+=(tests/data/corpus/regressions)
    common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/${target}-")
    # New inputs go to the first folder given, the work folder: the seeds stay as they are.
    (
        "$fuzzer" -max_total_time="$short_seconds" "${common[@]}" "$work" "${seeds[@]}" >"$log" 2>&1
        "$fuzzer" -max_total_time="$long_seconds" -max_len="$long_max_len" -len_control=0 \
            "${common[@]}" "$work_long" "$long_seeds/$target" "$work" "${seeds[@]}" >>"$log" 2>&1
    ) &
    pids+=("$!")
    names+=("$target")
done

status=0
for i in "${!pids[@]}"; do
    log="build/fuzz/${names[$i]}.log"
    if wait "${pids[$i]}"; then
        runs=$(grep 'stat::number_of_executed_units' "$log" | awk '{print $2}' | paste -sd' ')
        echo "fuzz ${names[$i]}: ${runs/ / + } inputs (usual lengths + up to 1 MiB), no findings"
    else
        status=1
        echo "fuzz ${names[$i]}: FAILED (see $log)"
        tail -n 40 "$log"
    fi
done
exit "$status"
