#!/usr/bin/env bash
# Times kelpwise-grade on 1,000 generated data files of 2,000 lines against `cat | wc -l` of
# the same files, side by side in one run (best of five each), and prints the ratio. Needs the
# default build; installs nothing. FILES and LINES override the counts.
set -euo pipefail
cd "$(dirname "$0")/.."

grade=build/default/kelpwise-grade
[ -x "$grade" ] || { echo "grade_many_files.sh needs the default build" >&2; exit 2; }
files=${FILES:-1000}
lines=${LINES:-2000}
folder="${TMPDIR:-/tmp}/kelpwise-grade-many-$files-$lines"
if [ ! -s "$folder/f$((files - 1)).csv" ]; then
    mkdir -p "$folder"
    # Fixed seeds, so every run grades the same files.
    awk -v files="$files" -v lines="$lines" -v folder="$folder" 'BEGIN {
        srand(7);
        for (f = 0; f < files; f++) {
            name = folder "/f" f ".csv";
            printf "Beach %d,,,,,\r\nyear,month,day,count,method,depth\r\n", f >name;
            for (i = 0; i < lines; i++)
                printf "%d,%d,%d,%d,A,S\r\n", 2016 + int(rand() * 9), 1 + int(rand() * 12),
                       1 + int(rand() * 28), int(exp(rand() * 8)) >name;
            close(name);
        }
    }'
fi
list=()
for ((f = 0; f < files; f++)); do list+=("$folder/f$f.csv"); done

# shellcheck source=bench/best_time.sh
source bench/best_time.sh
count() { cat "${list[@]}" | wc -l; }
grade_all() { "$grade" --freshwater --format csv "${list[@]}"; }

wc_time=$(best count)
grade_time=$(best grade_all)
awk -v f="$files" -v l="$lines" -v w="$wc_time" -v g="$grade_time" 'BEGIN {
    printf "%d files of %d lines\ncat | wc -l     %.3f s\nkelpwise-grade  %.3f s\nratio           %.2fx\n",
           f, l, w, g, g / w
}'
