#!/usr/bin/env python3
"""Reads a sales totals file as its receiver would: the code page named on
the command line, lines ended by CR LF, six fields each followed by ";".
Prints one JSON object per line."""
import json
import sys

path, encoding = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
text = data.decode(encoding)
if text and not text.endswith("\r\n"):
    sys.exit("the last line is not ended by CR LF")
for line in text.split("\r\n")[:-1] if text else []:
    fields = line.split(";")
    if len(fields) != 7 or fields[6] != "":
        sys.exit("not six fields each followed by ';': %r" % line)
    code, name, kol, cz, avg, kmp = fields[:6]
    for n in (kol, cz, avg, kmp):
        if len(n) < 4 or "." not in n or len(n.split(".")[1]) != 2:
            sys.exit("not a number of two decimals: %r" % n)
    print(json.dumps({"code": code, "name": name, "kol": float(kol), "cz": float(cz),
                      "avg": float(avg), "kmp": float(kmp)}, ensure_ascii=False))
