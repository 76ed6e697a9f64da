"""The table both Windows tests run the programs on."""

import datetime
import struct


def dbase_date(day: datetime.date) -> bytes:
    return day.strftime("%Y%m%d").encode()


def birthday_table(today: datetime.date) -> bytes:
    """Kalendic.dbf as another dBASE program leaves it: the names in the 7-bit Croatian
    letters, a record marked deleted, a date field left empty."""
    def born(days_from_today: int, years_ago: int) -> bytes:
        day = today + datetime.timedelta(days=days_from_today)
        if (day.month, day.day) == (2, 29):  # someone born on 28 February, in a common year too
            day = day.replace(day=28)
        return dbase_date(day.replace(year=day.year - years_ago))

    people = [
        (b" ", b"Ana Horvat", born(0, 46)),
        (b" ", b"~EDOMIR KOVA^I]", born(0, 3)),
        (b" ", b"`eljka Babi}", born(1, 71)),
        (b" ", b"{ime |uri~", born(2, 20)),
        (b"*", b"Obrisani Zapis", born(1, 30)),
        (b" ", b"Bez Datuma", b"        "),
        (b" ", b"Ivo Prijestupni", b"19960229"),
        (b" ", b"Mara Kasnija", born(12, 55)),
        (b" ", b"Petra Novak", born(27, 1)),
    ]
    fields = [(b"IME", b"C", 36), (b"DATUM", b"D", 8)]
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(width for _, _, width in fields)
    out = struct.pack("<BBBBIHH20x", 0x03, 99, 3, 4, len(people), header_length, record_length)
    for name, kind, width in fields:
        out += struct.pack("<11sc4xBB14x", name, kind, width, 0)
    out += b"\r"
    for flag, name, date in people:
        out += flag + name.ljust(36) + date
    return out + b"\x1a"
