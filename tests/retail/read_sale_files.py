#!/usr/bin/env python3
"""Reads a discount or client list file of a data folder (fsyssale, fsyssb,
ftovsale, or a 51-byte client list: fsalekl, fbl, fwl, fnackl, fkredkl)
and prints one JSON line per record, decoding the 6-byte reals itself;
with --check-sorted it fails unless the file is in the order the look-ups
rely on."""
import json
import struct
import sys


def real48(b, off):
    e = b[off]
    if e == 0:
        return 0.0
    mant = int.from_bytes(b[off + 1:off + 6], "little")
    sign = -1.0 if mant & (1 << 39) else 1.0
    mant &= (1 << 39) - 1
    return sign * (1.0 + mant / float(1 << 39)) * 2.0 ** (e - 129)


def sstr(b, off, n):
    ln = min(b[off], n)
    return b[off + 1:off + 1 + ln].decode("cp1251")


def sale(r):
    return {"Code": struct.unpack_from("<i", r, 0)[0], "Name": sstr(r, 4, 40), "Sale": real48(r, 45)}


def syssale(r):
    return {"Sum": real48(r, 0), "Sale": real48(r, 6)}


def syssb(r):
    d = {"Sum": real48(r, 0)}
    for i in range(5):
        d["Sale%d" % (i + 1)] = real48(r, 6 + 6 * i)
    return d


def tovsale(r):
    return {"NN": real48(r, 0), "Sum": real48(r, 6), "Sale": real48(r, 12), "Name": sstr(r, 18, 40)}


KINDS = {"fsyssale": (12, syssale, lambda d: (d["Sum"],)),
         "fsyssb": (36, syssb, lambda d: (d["Sum"],)),
         "ftovsale": (59, tovsale, lambda d: (d["NN"], d["Sum"])),
         "sale": (51, sale, lambda d: (d["Name"].encode("cp1251"),))}


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    kind, path = args[0], args[1]
    size, conv, key = KINDS[kind]
    data = open(path, "rb").read()
    if len(data) % size:
        sys.exit("torn file: %d bytes" % len(data))
    recs = [conv(data[i:i + size]) for i in range(0, len(data), size)]
    if "--check-sorted" in sys.argv:
        keys = [key(d) for d in recs]
        if keys != sorted(keys):
            sys.exit("not sorted: %r" % keys)
    for d in recs:
        print(json.dumps(d, ensure_ascii=False))


main()
