#!/usr/bin/env python3
"""The MORVA exchange's outgoing XML files read apart from the program: each
element under the root "DataSet" as a dictionary, an invoice's "Items" as a
list of rows; the file must begin with the UTF-8 declaration.

  read_viro_xml.py FILE -> a JSON list
"""
import json
import sys
import xml.etree.ElementTree as ET

raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'), raw[:60]
root = ET.fromstring(raw)
assert root.tag == 'DataSet'


def conv(e):
    if e.tag == 'Items':
        return [{c.tag: (c.text or '') for c in r} for r in e]
    return e.text or ''


print(json.dumps([{c.tag: conv(c) for c in el} for el in root], ensure_ascii=False))
