#!/bin/sh
# kalendici import as a whole process: 100,000 vCard cards (about 30 MB, bench/
# make_address_book.py) into a table of 1,000,000 people (bench/make_birthday_table.py), side by
# side in one hyperfine run with `cat` of the cards plus `dd conv=fsync` of the table the import
# writes (the bytes read and the bytes written and flushed, with nothing done to them). Each run
# starts from the same table of 1,000,000 people, copied into place by hyperfine's --prepare.
# Prints both medians and their ratio, then the import's peak memory beside the table's size.
#
# Usage: bench/import_process.sh [BUILD_DIRECTORY] [WORK_DIRECTORY]
# Needs: hyperfine (apt-get install -y hyperfine), python3, GNU time (/usr/bin/time).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/release}")
work=${2:-${TMPDIR:-/tmp}/kalendici-import-bench}
kalendici=$build/src/companion/kalendici

command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install -y hyperfine" >&2; exit 1; }
[ -x "$kalendici" ] || { echo "no program at $kalendici" >&2; exit 1; }

mkdir -p "$work"
cd "$work"
[ -f people.dbf ] || { python3 "$here/make_birthday_table.py" 1000000 . && mv Kalendic.dbf people.dbf; }
[ -f cards.vcf ] || python3 "$here/make_address_book.py" 100000 cards.vcf

# The table the import writes, for dd to copy.
cp people.dbf Kalendic.dbf
"$kalendici" import cards.vcf >/dev/null
mv Kalendic.dbf imported.dbf

hyperfine --shell sh --style basic --warmup 2 --runs 15 --export-json "$work/import.json" \
    --prepare "cp people.dbf Kalendic.dbf && sync" \
    -n "cat + dd conv=fsync" "cat cards.vcf > /dev/null && dd if=imported.dbf of=copy.dbf bs=1M conv=fsync 2>/dev/null" \
    -n import "'$kalendici' import cards.vcf > /dev/null"
rm -f copy.dbf

cp people.dbf Kalendic.dbf
peak=$(/usr/bin/time -f %M "$kalendici" import cards.vcf 2>&1 >/dev/null | tail -n 1)
ls -l cards.vcf people.dbf imported.dbf

python3 - "$work" "$peak" <<'SUMMARY'
import json, sys
from pathlib import Path

work = Path(sys.argv[1])
found = {r["command"]: r["median"] * 1000 for r in json.loads((work / "import.json").read_text())["results"]}
base, ours = found["cat + dd conv=fsync"], found["import"]
print(f"import {ours:.1f} ms, cat + dd conv=fsync {base:.1f} ms: ratio {ours / base:.2f} (at most 3)")
table = (work / "people.dbf").stat().st_size / 1024 / 1024
print(f"peak memory {int(sys.argv[2]) / 1024:.1f} MiB, the table {table:.1f} MiB")
SUMMARY
