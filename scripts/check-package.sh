#!/usr/bin/env bash
# Builds the Debian package from an existing build folder (default build/default) and checks
# it: the programs, desktop entry, metainfo, file types, icons, man pages, copyright and
# changelog are in it and nothing else (no tests or benchmarks), its Depends brings Qt in, its
# version is the project's, lintian --pedantic finds no error or warning, hardening-check
# passes both programs, the desktop entry and metainfo pass desktop-file-validate and
# appstreamcli validate, and the file types name the saved assessments.
#
# Then, as a packager would build it, each in a temporary folder:
#   1. the README's install lines, run as they are in a fresh clone of the repository (with
#      the working tree's changes), the last one (apt-get install) as a simulation, and the
#      package they make checked as above;
#   2. a second clone in another folder, Release with the tests, which run; its package must
#      be the first's byte for byte;
#   3. a build with Debian's own flags (dpkg-buildflags) and the tests, which run;
#   4. as root, the first package installed with apt-get in a minimal Debian root made
#      afresh with debootstrap.
# With --package-only, only the package of the build folder is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

package_only=false
if [ "${1:-}" = --package-only ]; then
    package_only=true
    shift
fi
build="${1:-build/default}"
jobs=$(nproc 2>/dev/null || echo 2)
version=$(sed -n 's/^project(Kelpwise VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

failed=0
fail() {
    echo "check-package: $*" >&2
    failed=1
}

# Makes the package of build folder $1 in folder $2 and prints its path.
make_package() {
    local build_dir=$1 out=$2
    rm -rf "$out"
    mkdir -p "$out"
    cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
        { cat "$out/cpack.log" >&2; return 1; }
    single_package "$out"
}

# The one kelpwise_*.deb in folder $1.
single_package() {
    local debs=("$1"/kelpwise_*.deb)
    [ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] ||
        { echo "check-package: no single kelpwise_*.deb in $1" >&2; return 1; }
    echo "${debs[0]}"
}

# Every check of one package, $1; its working files go beside it, in check/.
check_package() {
    local deb=$1
    local out
    out="$(dirname "$deb")/check"
    rm -rf "$out"
    mkdir -p "$out"

    # Regular files only, without the leading ./, sorted.
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$out/files"
    local expected=(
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
    local icon size
    for icon in apps/kelpwise mimetypes/application-x-kelpwise-freshwater-assessment \
        mimetypes/application-x-kelpwise-marine-assessment; do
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
    local depends depends_names library
    depends=$(field Depends)
    # The package names in Depends, one a line, without their versions.
    depends_names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
    for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
        grep -Fqx "$library" <<<"$depends_names" || fail "Depends lacks $library: $depends"
    done
    [ "$(field Package)" = kelpwise ] || fail "Package is $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project's $version"
    [ "$(field Section)" = science ] || fail "Section is $(field Section)"
    [ -n "$(field Maintainer)" ] || fail "no Maintainer"
    [[ "$(basename "$deb")" == "kelpwise_${version}_$(dpkg --print-architecture).deb" ]] ||
        fail "file name $(basename "$deb")"

    # lintian's errors and warnings fail the check; its info tags are in the README.
    lintian --pedantic --display-info "$deb" >"$out/lintian.log" 2>&1 || true
    if grep -E '^(E|W): ' "$out/lintian.log"; then
        fail "lintian finds errors or warnings in $(basename "$deb")"
    fi

    # The installed files themselves, as the package unpacks them.
    local root="$out/root"
    dpkg-deb -x "$deb" "$root"
    # PIE, stack protector, fortify, RELRO and immediate binding. Control-flow protection is
    # not asked for: Debian 12's C library start files are built without it, so no program
    # linked with them is marked as protected, whatever its own flags.
    # The fortify test looks for fortified calls. The grader makes no C library call on a
    # buffer whose size the compiler knows (its texts are strings, its numbers std::to_chars),
    # so it has none to find; it is built with the same flags as the program, whose fortified
    # calls the test does find.
    { hardening-check --nocfprotection "$root/usr/bin/kelpwise" &&
        hardening-check --nocfprotection --nofortify "$root/usr/bin/kelpwise-grade"; } \
        >"$out/hardening.log" 2>&1 || { cat "$out/hardening.log"; fail "hardening-check failed"; }
    [ "$(zcat "$root/usr/share/doc/kelpwise/changelog.gz" | dpkg-parsechangelog -l - -SVersion)" = "$version" ] ||
        fail "the changelog's newest entry is not for version $version"

    desktop-file-validate "$root/usr/share/applications/org.kelpwise.kelpwise.desktop" ||
        fail "desktop-file-validate failed"
    appstreamcli validate --no-net --pedantic \
        "$root/usr/share/metainfo/org.kelpwise.kelpwise.metainfo.xml" >"$out/appstream.log" ||
        { cat "$out/appstream.log"; fail "appstreamcli validate failed"; }
    "$root/usr/bin/kelpwise-grade" --version | grep -qx "kelpwise-grade $version" ||
        fail "the packaged kelpwise-grade does not print its version $version"
    local page warnings
    for page in kelpwise kelpwise-grade; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man page $page.1: $warnings"
    done
    check_file_types "$root" "$out/mime"
}

# The file types as a desktop sees them once the package is in: the saved assessments by their
# names, and without a name to go by, by their content (a site name of 3,000 bytes included);
# a data file is not taken for one.
check_file_types() {
    local root=$1 dir=$2
    local freshwater=application/x-kelpwise-freshwater-assessment
    local marine=application/x-kelpwise-marine-assessment
    local type
    for type in "$freshwater" "$marine"; do
        grep -q "^MimeType=.*$type;" "$root/usr/share/applications/org.kelpwise.kelpwise.desktop" ||
            fail "the desktop entry does not list $type"
    done
    mkdir -p "$dir/share/mime/packages" "$dir/files"
    cp "$root"/usr/share/mime/packages/*.xml "$dir/share/mime/packages/"
    update-mime-database "$dir/share/mime" >"$dir/update.log" 2>&1 ||
        { cat "$dir/update.log"; fail "update-mime-database failed"; return; }
    local fws=examples/freshwater-sunnyside-assessment.fws all=examples/marine-harbour-bay-assessment.all
    cp "$fws" "$dir/files/site.fws"
    cp "$all" "$dir/files/site.all"
    cp "$fws" "$dir/files/freshwater"
    cp "$all" "$dir/files/marine"
    { head -c 3000 /dev/zero | tr '\0' S; printf '\r\n'; tail -n +2 "$fws"; } >"$dir/files/long-site"
    cp examples/marine-harbour-bay.csv "$dir/files/data"
    local cases=("site.fws $freshwater" "site.all $marine" "freshwater $freshwater"
        "marine $marine" "long-site $freshwater" "data text/plain")
    local entry name expected found
    for entry in "${cases[@]}"; do
        read -r name expected <<<"$entry"
        found=$(XDG_DATA_HOME="$dir/none" XDG_DATA_DIRS="$dir/share:/usr/share" \
            gio info -a standard::content-type "$dir/files/$name" | awk '/content-type:/ { print $2 }')
        [ "$found" = "$expected" ] || fail "$name is of type '$found', not $expected"
    done
}

deb=$(make_package "$build" "$build/package")
check_package "$deb"
if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "package $(basename "$deb"): lintian and hardening-check clean, Depends: $(dpkg-deb -f "$deb" Depends)"
if "$package_only"; then
    exit 0
fi

# Short names: a test of the second build finds an example's full path on one line of a PDF
# report, where a long one would wrap.
work=$(mktemp -d "${TMPDIR:-/tmp}/kw.XXXXXX")

# A clone of the repository at $1 with the working tree's changes, as a packager would have it
# (with its history, which dates the package).
clean_copy() {
    local copy=$1
    git clone --quiet --shared "$source_dir" "$copy"
    # Changed and new files (a deleted one counts as changed too, and is removed below).
    local file
    git ls-files -z --modified --others --exclude-standard |
        while IFS= read -r -d '' file; do
            if [ -e "$file" ]; then printf '%s\0' "$file"; fi
        done |
        tar --null --files-from=- --create --file=- | tar --extract --file=- --directory="$copy"
    git ls-files -z --deleted | (cd "$copy" && xargs -0 -r rm -f --)
}

run_tests() {
    local build_dir=$1 log=$2
    (cd "$build_dir" && ctest --parallel "$jobs" --timeout 300 --no-tests=error --output-on-failure) \
        >"$log" 2>&1 || { tail -n 60 "$log"; return 1; }
    # The summary line, wherever ctest's label times put it.
    grep 'tests passed' "$log" | tail -n 1
}

# 1. The README's install lines, exactly, in a fresh clone.
echo "== the README's install lines, in a fresh clone =="
first="$work/readme/kelpwise"
clean_copy "$first"
lines=$(sed -n '/^<!-- install-begin -->$/,/^<!-- install-end -->$/p' README.md | grep -v -e '^<!--' -e '^```' -e '^$')
[ -n "$lines" ] || { echo "check-package: no install lines between the README's markers" >&2; exit 1; }
while IFS= read -r line; do
    # The install itself is simulated: it resolves the package's dependencies and changes
    # nothing on this machine.
    run="$line"
    if [[ "$line" == "apt-get install "* ]]; then
        run="apt-get install --simulate ${line#apt-get install }"
    fi
    echo "+ $run"
    (cd "$first" && bash -euo pipefail -c "$run") >>"$work/readme.log" 2>&1 ||
        { tail -n 60 "$work/readme.log"; echo "check-package: the README's line failed: $line" >&2; exit 1; }
done <<<"$lines"
grep -q '^Inst kelpwise ' "$work/readme.log" || fail "apt-get would not install kelpwise"
if grep -Eq '^(GTest|benchmark)_DIR:' "$first/build/CMakeCache.txt"; then
    fail "the README's build looked for GoogleTest or Google Benchmark"
fi
first_deb=$(single_package "$first/build/package")
check_package "$first_deb"

# 2. The same commit in another folder, Release with the tests: the same package.
echo "== a second clone in another folder, Release with the tests =="
second="$work/b"
clean_copy "$second"
cmake -S "$second" -B "$second/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=ON -DKELPWISE_WARNINGS_AS_ERRORS=ON >"$work/second.log" 2>&1 &&
    cmake --build "$second/release" --parallel "$jobs" >>"$work/second.log" 2>&1 ||
    { tail -n 60 "$work/second.log"; echo "check-package: the Release build failed" >&2; exit 1; }
run_tests "$second/release" "$work/second-tests.log" || fail "the Release build's tests failed"
second_deb=$(make_package "$second/release" "$second/release/package")
if cmp "$first_deb" "$second_deb"; then
    echo "the two packages are the same, byte for byte"
else
    fail "two builds of one commit in two folders give different packages"
    mkdir -p "$work/differ/first" "$work/differ/second"
    dpkg-deb -R "$first_deb" "$work/differ/first"
    dpkg-deb -R "$second_deb" "$work/differ/second"
    diff -r "$work/differ/first" "$work/differ/second" || true
fi

# 3. Debian's own flags, as debhelper passes them (the preprocessor's with the compiler's, no
#    build type), with the tests.
echo "== Debian's flags (dpkg-buildflags), with the tests =="
flags_build="$work/buildflags"
(
    cd "$source_dir"
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S . -B "$flags_build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=ON \
        -DKELPWISE_WARNINGS_AS_ERRORS=ON &&
        cmake --build "$flags_build" --parallel "$jobs"
) >"$work/buildflags.log" 2>&1 ||
    { tail -n 60 "$work/buildflags.log"; echo "check-package: the dpkg-buildflags build failed" >&2; exit 1; }
run_tests "$flags_build" "$work/buildflags-tests.log" || fail "the dpkg-buildflags build's tests failed"

# 4. The install for real, as the README's last line has it, in a minimal root of this
#    machine's Debian release made afresh with debootstrap (which needs root; elsewhere the
#    simulated install above stands for it).
if [ "$(id -u)" -eq 0 ]; then
    echo "== the package installed in a minimal Debian root =="
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    minimal="$work/minimal-root"
    debootstrap --variant=minbase "$codename" "$minimal" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 30 "$work/debootstrap.log"; echo "check-package: debootstrap failed" >&2; exit 1; }
    mkdir -p "$minimal/root/package"
    cp "$first_deb" "$minimal/root/package/"
    if chroot "$minimal" /bin/sh -c 'cd /root && apt-get update &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y ./package/kelpwise_*.deb &&
            kelpwise-grade --version && kelpwise --version' >"$work/minimal-install.log" 2>&1; then
        echo "installed with apt-get in a minimal $codename root: $(grep -c '^Setting up' "$work/minimal-install.log") packages"
    else
        tail -n 30 "$work/minimal-install.log"
        fail "the package does not install in a minimal $codename root"
    fi
else
    echo "(not root: the install in a minimal Debian root is left out; apt-get simulated it)"
fi

if [ "$failed" -ne 0 ]; then
    echo "check-package: the builds are kept in $work" >&2
    exit 1
fi
rm -rf "$work"
echo "check-package: the README's lines, a reproducible second build, Debian's flags and the install all pass"
