#!/usr/bin/env python3
"""The peer of the grid's CSV export benchmark: Python's csv.writer writing the same rows to memory.

Usage: bench_grid_export_peer.py <rows> <repeats> [native|texts]
Builds the records the benchmark's grid shows, then for each repeat writes them all with csv.writer
(';' between cells, every cell quoted, CR LF between rows) into an io.StringIO and prints the seconds
that loop took, one line per repeat. "native" (the default) holds the records as Python values (int,
str, float, datetime.date) and formats the price and the day as the grid shows them inside the timed
loop, as a program exporting its records would; "texts" formats every cell before the timer, so only
the writer is timed.
"""
import csv
import datetime
import io
import sys
import time


def records(count):
    out = []
    for i in range(1, count + 1):
        day = datetime.date(2000 + i % 25, 1 + i % 12, 1 + i % 28)
        note = 'said "ok"; left' if i % 10 == 0 else "note %d" % i
        out.append((i, "Пациент %d" % i, i % 97, i * 0.25, day, note))
    return out


def shown(record):
    """The cells as the grid shows them: the price to 15 significant digits, the day as dd.mm.yyyy."""
    ident, name, qty, price, day, note = record
    return (ident, name, qty, format(price, ".15g"), day.strftime("%d.%m.%Y"), note)


def write_native(writer, data):
    writer.writerows(shown(record) for record in data)


def write_texts(writer, data):
    writer.writerows(data)


def main():
    count, repeats = int(sys.argv[1]), int(sys.argv[2])
    mode = sys.argv[3] if len(sys.argv) > 3 else "native"
    data = records(count)
    if mode == "texts":
        data = [[str(cell) for cell in shown(record)] for record in data]
        write = write_texts
    else:
        write = write_native
    for _ in range(repeats):
        buffer = io.StringIO()
        start = time.perf_counter()
        writer = csv.writer(buffer, delimiter=";", quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        write(writer, data)
        elapsed = time.perf_counter() - start
        print("%.9f" % elapsed, flush=True)


if __name__ == "__main__":
    main()
