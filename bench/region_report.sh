#!/usr/bin/env bash
# Times `kelpwise --pdf FOLDER OUT.pdf` on a region of 500 saved assessments (SITES overrides
# the count): copies of the two examples, half freshwater and half marine, each under a site
# name of its own, in ten subfolders. Prints the best of three runs (RUNS overrides), the
# pages and the PDF's size. Needs the default build; installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

kelpwise=build/default/kelpwise
[ -x "$kelpwise" ] || { echo "region_report.sh needs the default build" >&2; exit 2; }
sites=${SITES:-500}
folder="${TMPDIR:-/tmp}/kelpwise-region-$sites"
if [ ! -s "$folder/done" ]; then
    rm -rf "$folder"
    for ((s = 0; s < sites; s++)); do
        sub="$folder/district-$((s % 10))"
        mkdir -p "$sub"
        if ((s % 2 == 0)); then
            sed "s/Sunnyside Beach 18W/Beach $s/g" examples/freshwater-sunnyside-assessment.fws \
                >"$sub/beach-$s.fws"
        else
            sed "s/Harbour Bay (made-up example)/Bay $s/g" examples/marine-harbour-bay-assessment.all \
                >"$sub/bay-$s.all"
        fi
    done
    touch "$folder/done"
fi
out="${TMPDIR:-/tmp}/kelpwise-region-$sites.pdf"

# shellcheck source=bench/best_time.sh
source bench/best_time.sh
report() { env -u DISPLAY -u WAYLAND_DISPLAY "$kelpwise" --pdf "$folder" "$out"; }
RUNS=${RUNS:-3}
seconds=$(RUNS=$RUNS best report)
pages=$(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ { print $2 }')
awk -v n="$sites" -v t="$seconds" -v p="${pages:-?}" -v b="$(stat -c %s "$out")" 'BEGIN {
    printf "%d sites\nkelpwise --pdf  %.2f s\npages           %s\nPDF size        %.1f MB\n",
           n, t, p, b / 1048576
}'
