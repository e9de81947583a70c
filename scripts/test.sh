#!/usr/bin/env bash
# Builds Kelpwise and runs every test in three builds: optimised with g++, under
# AddressSanitizer and UndefinedBehaviorSanitizer (g++), and optimised with clang; then the
# core and grader tests under ThreadSanitizer (clang); then fuzzes every reader for 20 seconds.
# After the first build, scripts/check-package.sh checks its Debian package and builds three
# more as a packager would: the README's install lines in a fresh clone, a second clone
# compared byte for byte, and Debian's own flags, the last two with their tests.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

# Every source as the committed .clang-format has it, before anything is built.
echo "== format =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
for preset in default asan clang; do
    echo "== ${preset} build =="
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel "$jobs"
    ctest --preset "$preset" --parallel "$jobs"
    if [ "$preset" = default ]; then
        # The checks of .clang-tidy, over the sources of the two libraries and the programs.
        echo "== clang-tidy =="
        git ls-files -z 'core/*.cpp' 'gui/*.cpp' 'grade/*.cpp' 'app/*.cpp' |
            xargs -0 -n 4 -P "$jobs" clang-tidy -p build/default --quiet
        # The Debian package of this build (its files, its Depends, its validated metadata,
        # lintian, hardening-check), then the packager's builds.
        echo "== package =="
        scripts/check-package.sh build/default
    fi
done

# clang 14's ThreadSanitizer expects the kernel to place mappings with at most 28 random bits
# and stops with "unexpected memory mapping" beyond that (vm.mmap_rnd_bits, 32 on some
# kernels). Its processes then run without address randomisation (setarch -R, which their
# children inherit); where that is not allowed, root lowers the setting while they run.
tsan_run=()
restore_rnd_bits=false
rnd_bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)
if [ "$rnd_bits" -gt 28 ]; then
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        tsan_run=(setarch "$(uname -m)" -R)
    elif [ "$(id -u)" -eq 0 ]; then
        restore_rnd_bits=true
        trap 'echo "$rnd_bits" >/proc/sys/vm/mmap_rnd_bits' EXIT
        echo 28 >/proc/sys/vm/mmap_rnd_bits
        echo "vm.mmap_rnd_bits lowered from ${rnd_bits} to 28 for the ThreadSanitizer build"
    else
        echo "ThreadSanitizer needs setarch -R or, as root, vm.mmap_rnd_bits=28 (now ${rnd_bits})" >&2
        exit 1
    fi
fi
echo "== tsan build (core and grader tests; the dialog tests run in the builds above) =="
"${tsan_run[@]}" cmake --preset tsan
"${tsan_run[@]}" cmake --build --preset tsan --parallel "$jobs"
"${tsan_run[@]}" ctest --preset tsan --parallel "$jobs"
if "$restore_rnd_bits"; then
    echo "$rnd_bits" >/proc/sys/vm/mmap_rnd_bits
    trap - EXIT
fi

echo "== fuzzing the readers =="
scripts/fuzz.sh
echo "All tests passed in every build."
