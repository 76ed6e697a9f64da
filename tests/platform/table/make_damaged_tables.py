#!/usr/bin/env python3
"""Writes the corpus of damaged and foreign table files that the program must refuse.

Usage: make_damaged_tables.py DIRECTORY

Each case is built from a valid birthday table (fields IME C 36 and DATUM D 8, two people) by
one change. DIRECTORY receives one file per case, NAME.dbf, and cases.tsv with a line
"NAME<TAB>FAULT" for each: FAULT is a part of the message the refusal must give.
"""

import struct
import sys
from pathlib import Path

PEOPLE = [(b"Ivan Primjeric", b"19690531"), (b"Ana Kova\x7ei\x7d", b"19800229")]


def descriptor(name, kind, width, decimals=0):
    return name.ljust(11, b"\0") + kind + b"\0" * 4 + bytes([width, decimals]) + b"\0" * 14


def table(fields=((b"IME", b"C", 36), (b"DATUM", b"D", 8)), records=None, version=0x03,
          count=None, header_length=None, record_length=None, terminator=b"\x0d"):
    """A table file, with any header value overridden."""
    descriptors = b"".join(descriptor(*f) for f in fields)
    widths = 1 + sum(f[2] for f in fields)
    if records is None:
        records = [b" " + name.ljust(36) + date for name, date in PEOPLE]
    header_length = 32 + len(descriptors) + 1 if header_length is None else header_length
    record_length = widths if record_length is None else record_length
    count = len(records) if count is None else count
    head = struct.pack("<BBBBIHH20x", version, 126, 12, 23, count, header_length, record_length)
    return head + descriptors + terminator + b"".join(records) + b"\x1a"


VALID = table()
PNG = (b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde"
       b"\0\0\0\x0cIDATx\x9cc\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef"
       b"\0\0\0\0IEND\xaeB`\x82")
TEXT = b"Ivan Primjeric;31.05.1969\nAna Kovacic;29.02.1980\n"


def with_bytes(data, at, new):
    return data[:at] + new + data[at + len(new):]


CASES = [
    ("empty", b"", "je prazan"),
    ("image", PNG, "nije tablica dBASE III: bajt inačice je 0x89"),
    ("text", TEXT, "nije tablica dBASE III: bajt inačice je 0x49"),
    ("visual_foxpro", with_bytes(VALID, 0, b"\x30"), "bajt inačice je 0x30"),
    ("dbase_iv_memo", with_bytes(VALID, 0, b"\x8b"), "bajt inačice je 0x8B"),
    ("truncated_header", VALID[:20], "20 bajtova premalo je za zaglavlje tablice"),
    ("truncated_descriptors", VALID[:50],
     "duljina zaglavlja od 97 bajtova prelazi kraj datoteke (50 bajtova)"),
    ("no_terminator", with_bytes(VALID, 96, b" "), "nemaju završni bajt (0x0D)"),
    ("truncated_records", VALID[:97 + 45 + 20],
     "broj zapisa u zaglavlju je 2, a datoteka ih ima samo 1"),
    ("count_too_large", table(count=5), "broj zapisa u zaglavlju je 5, a datoteka ih ima samo 2"),
    ("count_all_ones", table(count=0xFFFFFFFF),
     "broj zapisa u zaglavlju je 4294967295, a datoteka ih ima samo 2"),
    ("header_length_past_end", table(header_length=5000),
     "duljina zaglavlja od 5000 bajtova prelazi kraj datoteke"),
    ("header_length_in_descriptors", table(header_length=80),
     "duljina zaglavlja od 80 bajtova završava usred opisa polja 2"),
    ("header_length_in_file_header", table(header_length=20),
     "duljina zaglavlja od 20 bajtova ne ostavlja mjesta opisima polja"),
    ("record_length_disagrees", table(record_length=44),
     "duljina zapisa od 44 bajta ne slaže se s poljima, kojima treba 45"),
    ("no_fields", table(fields=(), records=[b" ", b" "]), "je oštećen: nema polja"),
    ("width_zero", table(fields=((b"IME", b"C", 0), (b"DATUM", b"D", 8)),
                         records=[b" 19690531"]), "polje 1 (IME) ima širinu 0"),
    ("nameless_field", table(fields=((b"", b"C", 36), (b"DATUM", b"D", 8))),
     "polje 1 nema ime"),
    ("unknown_type", table(fields=((b"IME", b"C", 36), (b"DATUM", b"X", 8))),
     "polje 2 (DATUM) je vrste 0x58"),
    ("two_fields_of_one_name", table(fields=((b"IME", b"C", 18), (b"ime", b"C", 18),
                                             (b"DATUM", b"D", 8))),
     "ima dva polja imena ime"),
    ("memo_field", table(version=0x83, fields=((b"IME", b"C", 36), (b"DATUM", b"D", 8),
                                               (b"BILJESKA", b"M", 10)),
                         records=[b" " + b"Ivan".ljust(36) + b"19690531" + b" " * 10]),
     "ima memo polje (BILJESKA), a memo polja nisu podržana"),
    ("memo_field_plain_version", table(fields=((b"IME", b"C", 36), (b"DATUM", b"D", 8),
                                               (b"BILJESKA", b"M", 10)),
                                       records=[]),
     "ima memo polje (BILJESKA)"),
    ("ime_missing", table(fields=((b"NAME", b"C", 36), (b"DATUM", b"D", 8))),
     "nije tablica rođendana: nema polja IME"),
    ("datum_missing", table(fields=((b"IME", b"C", 36), (b"BORN", b"D", 8))),
     "nije tablica rođendana: nema polja DATUM"),
    ("ime_numeric", table(fields=((b"IME", b"N", 36), (b"DATUM", b"D", 8))),
     "polje IME je brojčano polje širine 36, a ne znakovno polje širine 36"),
    ("datum_character", table(fields=((b"IME", b"C", 36), (b"DATUM", b"C", 8))),
     "polje DATUM je znakovno polje širine 8, a ne polje datuma širine 8"),
    ("ime_too_narrow", table(fields=((b"IME", b"C", 30), (b"DATUM", b"D", 8)),
                             records=[b" " + b"Ivan".ljust(30) + b"19690531"]),
     "polje IME je znakovno polje širine 30, a ne znakovno polje širine 36"),
    ("datum_too_wide", table(fields=((b"IME", b"C", 36), (b"DATUM", b"D", 10)),
                             records=[b" " + b"Ivan".ljust(36) + b"1969053100"]),
     "polje 2 (DATUM) je polje datuma širine 10, a ne 8"),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    with open(out / "cases.tsv", "w", encoding="utf-8") as manifest:
        for name, data, fault in CASES:
            (out / f"{name}.dbf").write_bytes(data)
            manifest.write(f"{name}\t{fault}\n")


if __name__ == "__main__":
    main()
