#!/usr/bin/env bash
# Installs what is missing, builds Kelpwise and opens its welcome dialog.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kelpwise --parallel "$(nproc 2>/dev/null || echo 2)"
exec build/default/kelpwise "$@"
