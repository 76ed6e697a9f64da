#!/bin/sh
# Builds Kalendici and starts it in the current directory, on the table there. Arguments are
# passed to the program: run.sh /U opens the entry mode, run.sh /? prints the help.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build/release"
. "$source_dir/scripts/require-packages.sh"
require_packages cmake g++ make pkg-config libpng-dev zlib1g-dev libsystemd-dev

# The build's output goes to the log, shown only when it fails; what the configuration says to
# the user (on its standard error: SDL2 missing, so no window program) is shown every time.
log="$build_dir.log"
notices="$build_dir.notices"
mkdir -p "$build_dir"
failed() {
    cat "$log" >&2
    echo "The $1 failed; its output is above and in $log" >&2
    exit 1
}
configured=0
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKALENDICI_STATIC_PROGRAM=ON \
    >"$log" 2>"$notices" || configured=$?
cat "$notices" >>"$log"
[ "$configured" = 0 ] || failed configuration
cat "$notices" >&2
cmake --build "$build_dir" -j"$(nproc)" --target kalendic >>"$log" 2>&1 || failed build
exec "$build_dir/src/app/kalendic" "$@"
