#!/bin/sh
# Builds the libraries the Windows programs and their tests link, for 64-bit Windows with the
# mingw-w64 toolchain file: zlib, libpng and SDL2 from Debian's own source packages (fetched
# through an apt configuration of this folder's: the signed release files vouch for the source
# index, the index for each .dsc, the .dsc for its tarballs, and dpkg-source applies Debian's
# patches), and GoogleTest from the sources in /usr/src/googletest.
#   sh scripts/windows-deps.sh DEPS_DIR
# installs them into DEPS_DIR/prefix, once: a later run with the same script and toolchain file
# does nothing. zlib and libpng are static libraries; SDL2 is SDL2.dll with its import library.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
deps_dir=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$deps_dir/prefix"
toolchain="$source_dir/cmake/mingw-w64-x86_64.cmake"
jobs=8

stamp_text=$(cat "$0" "$toolchain" /usr/src/googletest/CMakeLists.txt | sha256sum)
if [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/.complete")" = "$stamp_text" ]; then
    exit 0
fi
rm -rf "$prefix" "$deps_dir/src" "$deps_dir/work"
mkdir -p "$prefix" "$deps_dir/src" "$deps_dir/work"
started=$(date +%s)
step_started=$started
step_done() {
    now=$(date +%s)
    echo "windows-deps: $1 in $((now - step_started)) s" >&2
    step_started=$now
}

# An apt of this folder's own, for source packages only: the system's lists are left alone.
# Bookworm and its point-release updates (the security archive's pool is not reachable from
# every build machine).
apt_dir="$deps_dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<SOURCES
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
SOURCES
own_apt() {
    "$@" -q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)"
}
own_apt apt-get update >/dev/null
cd "$deps_dir/src"
own_apt apt-get source zlib libpng1.6 libsdl2 >/dev/null
step_done "sources fetched and unpacked"

# The one directory each source package unpacked into.
unpacked() { find "$deps_dir/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*"; }

cmake_build() {
    name=$1
    source=$2
    shift 2
    cmake -S "$source" -B "$deps_dir/work/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DKALENDICI_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" >"$deps_dir/work/$name.log"
    cmake --build "$deps_dir/work/$name" -j"$jobs" >>"$deps_dir/work/$name.log"
    cmake --install "$deps_dir/work/$name" >>"$deps_dir/work/$name.log"
}

# zlib's own configure, which knows mingw by the host's name; only the static library.
zlib_source=$(unpacked zlib)
(cd "$zlib_source" && CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
    RANLIB=x86_64-w64-mingw32-ranlib CFLAGS="-O2 -D_WIN32_WINNT=0x0A00" ./configure --static --prefix="$prefix" &&
    make -j"$jobs" libz.a && make install) >"$deps_dir/work/zlib.log"
step_done "zlib built"

cmake_build libpng "$(unpacked libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF
step_done "libpng built"

cmake_build sdl2 "$(unpacked libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
step_done "SDL2 built"

cmake_build googletest /usr/src/googletest
step_done "GoogleTest built"

echo "$stamp_text" >"$prefix/.complete"
echo "windows-deps: all in $(($(date +%s) - started)) s" >&2
