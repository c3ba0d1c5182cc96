#!/usr/bin/env python3
"""The car report of the route-forming windows, computed apart from the
program: one row per car of the invoices on a route (ordered by car code)
with its invoices, clients, points, places, weight, value, purchase value,
the trip cost written between braces in the car's name and its percentage
of the value. Prints the rows' cells as JSON."""
import json
import sys


def dash(width, decimals, x):
    if x == 0:
        return "- ".rjust(width)
    return ("%.*f" % (decimals, x)).rjust(width)


def trip_cost(name):
    a, b = name.find("{"), name.find("}")
    if a < 0 or b < 0 or b <= a + 1:
        return None
    try:
        return float(name[a + 1:b].strip())
    except ValueError:
        return None


def main():
    desc = json.load(open(sys.argv[1], encoding="utf-8"))
    y, m, d = desc["date"].split("-")
    day = "%s.%s.%s" % (d, m, y[2:])
    cars = {int(k): v for k, v in desc["cars"].items()}
    points = {int(k): v for k, v in desc["points"].items()}
    rows = {}
    for inv in desc["invoices"]:
        value = sum(l["kol"] * l["czg"] for l in inv["lines"])
        cost = sum(l["kol"] * l["cz"] for l in inv["lines"])
        weight = sum(l["kol"] * l["kmp2"] for l in inv["lines"])
        inv["_sums"] = (value, cost, weight)
        if inv["statusR"] != 1:
            continue
        r = rows.setdefault(inv["car"], {"docs": 0, "boxes": 0, "weight": 0.0, "sum": 0.0, "sumz": 0.0})
        r["docs"] += 1
        r["boxes"] += inv["boxes"]
        r["weight"] += weight
        r["sum"] += value
        r["sumz"] += cost
    out = []
    for car in sorted(rows):
        r = rows[car]
        name = cars.get(car, "") if 1 <= car <= 200 else "(нет)"
        mine = [i for i in desc["invoices"] if i["car"] == car]
        clients = len({i["kod"] for i in mine})
        spots = len({tuple(points.get(i["kod"], [0, 0])) for i in mine})
        c = trip_cost(name)
        if c is None or r["sum"] == 0:
            cen = proc = 0.0
        else:
            cen, proc = c, c * 100 / r["sum"]
        out.append([day, name, "  %d" % r["docs"], "  %d" % clients, "  %d" % spots, "  %d" % r["boxes"],
                    "  " + dash(10, 1, r["weight"]), "  " + dash(10, 2, r["sum"]), "  " + dash(10, 2, r["sumz"]),
                    "  " + dash(10, 2, cen), "  " + dash(10, 1, proc)])
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    main()
