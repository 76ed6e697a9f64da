#!/bin/sh
# Builds Kalendici and starts it in the current directory, on the table there. Arguments are
# passed to the program: run.sh /U opens the entry mode, run.sh /? prints the help.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build/release"
. "$source_dir/scripts/require-packages.sh"
require_packages cmake g++ make libpng-dev zlib1g-dev

log="$build_dir.log"
mkdir -p "$build_dir"
if ! { cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKALENDICI_STATIC_PROGRAM=ON &&
       cmake --build "$build_dir" -j"$(nproc)" --target kalendic; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "The build failed; its output is above and in $log" >&2
    exit 1
fi
exec "$build_dir/src/app/kalendic" "$@"
