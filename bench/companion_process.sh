#!/bin/sh
# kalendici's list and export as whole processes on a table of 1,000,000 people, each in one
# hyperfine run side by side with what it is measured against:
# - `kalendici list` (and `list --tsv`) beside the reminder's plain-text run on the same table,
#   `kalendic > file`, both writing to a file;
# - `kalendici export` (iCalendar, standard output to a file) beside `cat` of the file it
#   writes, to a file; and `export --output`, which flushes its file to disk before renaming
#   it into place, beside `dd conv=fsync` of the same file.
# The table is made once in the work directory (45 MB; the calendar it gives is about 720 MB).
# Prints each median and its ratio to the command it is measured against.
#
# Usage: bench/companion_process.sh [BUILD_DIRECTORY] [WORK_DIRECTORY]
# Needs: hyperfine (apt-get install -y hyperfine), python3.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/release}")
work=${2:-${TMPDIR:-/tmp}/kalendici-companion-bench}
kalendic=$build/src/app/kalendic
kalendici=$build/src/companion/kalendici

command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install -y hyperfine" >&2; exit 1; }
for program in "$kalendic" "$kalendici"; do
    [ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
done

directory=$work/1000000
[ -f "$directory/Kalendic.dbf" ] || python3 "$here/make_birthday_table.py" 1000000 "$directory"
cd "$directory"

hyperfine --shell sh --style basic --warmup 5 --runs 60 --export-json "$work/list.json" \
    -n reminder "'$kalendic' > reminder.txt" \
    -n list "'$kalendici' list > list.txt" \
    -n "list --tsv" "'$kalendici' list --tsv > list.tsv"

# The file that cat copies is the one the export writes.
"$kalendici" export > birthdays.ics 2>/dev/null
hyperfine --shell sh --style basic --warmup 1 --runs 10 --export-json "$work/export.json" \
    -n cat "cat birthdays.ics > copy.ics" \
    -n export "'$kalendici' export > birthdays.ics 2>/dev/null" \
    -n "dd conv=fsync" "dd if=birthdays.ics of=copy.ics bs=1M conv=fsync 2>/dev/null" \
    -n "export --output" "'$kalendici' export --output birthdays.ics 2>/dev/null"
ls -l birthdays.ics
rm -f copy.ics

python3 - "$work" <<'SUMMARY'
import json, sys
from pathlib import Path

work = Path(sys.argv[1])
def medians(name):
    return {r["command"]: r["median"] * 1000 for r in json.loads((work / name).read_text())["results"]}
comparisons = [("list.json", "reminder", ["list", "list --tsv"]),
               ("export.json", "cat", ["export"]),
               ("export.json", "dd conv=fsync", ["export --output"])]
print(f"{'command':<18} {'median ms':>10}   {'against':<16} {'median ms':>10} {'ratio':>6}")
for name, base, commands in comparisons:
    found = medians(name)
    for command in commands:
        print(f"{command:<18} {found[command]:>10.2f}   {base:<16} {found[base]:>10.2f} {found[command] / found[base]:>6.2f}")
SUMMARY
