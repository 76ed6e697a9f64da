#!/bin/sh
# Builds Kalendici with every test and runs them all: the test suite (warnings are errors), the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package built,
# installed, run and purged, and the fuzz targets for a bounded time each.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/require-packages.sh"
require_packages cmake g++ make pkg-config libpng-dev zlib1g-dev libgtest-dev libgmock-dev \
    libbenchmark-dev libvterm-dev python3 python3-dbfread python3-dbf gdal-bin python3-gdal shapelib \
    khal calcurse python3-icalendar python3-vobject \
    console-setup-linux tmux clang libclang-rt-14-dev clang-format \
    python3-fonttools fonts-dejavu-core fonts-hack fonts-jetbrains-mono fonts-noto-mono libsdl2-dev \
    libgl1-mesa-dri xvfb x11-xkb-utils xdotool imagemagick openbox desktop-file-utils x11-utils appstream \
    libsystemd-dev dbus dunst
jobs=$(nproc)

run_suite() {
    build_dir="$source_dir/build/$1"
    shift
    # The desktop window is built and tested here, never left out for want of SDL2.
    cmake -S "$source_dir" -B "$build_dir" -DKALENDICI_TESTS=ON -DKALENDICI_WERROR=ON -DKALENDICI_REQUIRE_WINDOW=ON "$@"
    cmake --build "$build_dir" -j"$jobs"
    ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"
}

echo "== Formatting"
# Every C++ file is laid out as .clang-format says; clang-format -i FILE mends one.
(cd "$source_dir" && find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror)
echo "== Test suite"
# The program is linked as scripts/run.sh links it, so that the tests run what users run.
run_suite test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALENDICI_BENCHMARKS=ON -DKALENDICI_STATIC_PROGRAM=ON
echo "== Test suite with sanitizers"
run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DKALENDICI_SANITIZE=ON
echo "== Debian package"
sh "$source_dir/scripts/test-package.sh"
if [ -x "$source_dir/fuzz/run.sh" ]; then
    echo "== Fuzz targets"
    "$source_dir/fuzz/run.sh" 30
fi
