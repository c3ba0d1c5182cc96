#!/usr/bin/env python3
"""Reads what the cash-mode invoice's exports wrote with the readers a user's
program would use, and prints it as JSON:
    xlsx FILE   cells (rows of texts), bold rows, column widths (openpyxl)
    ods FILE    cells (rows of texts) (odfpy)
    dbf FILE    language byte, fields with types and widths, records (dbfread)
    lcen FILE   the price-tag list's 654-byte records"""
import json
import struct
import sys


def xlsx(path):
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    rows, bold = [], []
    for r in ws.iter_rows():
        rows.append(["" if c.value is None else str(c.value) for c in r])
        if any(c.value is not None and c.font is not None and c.font.b for c in r):
            bold.append(r[0].row)
    widths = {k: v.width for k, v in ws.column_dimensions.items() if v.width}
    return {"rows": rows, "bold": bold, "widths": widths}


def ods(path):
    from odf.opendocument import load
    from odf.table import Table, TableRow, TableCell
    from odf import teletype
    doc = load(path)
    table = doc.spreadsheet.getElementsByType(Table)[0]
    rows = []
    for tr in table.getElementsByType(TableRow):
        cells = []
        for tc in tr.getElementsByType(TableCell):
            rep = int(tc.getAttribute("numbercolumnsrepeated") or 1)
            cells.extend([teletype.extractText(tc)] * min(rep, 50))
        rrep = int(tr.getAttribute("numberrowsrepeated") or 1)
        rows.extend([cells] * min(rrep, 50))
    return {"rows": rows}


def dbf(path):
    import dbfread
    with open(path, "rb") as f:
        lang = f.read(32)[29]
    # The code page the language byte names, as another program takes it.
    t = dbfread.DBF(path, char_decode_errors="strict")
    fields = [[f.name, f.type, f.length, f.decimal_count] for f in t.fields]
    recs = []
    for r in t:
        recs.append({k: (v.isoformat() if hasattr(v, "isoformat") else v) for k, v in r.items()})
    return {"lang": lang, "fields": fields, "records": recs}


def real48(b):
    if b[0] == 0:
        return 0.0
    mant = int.from_bytes(b[1:6], "little") & ((1 << 39) - 1)
    v = (1 + mant / float(1 << 39)) * 2.0 ** (b[0] - 129)
    return -v if b[5] & 0x80 else v


def sstr(b, off, n):
    ln = min(b[off], n)
    return b[off + 1:off + 1 + ln].decode("cp1251")


def lcen(path):
    data = open(path, "rb").read()
    out = []
    for i in range(0, len(data) - len(data) % 654, 654):
        r = data[i:i + 654]
        out.append({
            "Name": sstr(r, 0, 120),
            "NN": struct.unpack_from("<d", r, 121)[0],
            "Cen": struct.unpack_from("<d", r, 129)[0],
            "Nal": struct.unpack_from("<d", r, 145)[0],
            "ZCen": struct.unpack_from("<d", r, 161)[0],
            "Gr": struct.unpack_from("<i", r, 193)[0],
            "BarCode": sstr(r, 531, 30),
            "ACen2_7": real48(r[604 + 36:604 + 42]),
        })
    return {"records": out, "size": len(data)}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    print(json.dumps({"xlsx": xlsx, "ods": ods, "dbf": dbf, "lcen": lcen}[kind](path), ensure_ascii=False))


if __name__ == "__main__":
    main()
