#!/bin/sh
# Cross-builds the Windows build with its tests (scripts/build-windows.sh, in build/windows/test)
# and runs them through CTest under Wine, in a Wine prefix of that build folder's own, made
# once (wineboot); no display is needed. Then the Windows programs against the Linux ones on
# the same tables (tests/windows/same_as_linux_test.py): the Linux programs of the build folder
# KALENDICI_LINUX_BUILD (as scripts/test.sh passes its own), else of build/windows/linux, built
# here; and the window program's window against its PNG on an Xvfb of the test's own
# (tests/windows/window_as_png_test.py). Prints how long each stage took.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/require-packages.sh"
require_packages wine wine64 python3 xvfb xdotool x11-utils imagemagick
build_dir="$source_dir/build/windows/test"
jobs=8

started=$(date +%s)
KALENDICI_WINDOWS_BUILD="$build_dir" sh "$source_dir/scripts/build-windows.sh" -DKALENDICI_TESTS=ON
built=$(date +%s)
echo "test-windows: built in $((built - started)) s" >&2

export WINEPREFIX="$build_dir/wine" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver -w
fi
booted=$(date +%s)
echo "test-windows: Wine prefix ready in $((booted - built)) s" >&2

# One Wine server for the whole run, not one started and stopped by each test (a server of this
# prefix still running from an earlier command would end in the middle of the run: it goes
# first); and Wine's own services started now, with nothing of CTest's open, since they hold
# every stream they are started with open until the server ends (CTest would wait for the
# test's output to end).
wineserver -k 2>/dev/null || true
wineserver -p
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
# A test that fails runs once more: now and then, under load, Wine fails to start a process
# at all (no output, not even GoogleTest's first line). One that fails twice fails the run.
status=0
# Left out: under Wine, the first switch to full screen of a process on SDL's dummy driver keeps
# the window's size (whichever key makes it; the later ones in the same process switch), which
# it never does on Linux. Full screen on Windows is so far untested.
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" --repeat until-pass:2 \
    -E 'WindowConsoleTest.AltEnterAndF11SwitchToFullScreenAndBackAndAreNoKey' || status=$?
tested=$(date +%s)
echo "test-windows: tests ran in $((tested - booted)) s" >&2

linux_build=${KALENDICI_LINUX_BUILD:-}
if [ -z "$linux_build" ]; then
    linux_build="$source_dir/build/windows/linux"
    cmake -S "$source_dir" -B "$linux_build" -DCMAKE_BUILD_TYPE=Release -DKALENDICI_WERROR=ON >/dev/null
    cmake --build "$linux_build" -j"$jobs" --target kalendic kalendici >/dev/null
fi
python3 "$source_dir/tests/windows/same_as_linux_test.py" "$linux_build/src/app/kalendic" \
    "$linux_build/src/companion/kalendici" "$build_dir/bin/kalendic.exe" "$build_dir/bin/kalendici.exe" ||
    status=1
# Last, as it ends the Wine server and starts its own on the display of its own.
python3 "$source_dir/tests/windows/window_as_png_test.py" "$build_dir/bin/kalendic-gui.exe" || status=1
wineserver -k || true
echo "test-windows: the programs compared with Linux's and the window with its PNG in $(($(date +%s) - tested)) s" >&2
exit "$status"
