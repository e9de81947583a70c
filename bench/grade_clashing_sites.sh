#!/usr/bin/env bash
# Times kelpwise-grade --report-dir on one table of 4,000 sites whose names share their first
# 64 safe bytes, so that every report after the first is NAME.SITE-2, -3, ... (best of three).
# GRADE names another build's grader to compare with (the same table, side by side in one run);
# SITES overrides the count. Needs the default build; installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

grade=build/default/kelpwise-grade
[ -x "$grade" ] || { echo "grade_clashing_sites.sh needs the default build" >&2; exit 2; }
sites=${SITES:-4000}
folder="${TMPDIR:-/tmp}/kelpwise-grade-clashing-$sites"
table="$folder/table.csv"
if [ ! -s "$table" ]; then
    mkdir -p "$folder"
    # 20 samples a site, enough to grade; the names differ only after their 64th byte.
    awk -v sites="$sites" 'BEGIN {
        same = sprintf("%064d", 0);
        print "Beach,Sample Date,E. coli (cfu/100ml)";
        for (s = 0; s < sites; s++)
            for (d = 1; d <= 20; d++)
                printf "%s %d,2010-02-%02d,%d\n", same, s, d, d * (1 + s % 50);
    }' >"$table"
fi

best() {  # the least wall time of three runs of the grader "$1", in seconds
    local least=
    for _ in 1 2 3; do
        rm -rf "$folder/reports"
        local start end
        start=$(date +%s.%N)
        "$1" --freshwater --format csv --report-dir "$folder/reports" "$table" >/dev/null
        end=$(date +%s.%N)
        least=$(awk -v a="$least" -v b="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
            'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    echo "$least"
}

this=$(best "$grade")
printf '%d clashing sites, --report-dir\nthis build   %.3f s\n' "$sites" "$this"
if [ -n "${GRADE:-}" ]; then
    other=$(best "$GRADE")
    awk -v o="$other" -v t="$this" 'BEGIN { printf "GRADE        %.3f s\nratio        %.2fx\n", o, o / t }'
fi
