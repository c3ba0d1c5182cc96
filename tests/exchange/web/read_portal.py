#!/usr/bin/env python3
"""Reads what the direct-orders portal and the CRM import leave, as a peer
would: the JSON data sets a portal receives, and the money operations of a
data folder's balans.dat (739-byte records).

  read_portal.py json FILE     one line per row of "data", keys sorted
  read_portal.py money FILE    one line per live operation
"""
import json
import struct
import sys


def real48(b):
    if b[0] == 0:
        return 0.0
    sign = -1.0 if b[5] & 0x80 else 1.0
    mant = int.from_bytes(bytes(b[1:5]) + bytes([b[5] & 0x7F]), "little")
    return sign * (1.0 + mant / float(1 << 39)) * 2.0 ** (b[0] - 129)


def text(b):
    n = b[0]
    return bytes(b[1:1 + n]).decode("cp1251")


def money(path):
    data = open(path, "rb").read()
    size = 739
    for pos in range(len(data) // size):
        r = data[pos * size:(pos + 1) * size]
        n = struct.unpack_from("<i", r, 192)[0]
        if n < 0:
            continue
        print("n=%d d=%d m=%d g=%d KodI=%d KodP=%d NameP=%s Sum=%.2f DocKod=%d CodeB=%d DocNom=%d Coment=%s Coment2=%s"
              % (n, r[2], r[3], r[4], struct.unpack_from("<i", r, 731)[0], struct.unpack_from("<i", r, 735)[0],
                 text(r[40:71]), real48(r[172:178]), r[180], r[191], struct.unpack_from("<i", r, 196)[0],
                 text(r[71:172]), text(r[720:731])))


def rows(path):
    raw = open(path, "rb").read()
    doc = json.loads(raw.decode("utf-8"))
    assert list(doc.keys()) == ["data"], doc.keys()
    for row in doc["data"]:
        print(json.dumps(row, ensure_ascii=False, sort_keys=True))


if __name__ == "__main__":
    {"json": rows, "money": money}[sys.argv[1]](sys.argv[2])
