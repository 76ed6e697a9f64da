#!/bin/sh
# Cross-builds Kalendici for 64-bit Windows 10 and later with mingw-w64, and makes the release
# archive build/windows/kalendici-VERSION-windows-x64.zip: the programs, SDL2.dll, the font
# with its licence, the licence and a README for Windows users.
#   sh scripts/build-windows.sh [CMAKE_OPTION...]
# The libraries for Windows are built once from Debian's source packages into
# build/windows/deps (scripts/windows-deps.sh); the build is build/windows/kalendici, or the
# folder KALENDICI_WINDOWS_BUILD names. The options are passed to its configuration.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/require-packages.sh"
require_packages cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev apt unifont
windows_dir="$source_dir/build/windows"
build_dir=${KALENDICI_WINDOWS_BUILD:-$windows_dir/kalendici}
jobs=8

sh "$source_dir/scripts/windows-deps.sh" "$windows_dir/deps"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DKALENDICI_WINDOWS_DEPS="$windows_dir/deps/prefix" -DCMAKE_BUILD_TYPE=Release -DKALENDICI_WERROR=ON \
    -DKALENDICI_REQUIRE_WINDOW=ON -DKALENDICI_ARCHIVE_DIR="$windows_dir" "$@"
cmake --build "$build_dir" -j"$jobs"
cmake --build "$build_dir" --target kalendici_windows_archive

# Every DLL a program or a DLL of the archive imports is either in the archive or one of
# Windows' own: none of the build machine's (its C++ runtime, its zlib) may be needed.
archive_folder=$(find "$build_dir/archive" -mindepth 1 -maxdepth 1 -type d)
machine_dlls=$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -iname '*.dll' -printf '%f\n' |
    tr '[:upper:]' '[:lower:]' | sort -u)
shipped=$(find "$archive_folder" -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]')
faults=0
for binary in "$archive_folder"/*.exe "$archive_folder"/*.dll; do
    [ -f "$binary" ] || continue
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        tr '[:upper:]' '[:lower:]'); do
        if ! echo "$shipped" | grep -qx "$dll" && echo "$machine_dlls" | grep -qx "$dll"; then
            echo "$(basename "$binary") needs $dll, which only this machine has" >&2
            faults=1
        fi
    done
done
[ "$faults" = 0 ] || exit 1

for program in kalendic.exe kalendic-gui.exe kalendici.exe; do
    [ -f "$archive_folder/$program" ] || { echo "build-windows: $program is missing from the archive" >&2; exit 1; }
done
echo "build-windows: $(ls "$windows_dir"/kalendici-*-windows-x64.zip)"
