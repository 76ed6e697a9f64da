#!/usr/bin/env python3
"""Writes an address book of vCard 3.0 cards, as Evolution or Google Contacts export one, to a
file: each card with a name (FN and N, Croatian letters among them), a birthday, telephones, an
e-mail address, an address and a note, about 300 bytes a card; names and dates drawn from a
fixed seed, every name different.

Usage: make_address_book.py CARDS FILE"""

import datetime
import random
import sys
import uuid

FIRST_NAMES = ["Ana", "Ivan", "Marija", "Luka", "Petra", "Marko", "Iva", "Tin", "Nina", "Josip", "Željka", "Đuro"]
LAST_NAMES = ["Horvat", "Kovačić", "Babić", "Marić", "Jurić", "Novak", "Knežević", "Vuković", "Šimić", "Čulić"]
FIRST_DAY = datetime.date(1920, 1, 1).toordinal()
LAST_DAY = datetime.date(2020, 12, 31).toordinal()


def card(rng: random.Random, number: int) -> str:
    first, last = rng.choice(FIRST_NAMES), rng.choice(LAST_NAMES)
    family = f"{last}-{number}"
    born = datetime.date.fromordinal(rng.randint(FIRST_DAY, LAST_DAY))
    return (
        "BEGIN:VCARD\r\nVERSION:3.0\r\n"
        f"UID:{uuid.UUID(int=rng.getrandbits(128))}\r\n"
        f"FN:{first} {family}\r\nN:{family};{first};;;\r\n"
        f"BDAY:{born.isoformat()}\r\n"
        f"TEL;TYPE=CELL:+385 9{rng.randint(1, 9)} {rng.randint(100, 999)} {rng.randint(1000, 9999)}\r\n"
        f"EMAIL;TYPE=INTERNET:osoba{number}@example.com\r\n"
        f"ADR;TYPE=HOME:;;Ilica {rng.randint(1, 300)};Zagreb;;10000;Hrvatska\r\n"
        "NOTE:Upoznali smo se na moru\\, a poslije radili zajedno u Za\r\n"
        " grebu.\r\n"
        "END:VCARD\r\n"
    )


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit("usage: make_address_book.py CARDS FILE")
    cards, file = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(cards)
    with open(file, "w", encoding="utf-8", newline="") as out:
        for number in range(1, cards + 1):
            out.write(card(rng, number))


if __name__ == "__main__":
    main()
