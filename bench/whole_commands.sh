#!/usr/bin/env bash
# Times whole kelpwise-grade commands as users run them, side by side in one run: a generated
# sample table of 2,000,000 rows and 20,000 sites, a data file of 1,000,000 lines and 1,000
# data files of 2,000 lines, each graded with `--freshwater --format csv` on all processors
# and held to one (`taskset -c 0`), beside `wc -l` (or `cat | wc -l`) of the same bytes. Prints
# the best wall time of RUNS (default 5) runs, the peak resident memory of that run and the
# ratios the goals are stated in. Needs the default build and /usr/bin/time; installs nothing.
# GRADE=BUILD/kelpwise-grade times another build; OTHER=BUILD/kelpwise-grade times a second one
# beside it, each of its rows right after the same row of the first.
set -euo pipefail
cd "$(dirname "$0")/.."

grade=${GRADE:-build/default/kelpwise-grade}
[ -x "$grade" ] || { echo "whole_commands.sh needs the default build" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "whole_commands.sh needs /usr/bin/time" >&2; exit 2; }
runs=${RUNS:-5}
folder="${TMPDIR:-/tmp}/kelpwise-whole-commands"
mkdir -p "$folder"
table="$folder/table-2M.csv"
data="$folder/data-1M.csv"
many="$folder/many"

# Fixed seeds, so every run reads the same files.
if [ ! -s "$table" ]; then
    # 100 rows a site, the sites interleaved; one name in ten quoted for the comma it holds.
    awk 'BEGIN {
        srand(11);
        printf "\357\273\277Site,Sample Date,E. coli (MPN/100 mL),Method,Depth\r\n";
        for (day = 0; day < 100; day++) {
            year = 2020 + int(day / 20); month = 1 + int((day % 20) / 2); dom = 1 + (day % 2) * 14;
            for (s = 0; s < 20000; s++) {
                site = (s * 7919 + day * 104729) % 20000;
                kind = int(rand() * 100); value = int(exp(4 + 1.5 * (rand() * 2 - 1) * 1.5));
                if (kind < 10) count = "<10";
                else if (kind < 12) count = ">2419.6";
                else if (kind < 30) count = value "." (kind % 10);
                else count = value;
                name = site % 10 == 0 ? sprintf("\"Beach %05d, North\"", site) : sprintf("Beach %05d", site);
                printf "%s,%04d-%02d-%02dT10:%02d,%s,A,S\r\n", name, year, month, dom, site % 60, count;
            }
        }
    }' >"$table"
fi
if [ ! -s "$data" ]; then
    awk 'BEGIN {
        srand(7);
        printf "Long Beach,,,,,\r\nyear,month,day,count,method,depth\r\n";
        for (i = 0; i < 1000000; i++)
            printf "%d,%d,%d,%d,A,S\r\n", 2016 + int(rand() * 9), 1 + int(rand() * 12),
                   1 + int(rand() * 28), int(exp(rand() * 8));
    }' >"$data"
fi
if [ ! -s "$many/f999.csv" ]; then
    mkdir -p "$many"
    awk -v folder="$many" 'BEGIN {
        srand(7);
        for (f = 0; f < 1000; f++) {
            name = folder "/f" f ".csv";
            printf "Beach %d,,,,,\r\nyear,month,day,count,method,depth\r\n", f >name;
            for (i = 0; i < 2000; i++)
                printf "%d,%d,%d,%d,A,S\r\n", 2016 + int(rand() * 9), 1 + int(rand() * 12),
                       1 + int(rand() * 28), int(exp(rand() * 8)) >name;
            close(name);
        }
    }'
fi
files=()
for ((f = 0; f < 1000; f++)); do files+=("$many/f$f.csv"); done

# "SECONDS KIB" of the run of "$@" with the least wall time.
best() {
    local least="" memory="" out
    out=$(mktemp)
    for ((run = 0; run < runs; run++)); do
        # The wall time from the shell's clock, with no process started to read it (time's
        # own has a resolution of 10 ms); the memory from time.
        local start end
        start=$EPOCHREALTIME
        /usr/bin/time -o "$out" -f '%M' "$@" >/dev/null 2>&1 || true
        end=$EPOCHREALTIME
        read -r kib <"$out"
        wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')
        if [ -z "$least" ] || awk -v a="$wall" -v b="$least" 'BEGIN { exit !(a < b) }'; then
            least=$wall
            memory=$kib
        fi
    done
    rm -f "$out"
    echo "$least $memory"
}
row() {  # label, bytes, then the command
    local label=$1 bytes=$2
    shift 2
    local all one
    all=$(best "$@")
    one=$(best taskset -c 0 "$@")
    awk -v label="$label" -v bytes="$bytes" -v all="$all" -v one="$one" 'BEGIN {
        split(all, a, " "); split(one, o, " ");
        printf "%-34s all %7.4f s %7.1f MiB (%.2fx file)   one core %7.4f s %7.1f MiB %8.0f MB/s\n",
               label, a[1], a[2] / 1024, a[2] * 1024 / bytes, o[1], o[2] / 1024,
               (o[1] > 0 ? bytes / o[1] / 1e6 : 0)
    }'
    echo "$all $one" >"$folder/last-$label.times"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors, best of $runs"
table_bytes=$(stat -c %s "$table")
data_bytes=$(stat -c %s "$data")
many_bytes=$(cat "${files[@]}" | wc -c)
row wc-table "$table_bytes" wc -l "$table"
other=${OTHER:-}
grade_row() {  # label, bytes, then the arguments: GRADE's row, and OTHER's beside it
    local label=$1 bytes=$2
    shift 2
    row "$label" "$bytes" "$grade" "$@"
    if [ -n "$other" ]; then
        row "$label-other" "$bytes" "$other" "$@"
    fi
}
grade_row grade-table "$table_bytes" --freshwater --format csv "$table"
row wc-data "$data_bytes" wc -l "$data"
grade_row grade-data "$data_bytes" --freshwater --format csv "$data"
# The 1,000 file names do not fit a taskset line through a function: a shell runs the pipe.
row cat-wc-many "$many_bytes" bash -c 'cat "$@" | wc -l' bash "${files[@]}"
grade_row grade-many "$many_bytes" --freshwater --format csv "${files[@]}"

ratio() {  # what, against, which column (1 all cores, 3 one core)
    awk -v a="$(cat "$folder/last-$1.times")" -v b="$(cat "$folder/last-$2.times")" -v c="$3" \
        'BEGIN { split(a, x, " "); split(b, y, " ");
                 printf "%.2fx", (y[c] > 0 ? x[c] / y[c] : 0) }'
}
echo "table: $(ratio grade-table wc-table 1) wc -l on all cores (goals: 0.100 s all, 0.150 s one)"
echo "data file: $(ratio grade-data wc-data 1) wc -l on all cores (goal: at most 3x; one core at least 500 MB/s)"
echo "many files: $(ratio grade-many cat-wc-many 1) cat | wc -l on all cores (goal: at most 0.5x)"
