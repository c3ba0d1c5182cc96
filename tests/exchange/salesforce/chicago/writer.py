#!/usr/bin/env python3
"""Files of the ST-Chicago exchange written apart from the program, from the
store's description alone (UTF-8, CR LF, four blanks a level).

  writer.py registers DESCRIPTION.json SETGRK SH
      -> registers.xml: the rests, one SKU per code with stock at the
         account in the order the catalogue first gives the code, and the
         debts of the invoices the reference keeps, in the invoices' order
  writer.py references DESCRIPTION.json SETGRK SH [LISTS]
      -> references.xml: the own organisations, the buyers of the chosen
         groups, the account, the groups and managers, the goods groups,
         the goods with stock at the account with their base price and the
         ";"-separated additional lists' prices, and the fixed sections
  writer.py documents DESCRIPTION.json SETGRK SH START END [CODE=REPLACEMENT]
      -> the client documents file of the days START <= day < END
         (yyyy-mm-dd): posted invoices of a positive quantity, returns of a
         negative one, posted receipts; every list and every goods group
The report date is the tests' clock.
"""
import datetime
import json
from xml.sax.saxutils import escape
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "reports", "fixture"))
import chicago  # noqa: E402

PERIOD = chicago.NOW.strftime("%d.%m.%y")


def quantity(q):
    """Two decimals, none for a whole quantity."""
    return "%d" % q if q == int(q) else "%.2f" % q


def registers(desc, setgrk, sh):
    want = chicago.expect(desc, setgrk, sh)
    out = ['<?xml version="1.0" encoding="utf-8" ?>', "<registers>"]

    def value(tag, text, level):
        out.append("    " * level + "<%s>%s</%s>" % (tag, text, tag))

    out.append("    <rests>")
    seen = []
    for card in desc.get("stock", []):
        code = str(int(card["model"]))
        if code in want["rests"] and code not in seen:
            seen.append(code)
    for code in seen:
        out.append("        <SKU>")
        value("skucode", code, 3)
        value("storecode", str(sh), 3)
        value("firmcode", "101", 3)
        value("period", PERIOD, 3)
        value("quantity", quantity(want["rests"][code]["quantity"]), 3)
        out.append("        </SKU>")
    out.append("    </rests>")
    out.append("    <debts>")
    for inv in desc.get("invoices", []):
        n = str(inv["n"])
        if n not in want["debts"]:
            continue
        kod = str(inv["kod"])
        out.append("        <debt>")
        for tag in ("buypointcode", "buyercode", "counteragentcode"):
            value(tag, kod, 3)
        value("firmcode", "101", 3)
        value("currencycode", "Рубль", 3)
        value("doccode", n, 3)
        value("docinfo", "%s %02d.%02d.%02d" % (n, inv.get("d", 1), inv.get("m", 1), inv.get("g", 24)), 3)
        value("amount", "%.2f" % want["debts"][n], 3)
        out.append("        </debt>")
    out.append("    </debts>")
    out.append("</registers>")
    return "".join(line + "\r\n" for line in out)


def groups_of(desc):
    return {c["kod"]: c.get("gr") for c in desc["directory"]["clients"]}


def documents(desc, setgrk, sh, start, end, repl=None):
    chosen = {int(x) for x in setgrk.split(";") if x}
    group = groups_of(desc)
    replace = dict([repl.split("=", 1)]) if repl else {}
    out = ['<?xml version="1.0" encoding="utf-8" ?>', "<documents>"]

    def value(tag, text, level):
        out.append("    " * level + "<%s>%s</%s>" % (tag, text, tag))

    def employee(kod):
        code = str(group.get(kod, 0))
        return replace.get(code) or code

    def in_period(doc):
        d = datetime.date(chicago.year(doc.get("g", 24)), doc.get("m", 1), doc.get("d", 1))
        return start <= d < end

    def posted(doc):
        return doc["n"] > 0 and doc.get("f1", True) and doc.get("f2", True) and in_period(doc)

    def head(doc):
        value("innercode", "", 3)
        value("outercode", str(doc["n"]), 3)
        value("innerparentcode", "0", 3)
        value("outerparentcode", "", 3)
        value("date", "%02d.%02d.%02d" % (doc.get("d", 1), doc.get("m", 1), doc.get("g", 24)), 3)
        for tag in ("docno", "printdocnum", "prndocnum"):
            value(tag, str(doc["n"]), 3)
        value("creatorcode", "", 3)
        value("deleted", "0", 3)

    def sale(inv, entry, ret):
        kod = inv["kod"]
        out.append("        <%s>" % entry)
        head(inv)
        value("firmcode", str(inv.get("org_code", 0) + 101), 3)
        value("routecode", "", 3)
        value("employeecode", employee(kod), 3)
        value("comment", "", 3)
        value("storecode", str(sh), 3)
        value("buypointcode", str(kod) if group.get(kod) in chosen else "0", 3)
        value("buyercode", str(kod), 3)
        value("counteragentcode", str(kod), 3)
        value("currencycode", "Рубль", 3)
        value("bw", "0", 3)
        value("paytypecode", "1", 3)
        if not ret:
            value("discountRate", "0", 3)
            value("usevatrate", "1", 3)
            value("includevat", "1", 3)
        out.append("            <body>")
        for ln in inv["lines"]:
            kol, czg = ln.get("kol", 0), ln.get("czg", 0)
            out.append("                <item>")
            value("SKUcode", str(int(ln["nn"])), 5)
            value("unitcode", "1", 5)
            value("unitfactor", "1", 5)
            if ret:
                value("quantity", "%.2f" % abs(kol), 5)
                value("price", "%.2f" % czg, 5)
                value("amount", "%.2f" % abs(kol * czg), 5)
                value("VATAmount", "0", 5)
                value("Overdue", "0", 5)
            else:
                value("quantity", "%.2f" % kol, 5)
                value("priceDiscount", "%.2f" % czg, 5)
                value("price", "%.2f" % czg, 5)
                value("pricetypecode", "базовый", 5)
                value("discountRate", "0", 5)
                value("discountAmount", "0", 5)
                value("amount", "%.2f" % (kol * czg), 5)
                value("VATRate", "1", 5)
                value("VATAmount", "0", 5)
            out.append("                </item>")
        out.append("            </body>")
        out.append("        </%s>" % entry)

    for lst, entry, sign in (("invoices", "invoice", 1), ("skusReturns", "skusReturn", -1)):
        out.append("    <%s>" % lst)
        for inv in desc.get("invoices", []):
            if posted(inv) and sign * sum(ln.get("kol", 0) for ln in inv["lines"]) > 0:
                sale(inv, entry, sign < 0)
        out.append("    </%s>" % lst)
    out.append("    <skusreceipts>")
    for rec in desc.get("receipts", []):
        if not posted(rec) or sum(ln.get("kol", 0) for ln in rec["lines"]) <= 0:
            continue
        out.append("        <skusreceipt>")
        head(rec)
        value("employeecode", employee(rec["k_p"]), 3)
        value("storecode", str(sh), 3)
        value("ownjuridicalpersoncode", str(rec.get("org_code", 0) + 101), 3)
        out.append("            <body>")
        for ln in rec["lines"]:
            out.append("                <item>")
            value("SKUcode", str(int(ln["nn"])), 5)
            value("unitcode", "1", 5)
            value("unitfactor", "1", 5)
            value("quantity", "%.2f" % ln.get("kol", 0), 5)
            value("price", "%.2f" % ln.get("cz", 0), 5)
            out.append("                </item>")
        out.append("            </body>")
        out.append("        </skusreceipt>")
    out.append("    </skusreceipts>")
    out.append("</documents>")
    return "".join(line + "\r\n" for line in out)


def references(desc, setgrk, sh, lists):
    want = chicago.expect(desc, setgrk, sh, lists)
    chosen = {int(x) for x in setgrk.split(";") if x}
    d = desc["directory"]
    clean = chicago.clean
    out = ['<?xml version="1.0" encoding="utf-8" ?>', "<references>"]

    def value(tag, text, level):
        out.append("    " * level + "<%s>%s</%s>" % (tag, escape(text), tag))

    def entry(tag, fields, level=2, nested=()):
        out.append("    " * level + "<%s>" % tag)
        for k, v in fields:
            value(k, v, level + 1)
        for lst, item, items in nested:
            out.append("    " * (level + 1) + "<%s>" % lst)
            for f in items:
                entry(item, f, level + 2)
            out.append("    " * (level + 1) + "</%s>" % lst)
        out.append("    " * level + "</%s>" % tag)

    def section(tag, body):
        out.append("    <%s>" % tag)
        body()
        out.append("    </%s>" % tag)

    orgs = [(101 + i, o) for i, o in enumerate(d.get("orgs", []))]
    buyers = [c for c in d["clients"] if c["kod"] >= 1001 and c.get("name", "").strip() and c.get("gr") in chosen]

    def firms():
        for code, o in orgs:
            entry("firm", [("code", str(code)), ("name", clean(o.get("name", ""))), ("deleted", "0"),
                           ("bankaccount", o.get("rs", "")), ("ownjuridicalpersoncode", str(code))])

    def persons():
        for code, o in orgs:
            a = clean(o.get("adress", ""))
            entry("ownjuridicalperson", [("code", str(code)), ("name", clean(o.get("name", ""))), ("deleted", "0"),
                                         ("address", a), ("factaddess", a), ("postindex", ""),
                                         ("phone", clean(o.get("tel", ""))), ("juridicalname", clean(o.get("name", ""))),
                                         ("INN", o.get("inn", ""))] +
                  [(k, "") for k in ("INNNumber", "VATStatus", "chiefcode", "accountantcode", "cashiercode")])

    def card(c):
        return str(c["kod"]), clean(c.get("name", "")), clean(c.get("adress", "")), clean(c.get("tel", ""))

    def buyer_list():
        for c in buyers:
            k, n, a, t = card(c)
            entry("buyer", [("code", k), ("producercode", ""), ("name", n), ("deleted", "0"), ("address", a),
                            ("postindex", ""), ("phone", t), ("contactperson", ""), ("pricetypecode", "базовый"),
                            ("creditlimit", ""), ("creditdeadline", "")],
                  nested=[("counteragents", "counteragent", [[("counteragentcode", k)]])])

    def counteragents():
        for c in buyers:
            k, n, a, t = card(c)
            entry("counteragent", [("code", k), ("producercode", ""), ("name", n), ("deleted", "0"), ("address", a),
                                   ("postindex", ""), ("phone", t), ("type", "0"), ("juridicalname", n),
                                   ("INN", c.get("inn", "")), ("INNNumber", ""), ("VATStatus", "F"),
                                   ("bankaccount", "")])

    def buypoints():
        for c in buyers:
            k, n, a, t = card(c)
            entry("buypoint", [("code", k), ("producercode", ""), ("name", n), ("deleted", "0"), ("buyercode", k),
                               ("buypointtypecode", ""), ("address", a), ("postindex", ""), ("phone", t),
                               ("contactperson", ""), ("juridicalname", n), ("discountRate", "0"),
                               ("pricetypecode", "базовый"), ("creditlimit", ""), ("creditdeadline", "")],
                  nested=[("attributes", "attribute", [[("attributecode", "КодТТвУС"), ("name", "Код ТТ в УС"),
                                                         ("valuetype", "string"), ("value", k)]])])

    def stores():
        entry("store", [("code", str(sh)), ("name", d["accounts"].get(str(sh), "")), ("deleted", "0"),
                        ("storekeepercode", ""), ("storetype", "2")])

    def employees():
        rest = [(k, "") for k in ("firstname", "lastname", "middlename", "address", "factaddress", "INN", "passport",
                                  "phone")]
        for code in sorted(chosen):
            entry("employee", [("code", str(code)), ("name", clean(d["groups"].get(str(code), ""))), ("deleted", "0")] +
                  rest)
        for m in desc["named_lists"].get("mgname.dat", []):
            if m.get("nom", 0) >= 1:
                entry("employee", [("code", "M-%d" % m["kod"]), ("name", clean(m["name"])), ("deleted", "0")] + rest)

    def groups():
        for g in desc["named_lists"].get("grname.dat", []):
            if g.get("nom", 0) >= 1:
                entry("SKUgroup", [("code", str(g["kod"])), ("name", clean(g["name"])), ("deleted", "0"),
                                   ("parentcode", "")])

    def skus():
        seen = []
        for c in desc.get("stock", []):
            code = str(int(c["model"]))
            if code in want["skus"] and code not in [x for x, _ in seen]:
                seen.append((code, c))
        for code, c in seen:
            sku = want["skus"][code]
            prices = []
            for name in ["базовый"] + list(lists):
                for pay in ("1", "2", "3"):
                    prices.append([("pricetypecode", name), ("paytypecode", pay), ("unitcode", "1"),
                                   ("price", "%.2f" % sku["prices"][name])])
            entry("SKU", [("code", code), ("name", sku["name"]), ("deleted", "0"), ("article", clean(c.get("name5", ""))),
                          ("shortname", sku["name"]), ("parentcode", str(c.get("s", 0))), ("SKUType", "30"),
                          ("baseunitcode", "1"), ("activeunitcode", "1"), ("weight", "%.3f" % c.get("mip2", 0)),
                          ("VATRateCode", "4"), ("countrycode", ""), ("GTD", "")],
                  nested=[("units", "unit", [[("code", "1"), ("rate", "1"), ("barcode", "")]]),
                          ("prices", "price", prices)])

    def fixed(tag, rows):
        return lambda: [entry(tag, r) for r in rows]

    price_types = [[("code", n), ("name", "Базовый" if n == "базовый" else n), ("deleted", "0"), ("basecode", "0"),
                    ("rate", "0"), ("currencycode", "Рубль")] for n in ["базовый"] + list(lists)]
    vat = [[("code", c), ("name", n), ("deleted", "0"), ("rate", r)]
           for c, n, r in (("1", "Без НДС", "0"), ("2", "НДС10", "10"), ("3", "НДС20", "20"), ("4", "НДС18", "18"))]
    for tag, body in (("firms", firms), ("ownjuridicalpersons", persons), ("buyers", buyer_list),
                      ("counteragents", counteragents), ("buypoints", buypoints), ("stores", stores),
                      ("employees", employees), ("SKUgroups", groups), ("SKUs", skus),
                      ("units", fixed("unit", [[("code", "1"), ("name", "Штука"), ("deleted", "0"), ("shortname", "шт.")]])),
                      ("currencies", fixed("currency", [[("code", "Рубль"), ("name", "Рубль"), ("deleted", "0"),
                                                         ("currencycode", "810"), ("notation", "Руб."),
                                                         ("isbasecurrency", "1"), ("rate", "1")]])),
                      ("VATRates", fixed("VATRate", vat)), ("pricetypes", fixed("pricetype", price_types))):
        section(tag, body)
    out.append("</references>")
    return "".join(line + "\r\n" for line in out)


def main():
    desc = json.load(open(sys.argv[2], encoding="utf-8"))
    if sys.argv[1] == "references":
        lists = [x for x in sys.argv[5].split(";") if x] if len(sys.argv) > 5 else []
        text = references(desc, sys.argv[3], int(sys.argv[4]), lists)
    elif sys.argv[1] == "registers":
        text = registers(desc, sys.argv[3], int(sys.argv[4]))
    else:
        day = lambda t: datetime.date.fromisoformat(t)  # noqa: E731
        text = documents(desc, sys.argv[3], int(sys.argv[4]), day(sys.argv[5]), day(sys.argv[6]),
                         sys.argv[7] if len(sys.argv) > 7 else None)
    sys.stdout.buffer.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
