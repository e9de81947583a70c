#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kelpwise needs, and only those
# that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake
    ninja-build
    g++
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    clang
    libclang-rt-14-dev
    clang-format
    clang-tidy
    qt6-base-dev
    qt6-svg-dev
    qt6-qpa-plugins
    fonts-dejavu-core
    poppler-utils
    # Building the Debian package (dpkg-shlibdeps) and checking its desktop entry and metainfo.
    dpkg-dev
    fakeroot
    desktop-file-utils
    appstream
)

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
