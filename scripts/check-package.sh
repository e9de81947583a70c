#!/usr/bin/env bash
# Builds the Debian package from an existing build folder (default build/default) and checks
# it: the programs, desktop entry, metainfo, icons and man pages are in it and nothing else
# (no tests or benchmarks), its Depends brings Qt in, its version is the project's, and the
# desktop entry and metainfo it installs pass desktop-file-validate and appstreamcli validate.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/default}"
out="$build/package"
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
debs=("$out"/kelpwise_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check-package: no single kelpwise_*.deb in $out" >&2; exit 1; }
deb="${debs[0]}"

failed=0
fail() {
    echo "check-package: $*" >&2
    failed=1
}

# Regular files only, without the leading ./, sorted.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$out/files"
expected=(
    usr/bin/kelpwise
    usr/bin/kelpwise-grade
    usr/share/applications/org.kelpwise.kelpwise.desktop
    usr/share/metainfo/org.kelpwise.kelpwise.metainfo.xml
    usr/share/mime/packages/org.kelpwise.kelpwise.xml
    usr/share/doc/kelpwise/changelog.gz
    usr/share/doc/kelpwise/copyright
    usr/share/man/man1/kelpwise.1.gz
    usr/share/man/man1/kelpwise-grade.1.gz
)
icons=(apps/kelpwise mimetypes/application-x-kelpwise-freshwater-assessment
    mimetypes/application-x-kelpwise-marine-assessment)
for icon in "${icons[@]}"; do
    expected+=("usr/share/icons/hicolor/scalable/$icon.svg")
    for size in 16 24 32 48 64 128 256; do
        expected+=("usr/share/icons/hicolor/${size}x${size}/$icon.png")
    done
done
printf '%s\n' "${expected[@]}" | sort >"$out/expected"
if ! diff -u "$out/expected" "$out/files"; then
    fail "the package's files are not the expected ones (- expected, + in the package)"
fi

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
# The package names in Depends, one a line, without their versions.
depends_names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
    grep -Fqx "$library" <<<"$depends_names" || fail "Depends lacks $library: $depends"
done
[ "$(field Package)" = kelpwise ] || fail "Package is $(field Package)"
version=$(sed -n 's/^project(Kelpwise VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project's $version"
[ "$(field Section)" = science ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[[ "$(basename "$deb")" == "kelpwise_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "file name $(basename "$deb")"

# The installed files themselves, as the package unpacks them.
root="$out/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.kelpwise.kelpwise.desktop" ||
    fail "desktop-file-validate failed"
appstreamcli validate --no-net --pedantic \
    "$root/usr/share/metainfo/org.kelpwise.kelpwise.metainfo.xml" >"$out/appstream.log" ||
    { cat "$out/appstream.log"; fail "appstreamcli validate failed"; }
"$root/usr/bin/kelpwise-grade" --version | grep -qx "kelpwise-grade $version" ||
    fail "the packaged kelpwise-grade does not print its version $version"
for page in kelpwise kelpwise-grade; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page.1: $warnings"
done

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "package $(basename "$deb"): ${#expected[@]} files, Depends: $depends"
