#!/bin/sh
# The window's time to its first frame: `kalendic //GUI //PNG:FILE` started on an Xvfb of its
# own, timed until FILE exists (the PNG is written at the first key wait, right after the first
# frame is presented), RUNS times on a small table; the median and the spread in milliseconds.
# Beside it, the terminal program's start with standard output not a terminal.
#
# Usage: bench/window_first_frame.sh [KALENDIC] [RUNS]
# Needs: xvfb, python3 (apt-get install -y xvfb python3); hyperfine for the terminal figure.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
kalendic=$(realpath "${1:-$here/../build/release/src/app/kalendic}")
runs=${2:-20}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

[ -x "$kalendic" ] && [ -x "$(dirname "$kalendic")/kalendic-gui" ] ||
    { echo "no kalendic with kalendic-gui beside it at $kalendic" >&2; exit 1; }
python3 "$here/make_birthday_table.py" 20 "$work" >/dev/null

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
while [ ! -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY

cd "$work"
python3 - "$kalendic" "$runs" <<'TIMING'
import os, statistics, subprocess, sys, time
program, runs = sys.argv[1], int(sys.argv[2])
times = []
for run in range(runs + 2):
    if os.path.exists("first.png"):
        os.remove("first.png")
    start = time.perf_counter()
    child = subprocess.Popen([program, "//GUI", "//PNG:first.png"], stdout=subprocess.DEVNULL)
    while not os.path.exists("first.png"):
        time.sleep(0.0005)
    elapsed = (time.perf_counter() - start) * 1000
    child.kill()
    child.wait()
    if run >= 2:  # the first two fill the caches
        times.append(elapsed)
print(f"window, first frame: median {statistics.median(times):.1f} ms, "
      f"min {min(times):.1f} ms, max {max(times):.1f} ms ({runs} runs)")
TIMING
if command -v hyperfine >/dev/null; then
    hyperfine -N --style basic --warmup 20 --runs 300 "$kalendic" | grep -E "Time|Range"
fi
