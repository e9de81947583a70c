#!/usr/bin/env python3
"""Writes sites.csv: a sample table of many sites, made for the grader's output-bytes tests.

Fixed seed, so the table is the same every time; the table is committed beside the outputs it
gives, and is made again only when the outputs are recorded again. Among its sites: names in
Windows-1252 and in UTF-8, names with a comma, a quote, a tab, a control character or a
leading = - @, sites with too few samples, a site with a bad count and one with a bad date,
rows of another parameter and rows without a result, and ten seasons for --history.
"""
import random

rng = random.Random(26)
names = []
for i in range(120):
    names.append(b"Beach %03d" % i)
names[3] = b"Plage d\xe9but \x96 Nord"  # Windows-1252
names[7] = "Strand Süd".encode()  # UTF-8
names[11] = b"Cove, North"
names[13] = b'The "Point"'
names[17] = b"=SUM(A1)"
names[19] = b"-East Pier"
names[23] = b"@Weir"
names[29] = b"Tab\there"
names[31] = b"Bell\x07Rock"
names[37] = b"Caf\xe9 \x80 Steps"
names[41] = "Øresund ∑ Bay".encode()

bad_count = {53}
bad_date = {59}


def field(name):
    if any(c in name for c in b',"\r\n'):
        return b'"' + name.replace(b'"', b'""') + b'"'
    return name


rows = []
for index, name in enumerate(names):
    # Most sites from 2015 on, some from later seasons, a few with too few samples.
    first = 2015 + (index % 4 if index % 5 else 6)
    per_season = 3 if index % 17 == 5 else 4 + index % 6
    for year in range(first, 2025):
        for k in range(per_season):
            month = 5 + (k * 4) // per_season
            day = 1 + (index + k * 7) % 28
            value = int(rng.expovariate(1 / (30 + 40 * (index % 9))))
            kind = rng.randrange(100)
            if kind < 8:
                count = b"<10"
            elif kind < 10:
                count = b">2419.6"
            elif kind < 25:
                count = b"%d.%d" % (value, kind % 10)
            else:
                count = b"%d" % value
            parameter = b"E. coli"
            if kind % 23 == 1:
                parameter = b"Enterococci"
            elif kind % 29 == 2:
                count = b""
            date = b"%04d-%02d-%02d" % (year, month, day)
            if index in bad_count and year == 2020 and k == 1:
                count = b"lots"
            if index in bad_date and year == 2021 and k == 0:
                date = b"2021-13-40"
            rows.append((year, month, day, index, field(name) + b"," + date + b"," + parameter
                         + b"," + count))
# The sites interleaved, as an export by date lists them.
rows.sort(key=lambda row: row[:4])
with open("sites.csv", "wb") as out:
    out.write(b"Site,Sample Date,Parameter,Result\r\n")
    for row in rows:
        out.write(row[4] + b"\r\n")
