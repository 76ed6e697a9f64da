#!/bin/sh
# Makes the screenshots that the AppStream metadata shows (packaging/screenshots/*.png): the
# program's own PNG output (//PNG) of the reminder and of the entry mode, on a table of made-up
# people whose birthdays fall today and in the coming days. Needs python3, xvfb and xdotool.
#
#   sh packaging/screenshots/make-screenshots.sh build/release/src/app/kalendic
set -eu
program=$(realpath "$1")
screenshots=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The table: names in the program's 7-bit letters (~ is č, } is ć, ` is ž), born so that the
# reminder lists some today and some in the next days.
python3 - "$work/Kalendic.dbf" <<'PYTHON'
import datetime
import struct
import sys

PEOPLE = [  # name, days from today to the birthday, age reached
    ("Ana Horvat", 0, 46), ("Ivo Kova~i}", 0, 76), ("Maja Peri}", 2, 30), ("Luka Babi}", 3, 9),
    ("Petra Novak", 5, 61), ("Josip Kne`evi}", 40, 52), ("Nina Juri}", 75, 27),
    ("Marko Vukovi}", 120, 44), ("Iva Mari}", 160, 35), ("Tin Bo`i}", 200, 19),
    ("Marija Horvat", 250, 83), ("Ante Novak", 300, 58),
]
today = datetime.date.today()
records = b""
for name, days, age in PEOPLE:
    day = today + datetime.timedelta(days=days)
    if (day.month, day.day) == (2, 29):
        day += datetime.timedelta(days=1)
    born = day.replace(year=day.year - age)
    records += b" " + name.encode("ascii").ljust(36) + born.strftime("%Y%m%d").encode()
header = struct.pack("<BBBBIHH20x", 0x03, today.year - 1900, today.month, today.day, len(PEOPLE), 97, 45)
header += struct.pack("<11sc4xBB14x", b"IME", b"C", 36, 0) + struct.pack("<11sc4xBB14x", b"DATUM", b"D", 8, 0)
with open(sys.argv[1], "wb") as table:
    table.write(header + b"\r" + records + b"\x1a")
PYTHON

cd "$work"
"$program" "//PNG:$screenshots/reminder.png" > /dev/null
# The entry mode in its window: its list is the last screen it waits on before Esc.
xvfb-run -a sh -c '
    "$1" //GUI "//PNG:$2" /U &
    program=$!
    xdotool search --sync --onlyvisible --name "^Kalendici\$" > /dev/null
    sleep 1
    xdotool key Escape
    wait $program' sh "$program" "$screenshots/entry.png"
echo "written: $screenshots/reminder.png $screenshots/entry.png"
