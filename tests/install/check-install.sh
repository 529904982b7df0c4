#!/usr/bin/env bash
# Tovra as an installed library, end to end: install the build into a temporary prefix; check
# that no public header includes a Bullet header and that every header compiles on its own;
# build examples/embed against the prefix with find_package only and run it; build the Debian
# packages, unpack them into an empty root, check what they hold and depend on, and build the
# example again with pkg-config against the unpacked package.
# Usage: check-install.sh <build folder> <source folder>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_walk() {
    local output=$1
    echo "$output"
    local last
    last=$(echo "$output" | tail -n 1)
    # A steady walk of two seconds at the motion unit's speed limit: a few metres forward, the
    # feet on the floor.
    echo "$last" | grep -Eq '^walked ([3-9]|1[0-2])\.[0-9]+ m forward in 3 s; feet -?0\.0[0-9] m above the floor$' ||
        fail "unexpected result line: $last"
}

echo "== install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

echo "== no public header includes Bullet"
if grep -rEn '#[[:space:]]*include[[:space:]]*[<"](bt[A-Z]|Bullet|LinearMath/)' "$prefix/include"; then
    fail "an installed header includes a Bullet header"
fi

echo "== every installed header compiles on its own"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
cflags=$(pkg-config --cflags tovra)
export cflags
(cd "$prefix/include" && find tovra -name '*.h' -print0 |
    xargs -0 -P "$(nproc)" -I{} sh -c \
        'printf "#include \"%s\"\n" "{}" | c++ $cflags -Wall -Wextra -Werror -fsyntax-only -x c++ - 2>&1 || echo "header does not stand alone: {}"' \
    > "$work/headers.log")
if grep -q 'does not stand alone' "$work/headers.log"; then
    cat "$work/headers.log" >&2
    fail "installed headers that do not compile on their own"
fi

echo "== examples/embed with find_package"
cmake -S "$source/examples/embed" -B "$work/embed-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    > "$work/embed-configure.log" || { cat "$work/embed-configure.log"; fail "configure"; }
cmake --build "$work/embed-cmake" > "$work/embed-build.log" || { cat "$work/embed-build.log"; fail "build"; }
cmake_output=$("$work/embed-cmake/tovra-embed")
expect_walk "$cmake_output"

echo "== Debian packages"
cpack --config "$build/CPackConfig.cmake" -B "$work/packages" > "$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack"; }
root=$work/root
mkdir -p "$root"
for package in "$work"/packages/*.deb; do
    echo "$(basename "$package"): Depends: $(dpkg-deb -f "$package" Depends)"
    dpkg -x "$package" "$root"
done
for file in usr/bin/tovra-sim usr/include/tovra/PlayerRigBuilder.h usr/include/tovra/Version.h \
    usr/include/tovra/platform/engine/Scene.h usr/lib/libtovra_engine.a usr/lib/libtovra_player.a \
    usr/lib/cmake/Tovra/TovraConfig.cmake usr/lib/cmake/Tovra/TovraConfigVersion.cmake \
    usr/lib/pkgconfig/tovra.pc; do
    [ -e "$root/$file" ] || fail "the packages lack $file"
done
for dependency in libbullet-dev libtinygltf-dev libglm-dev libfmt-dev nlohmann-json3-dev; do
    dpkg-deb -f "$work"/packages/libtovra-dev_*.deb Depends | grep -q "$dependency" ||
        fail "libtovra-dev does not depend on $dependency"
done
dpkg-deb -f "$work"/packages/tovra-sim_*.deb Depends | grep -q 'libcairo2' ||
    fail "tovra-sim does not depend on libcairo2"
"$root/usr/bin/tovra-sim" --version | grep -q "$(dpkg-deb -f "$work"/packages/tovra-sim_*.deb Version)" ||
    fail "tovra-sim --version does not give the package's version"

echo "== examples/embed with pkg-config, against the unpacked package"
export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig
# shellcheck disable=SC2046
c++ -O2 -Wall -Wextra -o "$work/embed-pkgconfig" "$source/examples/embed/main.cpp" \
    "$source/examples/embed/ScriptedDeviceBackend.cpp" $(pkg-config --cflags --libs tovra)
pkgconfig_output=$("$work/embed-pkgconfig")
expect_walk "$pkgconfig_output"
[ "$cmake_output" = "$pkgconfig_output" ] || fail "the two builds of the example disagree"
echo "OK"
