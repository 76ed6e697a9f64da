#!/bin/sh
# kalendici notify as a whole process, on a table of 1,000 people (about twenty of them in the
# week's window), beside libnotify's notify-send showing a notification of the same size: both
# against a real dunst on a session bus and an Xvfb of the benchmark's own, every notification
# closed before the next run. kalendici runs from the build folder, where no kalendic lies
# beside it, so it ends once its notification is shown, as notify-send does. Prints hyperfine's
# comparison and the largest resident set of one run of each.
#
# Usage: bench/notify_process.sh [BUILD_DIRECTORY] [WORK_DIRECTORY]
# Needs: hyperfine, xvfb, dbus, dunst, libnotify-bin, python3, GNU time.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/release}")
work=${2:-${TMPDIR:-/tmp}/kalendici-notify-bench}
kalendici=$build/src/companion/kalendici
[ -x "$kalendici" ] || { echo "no program at $kalendici" >&2; exit 1; }
for tool in hyperfine xvfb-run dbus-run-session dunst dunstctl notify-send /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

directory=$work/1000
[ -f "$directory/Kalendic.dbf" ] || python3 "$here/make_birthday_table.py" 1000 "$directory"
mkdir -p "$work/config"
cd "$directory"
# The same body as kalendici's, so that both send as much.
body=$("$kalendici" list --tsv | awk -F '\t' 'NR <= 20 { print $4 " (" $3 "), " $1 }')

XDG_CONFIG_HOME=$work/config xvfb-run -a dbus-run-session -- sh -c '
    dunst > /dev/null 2>&1 &
    server=$!
    until dunstctl is-paused > /dev/null 2>&1; do sleep 0.1; done
    hyperfine -N --warmup 5 --runs 100 --prepare "dunstctl close-all" \
        -n "kalendici notify" "$1 notify" \
        -n "notify-send, the same text" "notify-send -a Kalendici -i kalendici Rođendani \"$2\""
    for command in "$1 notify" "notify-send -a Kalendici -i kalendici Rođendani x"; do
        /usr/bin/time -f "%M KB largest resident set: $command" $command
        dunstctl close-all
    done
    kill $server' sh "$kalendici" "$body"
