#!/usr/bin/env python3
"""The Windows programs under Wine answer byte for byte as the Linux ones do, on copies of the
same table on the same day: the reminder as plain text (its window of 7, 3 and 28 days, with
people born today, in the next days, on 29 February, without a birth date, deleted, and named
with the Croatian letters), the table a first run creates, the help, the version, the entry
mode's refusal without a terminal, a damaged table's message, and kalendici's list, export and
import (of an address book's cards and of a spreadsheet in windows-1250, into the table and
into a folder without one).

    same_as_linux_test.py KALENDIC KALENDICI KALENDIC.EXE KALENDICI.EXE

The Linux programs first, then the Windows ones; wine is run from PATH with WINEPREFIX as it
is set. Each run gets a folder of its own with the
same files in it; the outputs, the exit status and every file left in the folder are compared.
The reminder shows the time to the minute, so a Linux run before and after the Wine run must
agree (a minute that turned meanwhile, or midnight, makes the case run again); an iCalendar
file's DTSTAMP, the moment it was made to the second, is left out of the comparison.
"""

import datetime
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from birthday_table import birthday_table

ROUNDS = 3


def without_clock(data: bytes) -> bytes:
    return re.sub(rb"DTSTAMP:[0-9]{8}T[0-9]{6}Z", b"DTSTAMP:(now)", data)


def folder_files(folder: Path) -> dict:
    return {str(p.relative_to(folder)): without_clock(p.read_bytes()) for p in sorted(folder.rglob("*")) if p.is_file()}


def run(command: list, files: dict, work: Path) -> dict:
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    for name, data in files.items():
        (work / name).parent.mkdir(parents=True, exist_ok=True)
        (work / name).write_bytes(data)
    done = subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    return {"status": done.returncode, "stdout": without_clock(done.stdout), "stderr": done.stderr,
            "files": folder_files(work)}


def differences(linux: dict, windows: dict) -> list:
    found = []
    for what in ("status", "stdout", "stderr"):
        if linux[what] != windows[what]:
            found.append(f"{what}: Linux {linux[what]!r}\n  Windows {windows[what]!r}")
    for name in sorted(set(linux["files"]) | set(windows["files"])):
        if linux["files"].get(name) != windows["files"].get(name):
            found.append(f"file {name}: Linux {linux['files'].get(name)!r}\n  Windows {windows['files'].get(name)!r}")
    return found


def main() -> int:
    linux = dict(zip(("kalendic", "kalendici"), (str(Path(a).resolve()) for a in sys.argv[1:3])))
    windows = dict(zip(("kalendic", "kalendici"), (str(Path(a).resolve()) for a in sys.argv[3:5])))
    today = datetime.date.today()
    table = {"Kalendic.dbf": birthday_table(today)}
    damaged = {"Kalendic.dbf": birthday_table(today)[:200]}
    croatian_folder = {"Rođendani/Kalendic.dbf": birthday_table(today)}
    address_books = Path(__file__).resolve().parent.parent / "companion" / "address_books"
    cards = {"kontakti.vcf": (address_books / "evolution.vcf").read_bytes()}
    spreadsheet = {"kontakti.csv": (address_books / "thunderbird.csv").read_bytes()}
    cases = [
        ("the reminder of a table that is missing", "kalendic", [], {}),
        ("the reminder", "kalendic", [], table),
        ("the reminder of 3 days", "kalendic", ["3"], table),
        ("the reminder of 28 days", "kalendic", ["28"], table),
        ("the help", "kalendic", ["/?"], table),
        ("the version", "kalendic", ["--version"], {}),
        ("the entry mode without a terminal", "kalendic", ["/U"], table),
        ("a damaged table", "kalendic", [], damaged),
        ("kalendici list", "kalendici", ["list", "28"], table),
        ("kalendici list of a day, as columns", "kalendici", ["list", "--tsv", "--date", "2024-02-28"], table),
        ("kalendici list in a folder named in Croatian", "kalendici",
         ["--table", "Rođendani/Kalendic.dbf", "list"], croatian_folder),
        ("kalendici export", "kalendici", ["export", "--years", "1", "--alarm", "2"], table),
        ("kalendici export of cards to a file", "kalendici", ["export", "--vcf", "--output", "karte.vcf"], table),
        ("kalendici import of cards", "kalendici", ["import", "kontakti.vcf"], {**table, **cards}),
        ("kalendici import of a spreadsheet into no table", "kalendici", ["import", "kontakti.csv"], spreadsheet),
    ]
    work = Path(tempfile.mkdtemp(prefix="kalendici-same-"))
    failures = 0
    try:
        for title, program, arguments, files in cases:
            linux_command = [linux[program]] + arguments
            windows_command = ["wine", windows[program]] + arguments
            for _ in range(ROUNDS):
                before = run(linux_command, files, work / "linux")
                on_windows = run(windows_command, files, work / "windows")
                after = run(linux_command, files, work / "linux")
                if before == after:
                    break
            else:
                print(f"FAIL {title}: the Linux program answers differently each time", flush=True)
                failures += 1
                continue
            found = differences(before, on_windows)
            print(("FAIL " if found else "ok   ") + title, flush=True)
            for difference in found:
                print("  " + difference, flush=True)
            failures += bool(found)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(cases) - failures} of {len(cases)} the same on Windows as on Linux", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
