// The sales structure's order of the rows and their shares.
#include "reports/sales/hits/HitSale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/ByteOrder.h"
#include "base/Prefetch.h"
#include "base/text/CodePage.h"
#include "reports/sales/SalesText.h"
#include "reports/sales/hits/HitSaleParts.h"

namespace lmw::reports {

namespace hitsale {

double measure(int code, const TRepObVed& r) {
  switch (code) {
    case 1: return r.rrs;
    case 2: return r.rrs - r.rzs;
    case 3: return r.rk;
    case 4: return r.mip != 0 ? r.rk / r.mip : 0;
    case 5: return r.rk * r.mip2;
    default: return 0;
  }
}

}  // namespace hitsale

namespace {

using namespace salestext;

// The part of a name its order goes by.
QStringView nameKeyPart(const QString& n, bool fromHyphen) {
  if (!fromHyphen) return n;
  const int at = int(n.indexOf(QLatin1Char('-')));
  return at < 0 ? QStringView(n) : QStringView(n).mid(at, 30);
}
QByteArray nameKey(const QString& n, bool fromHyphen) {
  // Names order by their stored (Windows-1251) bytes.
  const QStringView v = nameKeyPart(n, fromHyphen);
  QByteArray out(v.size(), Qt::Uninitialized);
  cp::toCp1251(v, out.data());
  return out;
}
}  // namespace

int THitSale::StGRepCompXE(const TRepObVed& a, const TRepObVed& b) const {
  if (C.CBoxDivGr && a.gr != b.gr) return a.gr < b.gr ? -1 : 1;
  if (RealCodeSort == 0) {
    const bool fromHyphen = !C.CBoxDivGr && C.CBoxSpecSort;
    return nameKey(a.name, fromHyphen) > nameKey(b.name, fromHyphen) ? 1 : -1;
  }
  return hitsale::measure(RealCodeSort, a) >= hitsale::measure(RealCodeSort, b) ? -1 : 1;
}

void THitSale::sortRowsNow() { sortRowsBy(RealCodeSort, -1); }

void THitSale::sortRowsBy(int code, int tieCode) {
  // The order of StGRepCompXE by code, rows equal by it in tieCode's order
  // (when one is given), further ties in the rows' present order. Each row's
  // measures, group and name key are taken once, side by side with its
  // place, so that the comparisons read no row.
  const size_t n = StGRep.size();
  if (tieCode == code) tieCode = -1;
  struct Key {
    double v, t;
    uint32_t i, at, len;
    uint8_t gr;
  };
  const bool fromHyphen = !C.CBoxDivGr && C.CBoxSpecSort;
  const bool byName = code == 0 || tieCode == 0;
  if (code != 0 || tieCode < 0) {
    sortRowsByBytes(code, tieCode, fromHyphen);
    return;
  }
  std::vector<Key> keys(n);
  // The rows' name keys side by side in one buffer, as QByteArray orders
  // them (bytes unsigned, then length), when an order goes by names.
  std::string bytes;
  for (size_t i = 0; i < n; ++i) {
    const TRepObVed& r = *StGRep[i];
    Key& k = keys[i];
    k.v = code > 0 ? hitsale::measure(code, r) : 0;
    k.t = tieCode > 0 ? hitsale::measure(tieCode, r) : 0;
    k.i = uint32_t(i);
    k.gr = r.gr;
    k.at = uint32_t(bytes.size());
    k.len = 0;
    if (byName) {
      const QStringView v = nameKeyPart(r.name, fromHyphen);
      k.len = uint32_t(v.size());
      bytes.resize(bytes.size() + size_t(v.size()));
      cp::toCp1251(v, bytes.data() + k.at);
    }
  }
  auto name = [&](const Key& k) { return std::string_view(bytes.data() + k.at, k.len); };
  // -1: a goes first, 1: b does, 0: equal by this key.
  auto compare = [&](int c, double va, double vb, const Key& a, const Key& b) {
    if (c == 0) {
      const int k = name(a).compare(name(b));
      return k < 0 ? -1 : k > 0 ? 1 : 0;
    }
    if (c < 0) return 0;  // no such key: every row equal, as they stand
    return va > vb ? -1 : vb > va ? 1 : 0;
  };
  const bool divGr = C.CBoxDivGr;
  std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (divGr && a.gr != b.gr) return a.gr < b.gr;
    const int first = compare(code, a.v, b.v, a, b);
    if (first != 0 || tieCode < 0) return first < 0;
    return compare(tieCode, a.t, b.t, a, b) < 0;
  });
  std::vector<std::unique_ptr<TRepObVed>> sorted;
  sorted.reserve(n);
  for (const Key& k : keys) sorted.push_back(std::move(StGRep[k.i]));
  StGRep = std::move(sorted);
}

namespace {

// A measure's eight bytes that order as the measure does, the greatest
// first: the sign turned so that the bits order as unsigned numbers, then
// all of them flipped, written high byte first. Zero of either sign is one
// key, as the comparison has them equal.
void putDescending(std::string& to, double v) {
  if (v == 0) v = 0;
  uint64_t b;
  std::memcpy(&b, &v, 8);
  b = ~(b >> 63 ? ~b : b | uint64_t(1) << 63);
  for (int s = 56; s >= 0; s -= 8) to.push_back(char(uint8_t(b >> s)));
}

}  // namespace

void THitSale::sortRowsByBytes(int code, int tieCode, bool fromHyphen) {
  // Each row's key as bytes that order as StGRepCompXE's keys do: the group
  // (when dividing by groups), the measure, the tie's measure or its name
  // bytes last, so that a name's length decides only among equal names.
  // Then counted out (the order of equal keys kept) instead of compared.
  const size_t n = StGRep.size();
  std::string bytes;
  std::vector<uint32_t> at(n + 1);
  for (size_t i = 0; i < n; ++i) {
    // The rows lie apart: the figures of the one a few on are asked for,
    // and the name of a nearer one (its address is in its row by then).
    if (i + 8 < n) {
      prefetchLine(StGRep[i + 8].get());
      prefetchLine(reinterpret_cast<const char*>(StGRep[i + 8].get()) + 64);
    }
    if (i + 4 < n) prefetchLine(StGRep[i + 4]->name.constData());
    const TRepObVed& r = *StGRep[i];
    at[i] = uint32_t(bytes.size());
    if (C.CBoxDivGr) bytes.push_back(char(r.gr));
    for (const int c : {code, tieCode}) {
      if (c > 0) {
        putDescending(bytes, hitsale::measure(c, r));
      } else if (c == 0) {
        const QStringView v = nameKeyPart(r.name, fromHyphen);
        const size_t from = bytes.size();
        bytes.resize(from + size_t(v.size()));
        cp::toCp1251(v, bytes.data() + from);
      }
    }
  }
  at[n] = uint32_t(bytes.size());
  const std::vector<uint32_t> order =
      OrderByBytes(n, [&](size_t i) { return std::string_view(bytes.data() + at[i], at[i + 1] - at[i]); });
  std::vector<std::unique_ptr<TRepObVed>> sorted;
  sorted.reserve(n);
  for (const uint32_t i : order) sorted.push_back(std::move(StGRep[i]));
  StGRep = std::move(sorted);
}

void THitSale::Clear() {
  // The rows would be put in the order of the present key here and then in
  // the chosen one by Sort, which keeps equal rows in the order found: Sort
  // does both at once, the present key breaking the chosen one's ties.
  tieCode_ = RealCodeSort;
  std::vector<std::unique_ptr<TRepObVed>> kept;
  for (auto& r : StGRep)
    if (std::fabs(r->rk) > 0.0001 || std::fabs(r->rzs) > 0.0001) kept.push_back(std::move(r));
  StGRep = std::move(kept);
  index_.clear();
  ListRep.clear();
}

void THitSale::Sort() {
  CodeSort = C.RGCode + 1;
  RealCodeSort = C.CBoxSortName ? 0 : CodeSort;
  sortRowsBy(RealCodeSort, tieCode_);
  tieCode_ = -1;
}

void THitSale::SetProc() {
  long double total = 0;
  for (const auto& r : StGRep) total += hitsale::measure(CodeSort, *r);
  if (zero(total)) return;
  for (auto& r : StGRep) r->proc = double(hitsale::measure(CodeSort, *r) * 100 / total);
}

}  // namespace lmw::reports
