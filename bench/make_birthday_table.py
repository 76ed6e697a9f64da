#!/usr/bin/env python3
"""Writes Kalendic.dbf with a given number of people into a directory: a dBASE III table with
the fields IME (C 36) and DATUM (D 8), names and birth dates drawn from a fixed seed, one
person in a hundred without a birth date."""

import datetime
import random
import struct
import sys
from pathlib import Path

FIRST_NAMES = ["Ana", "Ivan", "Marija", "Luka", "Petra", "Marko", "Iva", "Tin", "Nina", "Josip"]
LAST_NAMES = ["Horvat", "Kova~i}", "Babi}", "Mari}", "Juri}", "Novak", "Kne`evi}", "Vukovi}"]
FIRST_DAY = datetime.date(1920, 1, 1).toordinal()
LAST_DAY = datetime.date(2020, 12, 31).toordinal()


def header(people: int) -> bytes:
    today = datetime.date.today()
    fields = [(b"IME", b"C", 36), (b"DATUM", b"D", 8)]
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(width for _, _, width in fields)
    out = struct.pack("<BBBBIHH20x", 0x03, today.year - 1900, today.month, today.day,
                      people, header_length, record_length)
    for name, kind, width in fields:
        out += struct.pack("<11sc4xBB14x", name, kind, width, 0)
    return out + b"\r"


def records(people: int, seed: int):
    rng = random.Random(seed)
    for number in range(people):
        name = f"{rng.choice(FIRST_NAMES)} {rng.choice(LAST_NAMES)}".encode("ascii")
        if number % 100 == 0:
            born = b" " * 8
        else:
            born = datetime.date.fromordinal(rng.randint(FIRST_DAY, LAST_DAY)).strftime("%Y%m%d").encode()
        yield b" " + name.ljust(36) + born


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit("usage: make_birthday_table.py PEOPLE DIRECTORY")
    people, directory = int(sys.argv[1]), Path(sys.argv[2])
    directory.mkdir(parents=True, exist_ok=True)
    with open(directory / "Kalendic.dbf", "wb") as table:
        table.write(header(people))
        table.write(b"".join(records(people, seed=people)))
        table.write(b"\x1a")


if __name__ == "__main__":
    main()
