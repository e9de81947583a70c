#!/usr/bin/env bash
# Times kelpwise-grade on one generated data file of 1,000,000 lines (18 seasons) with and
# without --history, side by side in one run (best of seven each), and prints the ratio: the
# MAC at every season's end against the one current grade. Needs the default build; installs
# nothing. LINES overrides the count.
set -euo pipefail
cd "$(dirname "$0")/.."

grade=${GRADE:-build/default/kelpwise-grade}
[ -x "$grade" ] || { echo "grade_history.sh needs the default build" >&2; exit 2; }
lines=${LINES:-1000000}
file="${TMPDIR:-/tmp}/kelpwise-grade-history-$lines.csv"
if [ ! -s "$file" ]; then
    # Fixed seed, so every run grades the same file.
    awk -v lines="$lines" 'BEGIN {
        srand(11);
        printf "Long Beach,,,,,\r\nyear,month,day,count,method,depth\r\n";
        for (i = 0; i < lines; i++)
            printf "%d,%d,%d,%d,A,S\r\n", 2007 + int(i * 18 / lines), 1 + int(rand() * 12),
                   1 + int(rand() * 28), int(exp(rand() * 8));
    }' >"$file"
fi

# shellcheck source=bench/best_time.sh
source bench/best_time.sh
one_grade() { "$grade" --freshwater --format csv "$file"; }
history() { "$grade" --freshwater --history --format csv "$file"; }

RUNS=7
grade_time=$(best one_grade)
history_time=$(best history)
awk -v l="$lines" -v g="$grade_time" -v h="$history_time" 'BEGIN {
    printf "one file of %d lines\nthe current grade   %.3f s\n--history           %.3f s\nratio               %.2fx\n",
           l, g, h, h / g
}'
