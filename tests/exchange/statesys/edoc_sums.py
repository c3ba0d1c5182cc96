#!/usr/bin/env python3
"""Checks the sums of a tax e-document as a receiver does, from the file
alone: each line's value without VAT plus its VAT makes its value with VAT,
the VAT agrees with the rate, quantity times price makes the value (within
the rounding of the price), and the totals are the sums of the lines to the
kopeck. Knows the transfer document and the tax invoice (ТаблСчФакт), the
TORG-12 waybill (Таблица) and the correction document (ТаблКСчФ). Prints
one line per fault and exits 1 when there is any, prints "ok" otherwise."""
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal

CENT = Decimal("0.01")
faults = []


def dec(node, attr):
    v = node.get(attr)
    if v is None:
        faults.append("%s: no %s" % (node.tag, attr))
        return Decimal(0)
    return Decimal(v.strip())


def rate_of(text):
    """The rate of "20%", "20" or "без НДС" (None)."""
    t = (text or "").strip()
    if t == "без НДС" or not t:
        return None
    return Decimal(t.rstrip("%"))


def vat_child(node):
    """The VAT written under a СумНал-like element: (value, written as none)."""
    if node is None:
        return Decimal(0), True
    for c in node:
        if c.tag == "БезНДС":
            return Decimal(0), True
        return Decimal(c.text.strip()), False
    return Decimal(0), True


def check_line(where, qty, price, net, vat, gross, rate, none):
    if net + vat != gross:
        faults.append("%s: %s + %s != %s" % (where, net, vat, gross))
    if rate is None or none:
        if vat != 0:
            faults.append("%s: VAT %s without a rate" % (where, vat))
    elif abs(net * rate / 100 - vat) > Decimal("0.011") + abs(qty) * Decimal("0.005") * rate / 100:
        faults.append("%s: VAT %s is not %s%% of %s" % (where, vat, rate, net))
    if price is not None and abs(qty * price - net) > abs(qty) * Decimal("0.005") + CENT:
        faults.append("%s: %s x %s is not %s" % (where, qty, price, net))


def invoice_table(tab):
    tn = tv = tg = Decimal(0)
    for i, t in enumerate(tab.findall("СведТов"), 1):
        net, gross = dec(t, "СтТовБезНДС"), dec(t, "СтТовУчНал")
        vat, none = vat_child(t.find("СумНал"))
        check_line("line %d" % i, dec(t, "КолТов"), dec(t, "ЦенаТов"), net, vat, gross, rate_of(t.get("НалСт")), none)
        tn, tv, tg = tn + net, tv + vat, tg + gross
    all_ = tab.find("ВсегоОпл")
    vat, _ = vat_child(all_.find("СумНалВсего"))
    for name, want, got in (("net", tn, dec(all_, "СтТовБезНДСВсего")), ("VAT", tv, vat),
                            ("gross", tg, dec(all_, "СтТовУчНалВсего"))):
        if want != got:
            faults.append("total %s %s, lines make %s" % (name, got, want))


def torg12_table(tab, root):
    tn = tv = tg = tq = Decimal(0)
    for i, t in enumerate(tab.findall("СвТов"), 1):
        net, vat, gross = dec(t, "СумБезНДС"), dec(t, "СумНДС"), dec(t, "СумУчНДС")
        qty = dec(t, "Нетто")
        check_line("line %d" % i, qty, dec(t, "Цена"), net, vat, gross, rate_of(t.get("СтавкаНДС")), False)
        tn, tv, tg, tq = tn + net, tv + vat, tg + gross, tq + qty
    all_ = tab.find("ВсегоНакл")
    for name, want, got in (("net", tn, dec(all_, "СумБезНДСВс")), ("VAT", tv, dec(all_, "СумНДСВс")),
                            ("gross", tg, dec(all_, "СумУчНДСВс"))):
        if want != got:
            faults.append("total %s %s, lines make %s" % (name, got, want))
    out = root.find("Документ/СвТНО/ОтпускГруз")
    if out is not None and dec(out, "СумОтпуск") != tg:
        faults.append("СумОтпуск %s, lines make %s" % (out.get("СумОтпуск"), tg))


def correction_table(tab):
    up = [Decimal(0)] * 3
    down = [Decimal(0)] * 3
    for i, t in enumerate(tab.findall("СведТов"), 1):
        net, gross = t.find("СтТовБезНДС"), t.find("СтТовУчНал")
        vb, nb = vat_child(t.find("СумНалДо"))
        va, na = vat_child(t.find("СумНалПосле"))
        for when, q, p, r, v, none, key in (("before", "КолТовДо", "ЦенаТовДо", "НалСтДо", vb, nb, "СтоимДоИзм"),
                                            ("after", "КолТовПосле", "ЦенаТовПосле", "НалСтПосле", va, na,
                                             "СтоимПослеИзм")):
            check_line("line %d %s" % (i, when), dec(t, q), dec(t, p), dec(net, key), v, dec(gross, key),
                       rate_of(t.get(r)), none)
        for node, k in ((net, 0), (gross, 2)):
            d = dec(node, "СтоимПослеИзм") - dec(node, "СтоимДоИзм")
            inc, dcr = node.get("СтоимУвел"), node.get("СтоимУм")
            if d > 0 and (inc is None or Decimal(inc) != d or dcr is not None):
                faults.append("line %d %s: increase %s, after - before %s" % (i, node.tag, inc, d))
            if d < 0 and (dcr is None or Decimal(dcr) != -d or inc is not None):
                faults.append("line %d %s: decrease %s, before - after %s" % (i, node.tag, dcr, -d))
            if d == 0 and (inc or dcr) and Decimal(inc or dcr) != 0:
                faults.append("line %d %s: a change of %s with none" % (i, node.tag, inc or dcr))
            if d > 0:
                up[k] += d
            else:
                down[k] -= d
        dv = va - vb
        diff = t.find("СумНалРазн")
        written = Decimal(0)
        if diff is not None and len(diff):
            written = Decimal(diff[0].text.strip()) * (1 if diff[0].tag == "СумУвел" else -1)
        if written != dv:
            faults.append("line %d: VAT difference %s, after - before %s" % (i, written, dv))
        if dv > 0:
            up[1] += dv
        else:
            down[1] -= dv
    for name, sums in (("ВсегоУвел", up), ("ВсегоУм", down)):
        all_ = tab.find(name)
        if all_ is None:
            if any(sums):
                faults.append("%s missing for %s" % (name, sums))
            continue
        vat, _ = vat_child(all_.find("СумНал"))
        for what, want, got in (("net", sums[0], dec(all_, "СтТовБезНДСВсего")), ("VAT", sums[1], vat),
                                ("gross", sums[2], dec(all_, "СтТовУчНалВсего"))):
            if want != got:
                faults.append("%s %s %s, lines make %s" % (name, what, got, want))


def main():
    root = ET.fromstring(open(sys.argv[1], "rb").read())
    doc = root.find("Документ")
    if doc.find("ТаблСчФакт") is not None:
        invoice_table(doc.find("ТаблСчФакт"))
    elif doc.find("ТаблКСчФ") is not None:
        correction_table(doc.find("ТаблКСчФ"))
    elif doc.find("СвТНО/ТН/Таблица") is not None:
        torg12_table(doc.find("СвТНО/ТН/Таблица"), root)
    else:
        faults.append("no table of goods")
    for f in faults:
        print(f)
    if not faults:
        print("ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
