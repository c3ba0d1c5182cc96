#!/usr/bin/env python3
"""Reads a tax e-document as the operator's software would: the bytes are
decoded by the encoding the declaration names, then each argument
"PATH@ATTR" (an ElementTree path below the root, "." for the root) prints
the attribute's value in brackets, or "<missing>" when the element or the
attribute is not there; "PATH" alone prints the element's text."""
import sys
import xml.etree.ElementTree as ET


def main():
    raw = open(sys.argv[1], "rb").read()
    head = raw.split(b"?>", 1)[0]
    if b'encoding="windows-1251"' not in head:
        print("<not windows-1251>")
        return 1
    root = ET.fromstring(raw)  # the parser decodes by the declaration
    for arg in sys.argv[2:]:
        path, _, attr = arg.partition("@")
        node = root if path == "." else root.find(path)
        if node is None:
            print("<missing>")
        elif attr:
            print("[%s]" % node.attrib[attr] if attr in node.attrib else "<missing>")
        else:
            print("[%s]" % (node.text or ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
