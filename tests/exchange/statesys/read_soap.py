#!/usr/bin/env python3
"""Reads a SOAP request as the service would: namespace-aware.

Prints the prefixes the envelope declares, in order ("NS a b c"), then one
line per element in document order, "prefix:local=text" (the element's own
text, stripped), with "@name=value" lines for its attributes. Fails when an
element's namespace is not the one its prefix stands for in the service's
schema, or the file does not start with the UTF-8 byte-order mark.
"""
import sys
from xml.dom import minidom

ORIGIN = "http://api.vetrf.ru"
PATHS = {
    "v2": "/schema/cdm/registry/ws-definitions/v2",
    "base": "/schema/cdm/base", "bs": "/schema/cdm/base",
    "v21": "/schema/cdm/dictionary/v2", "v22": "/schema/cdm/dictionary/v2", "dt": "/schema/cdm/dictionary/v2",
    "ws": "/schema/cdm/application/ws-definitions", "apldef": "/schema/cdm/application/ws-definitions",
    "app": "/schema/cdm/application", "apl": "/schema/cdm/application",
    "merc": "/schema/cdm/mercury/g2b/applications/v2",
    "vet": "/schema/cdm/mercury/vet-document/v2", "vd": "/schema/cdm/mercury/vet-document/v2",
    "com": "/schema/cdm/argus/common", "ent": "/schema/cdm/cerberus/enterprise", "ikar": "/schema/cdm/ikar",
    "prod": "/schema/cdm/argus/production", "shp": "/schema/cdm/argus/shipment",
}
SOAP = "http://schemas.xmlsoap.org/soap/envelope/"


def main():
    raw = open(sys.argv[1], "rb").read()
    if not raw.startswith(b"\xef\xbb\xbf"):
        sys.exit("no byte-order mark")
    if b"\n" in raw.replace(b"\r\n", b""):
        sys.exit("a line does not end in CR LF")
    doc = minidom.parseString(raw[3:])
    env = doc.documentElement
    order = [a for a in env.attributes.keys() if a.startswith("xmlns:")]
    # minidom keeps the attributes in document order
    print("NS " + " ".join(a[6:] for a in order))
    out = []

    def walk(e):
        want = SOAP if e.prefix == "soapenv" else ORIGIN + PATHS[e.prefix]
        if e.namespaceURI != want:
            sys.exit("%s in %s, not %s" % (e.tagName, e.namespaceURI, want))
        leaf = not any(c.nodeType == c.ELEMENT_NODE for c in e.childNodes)
        text = "".join(c.data for c in e.childNodes if c.nodeType == c.TEXT_NODE) if leaf else ""
        out.append("%s=%s" % (e.tagName, text))
        for k, v in e.attributes.items():
            if not k.startswith("xmlns"):
                out.append("@%s=%s" % (k, v))
        for c in e.childNodes:
            if c.nodeType == c.ELEMENT_NODE:
                walk(c)

    walk(env)
    sys.stdout.write("\n".join(out) + "\n")


main()
