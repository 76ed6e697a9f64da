#!/bin/sh
# The reminder as a whole process, standard output not a terminal (so it draws, writes its
# screen and ends without waiting), on tables of 1,000, 100,000 and 1,000,000 people, beside
# `cat Kalendic.dbf` in the same run and, at 1,000 people, beside a program that does nothing.
# Medians come from hyperfine, peak memory from GNU time. The tables are made once.
#
# Usage: bench/reminder_process.sh [KALENDIC] [WORK_DIRECTORY]
# Needs: hyperfine, time (apt-get install -y hyperfine time), python3.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
kalendic=$(realpath "${1:-$here/../build/release/src/app/kalendic}")
work=${2:-${TMPDIR:-/tmp}/kalendici-reminder-bench}

command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install -y hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing: apt-get install -y time" >&2; exit 1; }
[ -x "$kalendic" ] || { echo "no program at $kalendic" >&2; exit 1; }

for people in 1000 100000 1000000; do
    directory=$work/$people
    [ -f "$directory/Kalendic.dbf" ] || python3 "$here/make_birthday_table.py" "$people" "$directory"
    (
        cd "$directory"
        if [ "$people" = 1000 ]; then
            hyperfine -N --style basic --warmup 10 --runs 100 --export-json "$work/$people.json" \
                "$kalendic" "cat Kalendic.dbf" /bin/true
        else
            hyperfine -N --style basic --warmup 3 --runs 30 --export-json "$work/$people.json" \
                "$kalendic" "cat Kalendic.dbf"
        fi
        /usr/bin/time -v "$kalendic" 2>"$work/$people.memory" >/dev/null
    )
done

python3 - "$work" <<'SUMMARY'
import json, re, sys
from pathlib import Path

work = Path(sys.argv[1])
print(f"{'people':>9} {'kalendic ms':>12} {'cat ms':>8} {'x cat':>6} {'true ms':>8} {'x true':>7} {'peak KB':>9}")
for people in (1000, 100000, 1000000):
    medians = {r["command"]: r["median"] * 1000 for r in json.loads((work / f"{people}.json").read_text())["results"]}
    program = next(v for k, v in medians.items() if k.endswith("kalendic"))
    cat = medians["cat Kalendic.dbf"]
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", (work / f"{people}.memory").read_text()).group(1)
    line = f"{people:>9} {program:>12.2f} {cat:>8.2f} {program / cat:>6.2f}"
    if "/bin/true" in medians:
        line += f" {medians['/bin/true']:>8.2f} {program / medians['/bin/true']:>7.2f}"
    else:
        line += f" {'':>8} {'':>7}"
    print(line + f" {peak:>9}")
SUMMARY
