#!/usr/bin/env python3
"""Reads and writes birthday tables with independent dBASE programs.

  peer_tables.py read PEER FILE    prints the records as lines NAME|YYYY-MM-DD, in record order
                                   (trailing blanks of the name dropped; no date: nothing after |)
  peer_tables.py write PEER FILE   writes a new table, fields IME (C 36) and DATUM (D 8), with the
                                   records given on standard input as such lines
  peer_tables.py change HOW FILE   changes the table in place, as another program saves its work,
                                   without taking a lock: HOW is dbf-rename (python3-dbf renames
                                   the first record's person to "Drukcije Ime"), gdal-delete (GDAL
                                   marks the first record deleted, DeleteFeature with
                                   AUTO_REPACK=NO) or dbf-replace (python3-dbf deletes the first
                                   record, packs the table and appends "Dodan Izvana"); the file
                                   keeps its size, its record count and its inode

PEER: dbfread (python3-dbfread, reads only), dbf (python3-dbf), gdal (ogrinfo, ogr2ogr) and
shapelib (dbfdump, dbfadd; its dbfcreate makes no date fields, so the empty table it fills is
made by python3-dbf). Names pass as bytes (latin-1 in and out).
"""

import csv
import datetime
import os
import re
import subprocess
import sys
import tempfile


def line(name, date):
    return f"{name.rstrip()}|{date.isoformat() if date else ''}"


def iso_from_digits(text):
    text = text.strip()
    if not text or text == "00000000":
        return None
    return datetime.date(int(text[:4]), int(text[4:6]), int(text[6:8]))


def read_dbfread(path):
    import dbfread
    for record in dbfread.DBF(path, encoding="latin-1"):
        fields = {k.upper(): v for k, v in record.items()}
        yield line(fields["IME"], fields["DATUM"])


def read_dbf(path):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    try:
        names = {n.upper(): n for n in table.field_names}
        for record in table:
            if not dbf.is_deleted(record):
                yield line(record[names["IME"]], record[names["DATUM"]])
    finally:
        table.close()


def run(command):
    return subprocess.run(command, check=True, capture_output=True).stdout.decode("latin-1")


def read_gdal(path):
    output = run(["ogrinfo", "--config", "SHAPE_ENCODING", "", "-al", "-q", path])
    for block in re.split(r"^OGRFeature\(.*\):\d+$", output, flags=re.M)[1:]:
        fields = dict(re.findall(r"^  (\w+) \(\w+\) = (.*)$", block, flags=re.M))
        fields = {k.upper(): v for k, v in fields.items()}
        date = fields.get("DATUM", "(null)")  # GDAL's word for an empty or all-zero date
        yield line(fields.get("IME", ""),
                   None if date == "(null)" else datetime.datetime.strptime(date, "%Y/%m/%d").date())


def read_shapelib(path):
    output = run(["dbfdump", "-r", "-m", path])
    for block in re.split(r"^Record: \d+$", output, flags=re.M)[1:]:
        if "(DELETED)" in block:  # dbfdump lists deleted records too, and says so
            continue
        fields = {k.upper(): v for k, v in re.findall(r"^(\w+): (.*)$", block, flags=re.M)}
        yield line(fields.get("IME", ""), iso_from_digits(fields.get("DATUM", "")))


def empty_table_dbf(path):
    import dbf
    table = dbf.Table(path, "IME C(36); DATUM D", dbf_type="db3")
    return table


def write_dbf(path, people):
    import dbf
    table = empty_table_dbf(path)
    table.open(dbf.READ_WRITE)
    for name, date in people:
        table.append((name, date))
    table.close()


def write_gdal(path, people):
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "people.csv")
        with open(source, "w", newline="", encoding="latin-1") as out:
            writer = csv.writer(out)
            writer.writerow(["IME", "DATUM"])
            for name, date in people:
                writer.writerow([name, date.strftime("%Y/%m/%d") if date else ""])
        with open(os.path.join(work, "people.csvt"), "w", encoding="ascii") as out:
            out.write('"String(36)","Date"\n')
        run(["ogr2ogr", "--config", "SHAPE_ENCODING", "", "-f", "ESRI Shapefile", path, source])


def write_shapelib(path, people):
    empty_table_dbf(path).close()
    for name, date in people:
        run(["dbfadd", path, name, date.strftime("%Y%m%d") if date else ""])


def change_dbf_rename(path):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_WRITE)
    with table[0] as record:
        record[0] = "Drukcije Ime"
    table.close()


def change_gdal_delete(path):
    from osgeo import gdal
    gdal.UseExceptions()
    dataset = gdal.OpenEx(path, gdal.OF_VECTOR | gdal.OF_UPDATE, open_options=["AUTO_REPACK=NO"])
    dataset.GetLayer(0).DeleteFeature(0)
    dataset = None


def change_dbf_replace(path):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_WRITE)
    dbf.delete(table[0])
    table.pack()
    table.append(("Dodan Izvana", None))
    table.close()


READERS = {"dbfread": read_dbfread, "dbf": read_dbf, "gdal": read_gdal,
           "shapelib": read_shapelib}
WRITERS = {"dbf": write_dbf, "gdal": write_gdal, "shapelib": write_shapelib}
CHANGES = {"dbf-rename": change_dbf_rename, "gdal-delete": change_gdal_delete,
           "dbf-replace": change_dbf_replace}


def main():
    sys.stdout.reconfigure(encoding="latin-1", newline="\n")
    sys.stdin.reconfigure(encoding="latin-1")
    if len(sys.argv) != 4 or sys.argv[1] not in ("read", "write", "change"):
        sys.exit(__doc__)
    action, peer, path = sys.argv[1:]
    if action == "read":
        for text in READERS[peer](path):
            print(text)
        return
    if action == "change":
        CHANGES[peer](path)
        return
    people = []
    for text in sys.stdin.read().splitlines():
        name, _, date = text.rpartition("|")
        people.append((name, datetime.date.fromisoformat(date) if date else None))
    WRITERS[peer](path, people)


if __name__ == "__main__":
    main()
