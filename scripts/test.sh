#!/usr/bin/env bash
# Builds Kelpwise and runs every test twice: an optimised build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes every reader for 20 seconds.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
for preset in default asan; do
    echo "== ${preset} build =="
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel "$jobs"
    ctest --preset "$preset" --parallel "$jobs"
done
echo "== fuzzing the readers =="
scripts/fuzz.sh
echo "All tests passed in both builds."
