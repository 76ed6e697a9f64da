#!/bin/sh
# Builds the Debian package build/package/kalendici_VERSION_ARCH.deb: the programs linked
# against the system's shared libraries, with Debian's hardening flags, stripped, and its
# dependencies found by dpkg-shlibdeps.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build/package"
. "$source_dir/scripts/require-packages.sh"
require_packages cmake g++ make pkg-config libpng-dev zlib1g-dev libsdl2-dev libsystemd-dev dpkg-dev file

CFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CFLAGS)
CXXFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
CPPFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
# CMake reads CPPFLAGS from no variable of its own: they go with the compiler flags.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS

rm -rf "$build_dir"
# The package always holds the desktop window, kalendic-gui.
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DKALENDICI_REQUIRE_WINDOW=ON
cmake --build "$build_dir" -j"$(nproc)"
(cd "$build_dir" && cpack -G DEB)
