#!/usr/bin/env python3
"""Writes table files with the quirks of other dBASE programs, which the program must take.

Usage: make_peer_quirk_tables.py DIRECTORY

DIRECTORY receives NAME.dbf for each case and quirks.tsv with one line
"NAME<TAB>PERSON<TAB>YYYY-MM-DD" for each person the case holds, in record order (the date
empty when the person has none; the person's name as stored, trailing blanks dropped; bytes
above 0x7F as they are).
"""

import sys
from pathlib import Path

from make_damaged_tables import PEOPLE, VALID, table, with_bytes

EXPECTED = [(b"Ivan Primjeric", "1969-05-31"), (b"Ana Kova\x7ei\x7d", "1980-02-29")]


def records(*people):
    return [b" " + name.ljust(36) + date for name, date in people]


CASES = [
    ("language_driver_57", with_bytes(VALID, 29, b"\x57"), EXPECTED),
    ("language_driver_c8", with_bytes(VALID, 29, b"\xc8"), EXPECTED),
    ("no_end_marker", VALID[:-1], EXPECTED),
    ("header_of_98_bytes", table(header_length=98, terminator=b"\x0d\x00"), EXPECTED),
    ("update_year_mod_100", with_bytes(VALID, 1, bytes([26])), EXPECTED),
    ("update_year_from_1900", with_bytes(VALID, 1, bytes([126])), EXPECTED),
    ("lower_case_names", table(fields=((b"ime", b"C", 36), (b"datum", b"D", 8))), EXPECTED),
    ("fields_in_other_order",
     table(fields=((b"DATUM", b"D", 8), (b"IME", b"C", 36)),
           records=[b" " + date + name.ljust(36) for name, date in PEOPLE]), EXPECTED),
    ("extra_fields",
     table(fields=((b"RB", b"N", 4), (b"IME", b"C", 36), (b"BILJESKA", b"C", 20),
                   (b"DATUM", b"D", 8), (b"AKTIVAN", b"L", 1)),
           records=[b"    1" + PEOPLE[0][0].ljust(36) + b"kum".ljust(20) + PEOPLE[0][1] + b"T",
                    b"   12" + PEOPLE[1][0].ljust(36) + b"\xe8\xe6".ljust(20) + PEOPLE[1][1] + b"?"]),
     EXPECTED),
    ("bytes_after_end_marker", VALID + b"left over\0\xff\x1a", EXPECTED),
    ("smaller_count", table(count=1), EXPECTED[:1]),
    ("dbase_iii_with_memo_version_no_memo", table(version=0x83), EXPECTED),
    ("zero_dates", table(records=records((b"Nula", b"00000000"), (b"Prazno", b"        "))),
     [(b"Nula", ""), (b"Prazno", "")]),
    ("invalid_dates",
     table(records=records((b"Mjesec 13", b"19691332"), (b"Slova", b"abcdefgh"),
                           (b"Razmak", b"1969 531"), (b"Nije prijestupna", b"20230229"))),
     [(b"Mjesec 13", ""), (b"Slova", ""), (b"Razmak", ""), (b"Nije prijestupna", "")]),
    ("bytes_above_7f",
     table(records=records((b"Kova\x9fi\x86 (CP852)", b"19700101"),
                           (b"\xc8\xe8\xe6\xc6\x8a\x9a\x8e\x9e\xd0\xf0 (CP1250)", b"19710202"))),
     [(b"Kova\x9fi\x86 (CP852)", "1970-01-01"),
      (b"\xc8\xe8\xe6\xc6\x8a\x9a\x8e\x9e\xd0\xf0 (CP1250)", "1971-02-02")]),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    with open(out / "quirks.tsv", "wb") as manifest:
        for name, data, people in CASES:
            (out / f"{name}.dbf").write_bytes(data)
            for person, date in people:
                manifest.write(name.encode() + b"\t" + person + b"\t" + date.encode() + b"\n")


if __name__ == "__main__":
    main()
