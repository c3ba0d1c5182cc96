#!/usr/bin/env python3
"""Reads a tax e-document's goods and parties as the operator's software
would (the parser decodes by the declaration): prints JSON with "goods"
(each "name quantity price sum with tax", sorted), "total" (the sum with
tax of every ВсегоОпл, or of TORG-12's ВсегоНакл), the INN of the seller ("seller") and of the
buyer ("buyer"), and the marking codes of each goods line ("marks", each
"name kind code", sorted; kind КИЗ, НомУпак or ИдентТрансУпак)."""
import json
import sys
import xml.etree.ElementTree as ET


def inn(root, tag):
    for party in root.iter(tag):
        for e in party.iter():
            for k in ("ИННЮЛ", "ИННФЛ"):
                if e.get(k):
                    return e.get(k)
    return ""


def main():
    root = ET.fromstring(open(sys.argv[1], "rb").read())
    goods = sorted("%s %s %s %s" % (t.get("НаимТов"), t.get("КолТов"), t.get("ЦенаТов"), t.get("СтТовУчНал"))
                   for t in root.iter("СведТов"))
    total = [t.get("СтТовУчНалВсего") for t in root.iter("ВсегоОпл")]
    # TORG-12 names its lines СвТов (quantity Нетто, price Цена) and its
    # parties Поставщик and Плательщик.
    goods += sorted("%s %s %s %s" % (t.get("НаимТов"), t.get("Нетто"), t.get("Цена"), t.get("СумУчНДС"))
                    for t in root.iter("СвТов"))
    total += [t.get("СумУчНДСВс") for t in root.iter("ВсегоНакл")]
    marks = []
    for t in root.iter("СведТов"):
        for ident in t.iter("НомСредИдентТов"):
            if ident.get("ИдентТрансУпак"):
                marks.append("%s ИдентТрансУпак %s" % (t.get("НаимТов"), ident.get("ИдентТрансУпак")))
            for e in ident:
                marks.append("%s %s %s" % (t.get("НаимТов"), e.tag, e.text))
    print(json.dumps({"goods": goods, "total": total, "seller": inn(root, "СвПрод") or inn(root, "Поставщик"),
                      "buyer": inn(root, "СвПокуп") or inn(root, "Плательщик"),
                      "marks": sorted(marks)},
                     ensure_ascii=False))


if __name__ == "__main__":
    main()
