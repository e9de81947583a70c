#!/usr/bin/env bash
# Records expected/ from GRADE (default: the default build's kelpwise-grade), for the cases of
# cases.txt; prints each case's exit status beside the one cases.txt expects. Run only to
# record outputs on purpose: the test holds every later build to them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
grade=$(realpath "${GRADE:-$root/build/default/kelpwise-grade}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/sites.csv" "$work/"
cp "$root/tests/data/sunnyside-beach-18W.csv" "$work/sunnyside.csv"
cp "$root/examples/freshwater-toronto-beaches-table.csv" "$work/beaches.csv"
cp "$root/examples/freshwater-sunnyside-assessment.fws" "$work/a.fws"
cp "$root/examples/marine-harbour-bay-assessment.all" "$work/b.all"
mkdir -p "$here/expected"
grep -v '^#' "$here/cases.txt" | while read -r name status arguments; do
    # shellcheck disable=SC2086 # the arguments are words
    (cd "$work" && "$grade" $arguments >"$here/expected/$name.out" 2>"$here/expected/$name.err") &&
        got=0 || got=$?
    echo "$name: status $got (cases.txt: $status)"
done
