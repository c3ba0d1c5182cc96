#!/usr/bin/env python3
"""Reads the card sale file (219-byte records) or the sales log (548-byte
records) of a data folder and prints them as JSON lines, independently of
the program's own record classes."""
import json
import struct
import sys


def sstr(b, off, n):
    ln = min(b[off], n)
    return b[off + 1:off + 1 + ln].decode("cp1251")


def dissale(r):
    return {
        "ID": struct.unpack_from("<i", r, 0)[0],
        "number": struct.unpack_from("<i", r, 4)[0],
        "typecard": struct.unpack_from("<i", r, 8)[0],
        "code_shop": sstr(r, 12, 10),
        "docum": struct.unpack_from("<i", r, 31)[0],
        "name": sstr(r, 35, 120),
        "code1": sstr(r, 156, 20),
        "code2": sstr(r, 177, 20),
        "count": struct.unpack_from("<d", r, 198)[0],
        "sum": struct.unpack_from("<d", r, 206)[0],
        "proc": struct.unpack_from("<i", r, 214)[0],
        "FlagLoad": r[218],
    }


def nkllog(r):
    return {
        "Code1": sstr(r, 0, 20),
        "Code2": sstr(r, 21, 20),
        "NameT": sstr(r, 42, 120),
        "Count": struct.unpack_from("<d", r, 163)[0],
        "RCen": struct.unpack_from("<d", r, 171)[0],
        "WorkCode": struct.unpack_from("<i", r, 203)[0],
        "UID": sstr(r, 207, 50),
        "FlagLoad": r[258],
        "DocNom": struct.unpack_from("<i", r, 267)[0],
        "KlCode": struct.unpack_from("<i", r, 271)[0],
        "CardNom": struct.unpack_from("<i", r, 396)[0],
        "CardProc": struct.unpack_from("<i", r, 404)[0],
        "CodeTT": sstr(r, 408, 10),
    }


def main():
    kind, path = sys.argv[1], sys.argv[2]
    size, conv = (219, dissale) if kind == "dissale" else (548, nkllog)
    data = open(path, "rb").read()
    if len(data) % size:
        sys.exit("torn file: %d bytes" % len(data))
    for i in range(0, len(data), size):
        print(json.dumps(conv(data[i:i + size]), ensure_ascii=False))


main()
