#!/usr/bin/env python3
"""The veterinary documents a file-mode build makes from a data folder,
worked out apart from the program (python3 vet_build.py FOLDER CACHE.db
FROM TO ACCOUNT ORG OWNER SITE TODAY DAYCOUNT; dates yyyy-mm-dd, TO left
out): the folder's sales invoices read by their own layout (folder.py), the
cache's stock entries and linked buyers by Python's sqlite3. One line
"document code entry quantity" per document line, sorted as texts.

The rule: an entry is a candidate when it is linked to goods, has volume,
may be shipped, has a known unit and does not expire before TODAY plus
DAYCOUNT days; its balance is its volume over its factor. Candidates go by
goods code, then expiry date. Taken invoices (posted, complete, in the
range, of the account and organisation, to a linked buyer) are walked in
file order; each line with a quantity takes the first candidate of its code
whose expiry date is the line's own and whose balance holds the quantity,
else the first whose balance holds it. A document has one line per entry
taken, of the quantities of the invoice lines that took it."""
import datetime
import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "reports", "fixture"))
import folder as fo  # noqa: E402


def day(text):
    return datetime.date.fromisoformat(text[:10]) if text else None


def packed(key, today):
    """A line's packed date: day, month and (two-digit year + 20, wrapping
    at 100) in decimal places; its year in the hundred years from 50 before
    today's. None for the keys that mean none, or no day."""
    if key in (0, 100101, 200101) or key < 0:
        return None
    yy, m, d = (key // 10000 + 80) % 100, key // 100 % 100, key % 100
    base = today.year - 50
    y = base // 100 * 100 + yy
    if y < base:
        y += 100
    try:
        return datetime.date(y, m, d)
    except ValueError:
        return None


def main():
    base, cache, d1, d2, account, org, owner, site, today, count = sys.argv[1:11]
    d1, d2, today = day(d1), day(d2), day(today)
    account, org = int(account), int(org)
    limit = today + datetime.timedelta(days=int(count))
    db = sqlite3.connect(cache)
    units = {r[0] for r in db.execute("SELECT MERA_GUID FROM MERCURY_MERA")}
    buyers = {r[0] for r in db.execute("SELECT LOCAL_CODE FROM MERCURY_KL")}
    cand = []
    for guid, unit, exp, kf, ost, code, stop in db.execute(
            "SELECT TOV_GUID, TOV_MERA_GUID, TOV_EXP_DAT, TOV_KF, TOV_OST, LOCAL_CODE, FLAG_STOP FROM MERCURY_TOV "
            "WHERE ITEMS_GUID = ? AND OWNER_GUID = ?", (site, owner)):
        e = day(exp)
        if unit not in units or not code or code <= 0 or not ost or ost <= 0 or stop or e is None or e < limit:
            continue
        cand.append({"guid": guid, "code": code, "exp": e, "left": ost / kf if kf else ost})
    cand.sort(key=lambda c: (c["code"], c["exp"]))
    out = []
    for h in fo.docs(base, "nz_a.dat", fo.NAKL, "nt_a.dat", fo.invoice):
        if h["n"] <= 0 or not h["f1"] or not h["f2"] or h["h"] != account or h["org_code"] != org:
            continue
        try:
            d = datetime.date(2000 + h["g"], h["m"], h["d"])
        except ValueError:
            continue
        if not (d1 <= d < d2) or h["kod"] not in buyers:
            continue
        taken = {}
        for ln in h["lines"]:
            kol = ln["kol"]
            if kol <= 0:
                continue
            code = int(ln["nn"])
            own = packed(ln["dt_r"], today)
            fits = [c for c in cand if c["code"] == code and c["left"] >= kol and c["exp"] == own]
            fits = fits or [c for c in cand if c["code"] == code and c["left"] >= kol]
            if not fits:
                continue
            fits[0]["left"] -= kol
            taken[fits[0]["guid"]] = taken.get(fits[0]["guid"], 0) + kol
        for guid, kol in taken.items():
            out.append((h["n"], code_of(cand, guid), guid, kol))
    for t in sorted("%d %d %s %.3f" % r for r in out):
        print(t)


def code_of(cand, guid):
    return next(c["code"] for c in cand if c["guid"] == guid)


if __name__ == "__main__":
    main()
