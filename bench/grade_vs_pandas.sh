#!/usr/bin/env bash
# Times kelpwise-grade --format csv against Debian's Python 3 with pandas and numpy doing the
# same work on a generated 1,000,000-line freshwater file. Installs nothing; it needs:
#   the default build (scripts/test.sh), python3-pandas, python3-numpy, and hyperfine
#   (Debian: apt-get install python3-pandas python3-numpy hyperfine).
set -euo pipefail
cd "$(dirname "$0")/.."

grade=build/default/kelpwise-grade
missing=()
[ -x "$grade" ] || missing+=("the default build (scripts/test.sh)")
/usr/bin/python3 -c 'import numpy, pandas' 2>/dev/null || missing+=(python3-pandas python3-numpy)
command -v hyperfine >/dev/null || missing+=(hyperfine)
if [ "${#missing[@]}" -gt 0 ]; then
    echo "grade_vs_pandas.sh needs: ${missing[*]}" >&2
    exit 2
fi

file="${TMPDIR:-/tmp}/kelpwise-grade-1M.csv"
if [ ! -s "$file" ]; then
    # Nine seasons of made-up counts, a fixed seed so every run grades the same file.
    awk 'BEGIN {
        srand(11); printf "Generated Beach,,,,,\r\nyear,month,day,count,method,depth\r\n";
        for (i = 0; i < 1000000; i++)
            printf "%d,%d,%d,%d,A,S\r\n", 2016 + int(rand() * 9), 1 + int(rand() * 12),
                   1 + int(rand() * 28), int(exp(rand() * 8));
    }' >"$file"
fi

"$grade" --freshwater --format csv "$file"
/usr/bin/python3 bench/grade_pandas.py "$file"
hyperfine --warmup 2 --runs 10 --export-markdown "${TMPDIR:-/tmp}/kelpwise-grade-vs-pandas.md" \
    "$grade --freshwater --format csv $file" \
    "/usr/bin/python3 bench/grade_pandas.py $file"
