#!/usr/bin/python3
"""Prints the cards of a vCard file as python3-vobject reads them, a line a card:
NAME|BIRTHDAY, NAME the formatted name (FN) or, without one, N's given, additional and
family names; BIRTHDAY the BDAY value as YYYY-MM-DD or --MM-DD where it is one of the date
forms, "text" for a VALUE=text birthday, empty without BDAY."""
import re
import sys

import vobject


def name_of(card):
    if "fn" in card.contents and card.fn.value.strip():
        return card.fn.value.strip()
    if "n" not in card.contents:
        return ""
    n = card.n.value
    parts = []
    for part in (n.given, n.additional, n.family):
        text = " ".join(part) if isinstance(part, list) else part
        if text.strip():
            parts.append(text.strip())
    return " ".join(parts)


def birthday_of(card):
    bday = None
    for key, lines in card.contents.items():
        if key == "bday":
            bday = lines[0]
    if bday is None:
        return ""
    if [v.lower() for v in bday.params.get("VALUE", [])] == ["text"]:
        return "text"
    value = bday.value.split("T")[0].strip()
    match = re.fullmatch(r"(\d{4})-?(\d{2})-?(\d{2})", value)
    if match:
        year, month, day = match.groups()
        if year in bday.params.get("X-APPLE-OMIT-YEAR", []) or year == "0000":
            return "--%s-%s" % (month, day)
        return "%s-%s-%s" % (year, month, day)
    match = re.fullmatch(r"--(\d{2})-?(\d{2})", value)
    if match:
        return "--%s-%s" % match.groups()
    return "?"


def soft_breaks_joined(text):
    """The lines of quoted-printable values joined at their soft line breaks, which vobject
    does not join itself."""
    lines = []
    for line in text.split("\r\n"):
        if lines and lines[-1].endswith("=") and "QUOTED-PRINTABLE" in lines[-1].split(":")[0].upper():
            lines[-1] = lines[-1][:-1] + line
        else:
            lines.append(line)
    return "\r\n".join(lines)


with open(sys.argv[1], "rb") as cards:
    # Bytes that are no UTF-8 (a value in another CHARSET=) pass as they are; vobject's own
    # decoding of CHARSET= turns them into text.
    text = soft_breaks_joined(cards.read().decode("utf-8", errors="surrogateescape"))
    for card in vobject.readComponents(text):
        print("%s|%s" % (name_of(card), birthday_of(card)))
