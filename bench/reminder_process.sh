#!/bin/sh
# The reminder as a whole process, standard output not a terminal (so it draws, writes its
# screen and ends without waiting), with windows of 7 and 28 days on tables of 1,000,
# 1,000,000 and 10,000,000 people, beside `cat Kalendic.dbf` in the same run and, at 1,000
# people, beside a program that does nothing. A second program (an older build) can be measured
# side by side in the same run. Medians come from hyperfine, peak memory from GNU time. The
# tables are made once in the work directory (the largest is 450 MB).
#
# Usage: bench/reminder_process.sh [KALENDIC] [WORK_DIRECTORY] [OTHER_KALENDIC]
# Needs: hyperfine, time (apt-get install -y hyperfine time), python3.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
kalendic=$(realpath "${1:-$here/../build/release/src/app/kalendic}")
work=${2:-${TMPDIR:-/tmp}/kalendici-reminder-bench}
other=${3:+$(realpath "$3")}

command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install -y hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install -y time" >&2; exit 1; }
for program in "$kalendic" ${other:+"$other"}; do
    [ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
done

sizes="1000 1000000 10000000"
for people in $sizes; do
    directory=$work/$people
    [ -f "$directory/Kalendic.dbf" ] || python3 "$here/make_birthday_table.py" "$people" "$directory"
    (
        cd "$directory"
        set -- "$kalendic" "$kalendic 28"
        [ -z "$other" ] || set -- "$@" "$other" "$other 28"
        set -- "$@" "cat Kalendic.dbf"
        if [ "$people" = 1000 ]; then
            hyperfine -N --style basic --warmup 20 --runs 300 --export-json "$work/$people.json" "$@" /bin/true
        else
            hyperfine -N --style basic --warmup 3 --runs 30 --export-json "$work/$people.json" "$@"
        fi
        : >"$work/$people.memory"
        for program in "$kalendic" ${other:+"$other"}; do
            for days in 7 28; do
                /usr/bin/time -f "$program $days %M" "$program" "$days" 2>>"$work/$people.memory" >/dev/null
            done
        done
    )
done

python3 - "$work" $sizes <<'SUMMARY'
import json, sys
from pathlib import Path

work, sizes = Path(sys.argv[1]), [int(s) for s in sys.argv[2:]]
print(f"{'people':>9}  {'command':<44} {'median ms':>10} {'x cat':>6} {'x true':>7} {'peak KB':>9}")
for people in sizes:
    medians = {r["command"]: r["median"] * 1000 for r in json.loads((work / f"{people}.json").read_text())["results"]}
    peaks = {}
    for line in (work / f"{people}.memory").read_text().splitlines():
        program, days, kilobytes = line.rsplit(" ", 2)
        peaks[program if days == "7" else f"{program} 28"] = kilobytes
    cat, true = medians["cat Kalendic.dbf"], medians.get("/bin/true")
    for command, median in medians.items():
        ratio_true = f"{median / true:>7.2f}" if true else f"{'':>7}"
        print(f"{people:>9}  {command[-44:]:<44} {median:>10.2f} {median / cat:>6.2f} {ratio_true} {peaks.get(command, ''):>9}")
SUMMARY
