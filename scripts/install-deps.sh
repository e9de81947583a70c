#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kelpwise needs, and only those
# that are missing. With --build-only, only what building the two programs and their
# Debian package needs (no test, benchmark or checking tools). Uses sudo when not root.
set -euo pipefail

# Building the programs and the package (dpkg-shlibdeps works out its Depends, file finds
# the programs in it, git dates it).
build_packages=(
    cmake
    ninja-build
    g++
    qt6-base-dev
    qt6-svg-dev
    dpkg-dev
    file
    git
)
# Testing: the test suites and benchmarks, the other compilers and sanitizers, the style
# checks, what the dialog and report tests run on, and the checks of the package.
test_packages=(
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    clang
    libclang-rt-14-dev
    clang-format
    clang-tidy
    qt6-qpa-plugins
    fonts-dejavu-core
    poppler-utils
    fakeroot
    desktop-file-utils
    appstream
    lintian
    devscripts
    shared-mime-info
    libglib2.0-bin
    debootstrap
)

case "${1:-}" in
    --build-only) packages=("${build_packages[@]}") ;;
    "") packages=("${build_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: install-deps.sh [--build-only]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
