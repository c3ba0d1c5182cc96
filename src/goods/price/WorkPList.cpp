#include "goods/price/WorkPList.h"
#include "goods/GoodsStorage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <type_traits>

#include "base/KeyBits.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "goods/price/PriceBuild.h"
#include "goods/price/PriceRows.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::goods {

// ---- The exchange sort ----

void ExchangeSortLiteral(std::vector<int>& a, const ExchangeLess& less) {
  const int n = static_cast<int>(a.size());
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (less(a[j], a[i])) std::swap(a[i], a[j]);
}

namespace {

// Positions of the minimum (the first one of equal minima is enough: only
// "is anything below v" is asked) over ranges of a.
// The order is the sort's own type: each of the many comparisons a sort of
// thousands of rows makes is inlined, not a call through std::function.
template <class Less>
class MinTree {
 public:
  MinTree(const std::vector<int>& a, const Less& less) : a_(a), less_(less) {
    n_ = 1;
    while (n_ < static_cast<int>(a.size())) n_ <<= 1;
    t_.assign(2 * n_, -1);
    for (int i = 0; i < static_cast<int>(a.size()); ++i) t_[n_ + i] = i;
    for (int i = n_ - 1; i >= 1; --i) t_[i] = pick(t_[2 * i], t_[2 * i + 1]);
  }
  void update(int p) {
    int i = (p + n_) >> 1;
    while (i >= 1) {
      t_[i] = pick(t_[2 * i], t_[2 * i + 1]);
      i >>= 1;
    }
  }
  // The first position >= from whose element is below element value v.
  int firstBelow(int from, int v) const { return find(1, 0, n_, from, v); }

 private:
  int pick(int x, int y) const {
    if (x < 0) return y;
    if (y < 0) return x;
    return less_(a_[y], a_[x]) ? y : x;
  }
  int find(int node, int lo, int hi, int from, int v) const {
    if (hi <= from || t_[node] < 0) return -1;
    if (!less_(a_[t_[node]], v)) return -1;
    if (hi - lo == 1) return lo;
    const int mid = (lo + hi) / 2;
    const int l = find(2 * node, lo, mid, from, v);
    if (l >= 0) return l;
    return find(2 * node + 1, mid, hi, from, v);
  }
  const std::vector<int>& a_;
  const Less& less_;
  int n_;
  std::vector<int> t_;
};

// An order by a number a element, keyOf[element].
struct KeyedLess {
  const std::vector<double>& keyOf;
  double key(int i) const { return keyOf[static_cast<size_t>(i)]; }
  bool operator()(int a, int b) const { return key(a) < key(b); }
};

// The minimum key over ranges of positions, for a sort by numbers: the
// nodes hold the keys themselves, so that a search compares them in place
// of asking the order for two elements' keys at each node.
class KeyMinTree {
 public:
  KeyMinTree(const std::vector<int>& a, const KeyedLess& less) {
    n_ = 1;
    while (n_ < static_cast<int>(a.size())) n_ <<= 1;
    m_.assign(2 * static_cast<size_t>(n_), std::numeric_limits<double>::infinity());
    for (size_t i = 0; i < a.size(); ++i) m_[static_cast<size_t>(n_) + i] = less.key(a[i]);
    for (int i = n_ - 1; i >= 1; --i) m_[i] = lower(m_[2 * i], m_[2 * i + 1]);
  }
  void set(int p, double key) {
    int i = p + n_;
    m_[i] = key;
    // Up to the first range whose minimum stays: those above it stay too.
    for (i >>= 1; i >= 1; i >>= 1) {
      const double m = lower(m_[2 * i], m_[2 * i + 1]);
      if (m == m_[i]) break;
      m_[i] = m;
    }
  }
  // The first position >= from whose key is below v, or -1. Only ranges
  // wholly from `from` on are looked at: keys left before it do not count.
  int firstBelow(int from, double v) const {
    if (from >= n_) return -1;
    int i = from + n_;
    // Up and to the right until a range holds a key below v...
    while (!(m_[i] < v)) {
      while (i & 1) i >>= 1;
      if (i == 0) return -1;
      ++i;
    }
    // ...then down to its first such position.
    while (i < n_) {
      i <<= 1;
      if (!(m_[i] < v)) ++i;
    }
    return i - n_;
  }

 private:
  static double lower(double x, double y) { return y < x ? y : x; }
  int n_;
  std::vector<double> m_;
};

template <class Less>
void exchangeSortBy(std::vector<int>& a, const Less& less) {
  const int n = static_cast<int>(a.size());
  if (n < 2) return;
  // Without equal keys the passes leave the keys in order, whatever the way
  // there: an ordinary sort gives the same list.
  {
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end(), [&](int x, int y) { return less(x, y); });
    bool ties = false;
    for (int i = 1; i < n && !ties; ++i) ties = !less(sorted[i - 1], sorted[i]);
    if (!ties) {
      a.swap(sorted);
      return;
    }
  }
  if constexpr (std::is_same_v<Less, KeyedLess>) {
    KeyMinTree tree(a, less);
    for (int i = 0; i + 1 < n; ++i) {
      int p = i;
      for (;;) {
        const int j = tree.firstBelow(p + 1, less.key(a[i]));
        if (j < 0) break;
        std::swap(a[i], a[j]);
        // Position i is searched no more (every search starts past it):
        // only j's key changes for those after.
        tree.set(j, less.key(a[j]));
        p = j;
      }
    }
    return;
  }
  MinTree<Less> tree(a, less);
  for (int i = 0; i + 1 < n; ++i) {
    int p = i;
    for (;;) {
      const int j = tree.firstBelow(p + 1, a[i]);
      if (j < 0) break;
      std::swap(a[i], a[j]);
      tree.update(i);
      tree.update(j);
      p = j;
    }
  }
}

}  // namespace

void ExchangeSortFast(std::vector<int>& a, const ExchangeLess& less) { exchangeSortBy(a, less); }
void ExchangeSortKeyed(std::vector<int>& a, const std::vector<double>& keyOf) { exchangeSortBy(a, KeyedLess{keyOf}); }

// ---- The post-processing ----

namespace {

double rangeNumber(const QString& text) {
  QString t = text.section(QLatin1Char('|'), 0, 0).trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : kBoundUnset;
}

bool isSet(double v) { return std::fabs(v - kBoundUnset) > 0.01; }

// A short string field's stored bytes, compared as the stored code page.
int cmpStr(StrField a, StrField b) {
  const int c = std::memcmp(a.p, b.p, static_cast<size_t>(std::min(a.len, b.len)));
  if (c != 0) return c;
  return a.len - b.len;
}
// Rows a scan asks the memory for ahead of the one it reads: each 2 KB row
// is a miss of its own.
constexpr int kAhead = 8;

QByteArray fieldBytes(StrField f) { return QByteArray(reinterpret_cast<const char*>(f.p), f.len); }

// The sort key "from the first '-' on, at most 30 characters".
QByteArray dashKey(StrField f) {
  QByteArray b = fieldBytes(f);
  const int d = b.indexOf('-');
  if (d >= 0) b = b.mid(d);
  return b.left(30);
}

template <class Row>
double wholeCode(const Row& r) {
  return std::trunc(r.model());
}

// The names of the live rows copied out once, for the name sorts: the
// comparisons then read a small buffer instead of one 2 KB row each. The
// first sixteen bytes, big-endian and zero-padded, decide most comparisons
// and agree with the byte order of the whole names where they differ.
class NameKeys {
 public:
  // Over the kept lists of w, emptied.
  NameKeys(int rows, PostProcessWork& w) : keys_(w.nameKeys), bytes_(w.nameBytes), e_(w.nameSort) {
    keys_.assign(static_cast<size_t>(rows), Key());
    bytes_.clear();
    bytes_.reserve(static_cast<size_t>(rows) * 16);
  }
  void add(int i, StrField f) {
    Key& k = keys_[static_cast<size_t>(i)];
    k.off = static_cast<uint32_t>(bytes_.size());
    k.len = static_cast<uint32_t>(f.len);
    bytes_.insert(bytes_.end(), f.p, f.p + k.len);
    k.head = leadingBytesKey(f.p, k.len);
    k.head2 = leadingBytesKey(f.p, k.len, 8);
  }
  bool less(int a, int b) const { return cmp(a, b) < 0; }
  bool same(int a, int b) const { return cmp(a, b) == 0; }
  // Sorts the rows by name on a copy of their leading bytes, with no call
  // through the exchange sort's comparison; false, and the rows left as
  // they were, when two names are equal (their order is the exchange
  // sort's to give).
  bool sortDistinct(std::vector<int>& block) const {
    using E = PostProcessWork::NameSortItem;
    std::vector<E>& e = e_;
    e.resize(block.size());
    for (size_t i = 0; i < block.size(); ++i) {
      const Key& k = keys_[static_cast<size_t>(block[i])];
      e[i] = {k.head, k.head2, block[i]};
    }
    std::stable_sort(e.begin(), e.end(), [this](const E& x, const E& y) {
      if (x.head != y.head) return x.head < y.head;
      if (x.head2 != y.head2) return x.head2 < y.head2;
      return cmp(x.row, y.row) < 0;
    });
    for (size_t i = 1; i < e.size(); ++i)
      if (e[i - 1].head == e[i].head && e[i - 1].head2 == e[i].head2 && cmp(e[i - 1].row, e[i].row) == 0) return false;
    for (size_t i = 0; i < e.size(); ++i) block[i] = e[i].row;
    return true;
  }

 private:
  using Key = PostProcessWork::NameKey;
  int cmp(int a, int b) const {
    const Key& x = keys_[static_cast<size_t>(a)];
    const Key& y = keys_[static_cast<size_t>(b)];
    if (x.head != y.head) return x.head < y.head ? -1 : 1;
    if (x.head2 != y.head2) return x.head2 < y.head2 ? -1 : 1;
    const int c = std::memcmp(bytes_.data() + x.off, bytes_.data() + y.off, std::min(x.len, y.len));
    if (c != 0) return c;
    return static_cast<int>(x.len) - static_cast<int>(y.len);
  }
  std::vector<Key>& keys_;
  std::vector<unsigned char>& bytes_;
  std::vector<PostProcessWork::NameSortItem>& e_;  // a block's keys while it sorts
};

}  // namespace

void TPriceBuild::ClearListPrice(TListPrice& r) {
  r = TListPrice();
  r.setModel(-1);
  r.setName(QStringLiteral(" "));
  r.setName2(QStringLiteral(" "));
  r.setS(1);
  r.setSub_gr(1);
  r.setSize_code(1);
  r.setColor_code(1);
  r.setMip61(1);
  r.setMip62(1);
  r.setDt_pr(EmptyPackDate);
  r.setDt_lp(EmptyPackDate);
  r.setDt_r(EmptyDate);
  r.setDatLastPr(EmptyDate);
}

namespace {

// A dropped row's code, as stored: -1 has one 6-byte form, so the bytes tell
// without decoding the number.
const TListPrice& droppedMark() {
  static const TListPrice m = [] {
    TListPrice r;
    r.setModel(-1);
    return r;
  }();
  return m;
}

TListPrice groupHeader(uint8_t s, uint8_t sek) {
  TListPrice d;
  TPriceBuild::ClearListPrice(d);
  d.setModel(-2);
  const int g = s;
  const QString name = g >= 1 && g <= 200 ? namedLists().GrupNamesLong[static_cast<size_t>(g - 1)].Name() : QString();
  d.setName((name + QString(120, QLatin1Char(' '))).left(120));
  d.setS(s);
  d.setSek(sek);
  return d;
}

}  // namespace

TListPrice TPriceBuild::MakeGroupHeader(const TListPrice& src) { return groupHeader(src.s(), src.sek()); }

int32_t TPriceBuild::GrupSortOrder(int g) {
  const int k = conds.ComBoxSort;
  if (k >= 1 && k <= 3) {
    if (!FlagLoad) {
      ini::IniFile ini(fileTable().iniSort.path);
      for (int o = 0; o < 3; ++o)
        for (int i = 1; i <= 200; ++i)
          ArOfNom[o][i] = ini.readInteger(QStringLiteral("Sort%1").arg(o + 1), QStringLiteral("Gr%1").arg(i), 250);
      FlagLoad = true;
    }
    return g >= 1 && g <= 200 ? ArOfNom[k - 1][g] : 250;
  }
  if (g < 1 || g > 200) return 2147483647 - g;
  const int32_t nom = namedLists().GrupNamesLong[static_cast<size_t>(g - 1)].Nom();
  return nom == -1 ? 2147483647 - g : nom;
}

void TPriceBuild::WorkPListFile() {
  // The rows' memory stays for the next post-processing of this list, and
  // they are written in their new order where they lie (no second list).
  ReadListInto(keptRows_);
  const std::vector<int>& order = workPListOrder(keptRows_);
  writeListInOrder(keptRows_, order, work().headers);
}

template <class Rows>
const std::vector<int>& postProcessOrder(TPriceBuild& p, Rows& rows, PostProcessWork& w) {
  const Globals& g = globals();
  const TPriceConds& c = p.conds;
  TMask& zm = p.zm;
  zm.KMin = rangeNumber(c.EdKMin);
  zm.KMax = rangeNumber(c.EdKMax);
  zm.SumMin = rangeNumber(c.EdSumMin);
  zm.SumMax = rangeNumber(c.EdSumMax);
  const int n = rows.size();

  // Merge: a row joins the first earlier row of its code that nothing keeps
  // apart from it (what the pairwise pass over all rows does).
  const bool sizeColor = c.CBoxSizeColor && g.OptUseComplect;
  auto apart = [&](const auto& a, const auto& b) {
    return (zm.Detal && a.ps() != b.ps()) || (zm.UCen && a.p_c() != b.p_c()) ||
           (zm.ZCen && a.z_c() != b.z_c()) || (zm.Dat && a.dt_r() != b.dt_r()) ||
           (zm.DivDate && a.dt_pr() != b.dt_pr()) || (zm.DivSek && a.sek() != b.sek()) || a.s() != b.s() ||
           (zm.FOpt && a.opt() != b.opt()) || (zm.FOpt2 && a.opt2() != b.opt2()) ||
           (zm.FOpt3 && a.opt3() != b.opt3()) || (zm.FOpt4 && a.opt4() != b.opt4()) ||
           (zm.FCen1 && a.snac(1) != b.snac(1)) || (zm.FCen2 && a.snac(2) != b.snac(2)) ||
           (c.CBoxTovOrg && a.org_code() != b.org_code()) ||
           (sizeColor && (a.size_code() != b.size_code() || a.color_code() != b.color_code()));
  };
  // The rows still in the list, kept beside them so that the later passes
  // need not read every row again; the names are taken in the same first
  // pass (the passes drop rows but change no name).
  std::vector<char>& alive = w.alive;
  alive.assign(static_cast<size_t>(n), 0);
  auto dropRow = [&](int i) {
    rows.drop(i);
    alive[static_cast<size_t>(i)] = 0;
  };
  NameKeys names(n, w);
  {
    // The live rows grouped by code, each group in list order: a row is
    // merged only with earlier rows of its own code.
    std::vector<std::pair<double, int>>& byCode = w.byCode;
    byCode.clear();
    byCode.reserve(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      if (j + kAhead < n) {
        __builtin_prefetch(rows.prefetchAt(j + kAhead));
        __builtin_prefetch(rows.prefetchAt(j + kAhead) + kName);
      }
      if (!rows.live(j)) continue;
      alive[static_cast<size_t>(j)] = 1;
      byCode.emplace_back(rows[j].model(), j);
      names.add(j, rows.str(j, kName));
    }
    if (!std::is_sorted(byCode.begin(), byCode.end())) std::sort(byCode.begin(), byCode.end());  // cards often lie by code
    std::vector<int>& list = w.list;  // the unmerged rows of the current code
    for (size_t g = 0; g < byCode.size();) {
      size_t e = g + 1;
      while (e < byCode.size() && byCode[e].first == byCode[g].first) ++e;
      if (e - g > 1) {
        list.clear();
        for (size_t x = g; x < e; ++x) {
          const int xj = byCode[x].second;
          auto&& rj = rows[xj];
          bool merged = false;
          for (int i : list) {
            auto&& ri = rows[i];
            if (apart(ri, rj)) continue;
            ri.setKol(ri.kol() + rj.kol());
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(rj)>, TListPrice>) {
              // A six-byte figure is zero exactly when its exponent byte is:
              // the accounts the row holds are found from those bytes, not
              // from 200 figures decoded.
              const unsigned char* k6 = rj.data() + kAccountsAt;
              for (int k = 1; k <= 200; ++k)
                if (k6[(k - 1) * 6] != 0) ri.setK(k, ri.K(k) + rj.K(k));
            } else {
              for (int k = 1; k <= 200; ++k)
                if (rj.K(k) != 0) ri.setK(k, ri.K(k) + rj.K(k));
            }
            ri.setR_kol(ri.r_kol() + rj.r_kol());
            ri.setBox1(ri.box1() + rj.box1());
            ri.setBox2(ri.box2() + rj.box2());
            ri.setBox3(ri.box3() + rj.box3());
            dropRow(xj);
            merged = true;
            break;
          }
          if (!merged) list.push_back(byCode[x].second);
        }
      }
      g = e;
    }
  }

  // Each filter's pass runs only when the filter is on: a pass touches
  // every row of a large list.
  const bool ranges = zm.FreeOnly == 1 || isSet(zm.KMin) || isSet(zm.KMax) || isSet(zm.SumMin) || isSet(zm.SumMax);
  for (int i = 0; i < n && ranges; ++i) {
    if (!rows.live(i)) continue;
    auto&& r = rows[i];
    bool drop = false;
    if (zm.FreeOnly == 1 && r.kol() - r.r_kol() == 0) drop = true;
    if (!drop && (isSet(zm.KMin) || isSet(zm.KMax))) {
      if (isSet(zm.KMin) && r.kol() < zm.KMin) drop = true;
      if (isSet(zm.KMax) && r.kol() > zm.KMax) drop = true;
    }
    if (!drop && (isSet(zm.SumMin) || isSet(zm.SumMax))) {
      auto out = [&](double sum) {
        return (isSet(zm.SumMin) && sum < zm.SumMin) || (isSet(zm.SumMax) && sum > zm.SumMax);
      };
      if (zm.UCen && out(r.kol() * r.p_c())) drop = true;
      if (!drop && zm.ZCen == 1 && out(r.kol() * r.z_c())) drop = true;
    }
    if (drop) dropRow(i);
  }
  auto procBound = [](const QString& text, double& v) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = t.toDouble(&ok);
    if (!ok) v = -101;
    return v >= -100;
  };
  double pmin = 0, pmax = 0;
  const bool useMin = procBound(c.EdProcMin, pmin), useMax = procBound(c.EdProcMax, pmax);
  for (int i = 0; i < n && (useMin || useMax); ++i) {
    if (!rows.live(i)) continue;
    auto&& r = rows[i];
    if (r.z_c() == 0) continue;
    const double m = (r.p_c() - r.z_c()) * 100 / r.z_c();
    if ((useMin && m < pmin) || (useMax && m > pmax)) dropRow(i);
  }
  if (c.CBoxMinOstZ)
    for (int i = 0; i < n; ++i)
      if (rows.live(i) && rows[i].min_kl() <= rows[i].kol()) dropRow(i);
  if (c.CBoxOnlyDKDM)
    for (int i = 0; i < n; ++i)
      if (rows.live(i) && rows[i].art3() == 0) dropRow(i);

  // Additional processing: the pair tests need an equal key, so the pairs
  // are looked for within the rows of one key, in list order.
  const int work = c.ComBoxDopWork;
  if (work >= 1 && work <= 11) {
    std::vector<int> liveRows;
    for (int i = 0; i < n; ++i)
      if (rows.live(i)) liveRows.push_back(i);
    for (int i : liveRows) rows[i].setFUse(work == 3);
    // The key every matching pair shares.
    auto keyOf = [&](int i) -> QByteArray {
      auto&& r = rows[i];
      switch (work) {
        case 1: case 5: case 6:
          return QByteArray::number(r.model(), 'g', 17);
        case 2: case 3: case 4: case 10:
          return QByteArray::number(wholeCode(r), 'g', 17);
        case 7: case 8:
          return fieldBytes(rows.str(i, kName));
        case 9:
          return fieldBytes(rows.str(i, kName6));
        case 11:
          return cp::toCp1251(r.name5().trimmed());
        default:
          return {};
      }
    };
    const int cdc = zm.CodeDopCen;
    auto pair = [&](int ia, int ib) {
      auto&& a = rows[ia];
      auto&& b = rows[ib];
      auto sameStr = [&](int off) { return cmpStr(rows.str(ia, off), rows.str(ib, off)) == 0; };
      switch (work) {
        case 1:
          return (a.z_c() != b.z_c() && zm.ZCen == 1) || (a.p_c() != b.p_c() && zm.UCen) || a.ps() != b.ps();
        case 2: return !sameStr(kName);
        case 4: return !sameStr(kName6);
        case 5: return a.snac(5) != b.snac(5);
        case 6:
          if (cdc >= 1 && cdc <= 7) return a.snac(cdc) != b.snac(cdc);
          if (cdc >= 8 && cdc <= 14) return a.snac2(cdc - 7) != b.snac2(cdc - 7);
          return false;
        case 7: return !sameStr(kName6);
        case 8: return wholeCode(a) != wholeCode(b);
        case 9: return wholeCode(a) != wholeCode(b);
        case 10: return a.sub_gr() != b.sub_gr();
        case 11: return !a.name5().trimmed().isEmpty();
        default: return false;
      }
    };
    std::map<QByteArray, std::vector<int>> groups;
    for (int i : liveRows) groups[keyOf(i)].push_back(i);
    for (auto& [key, members] : groups) {
      if (work == 11 && key.isEmpty()) continue;
      const int m = static_cast<int>(members.size());
      for (int x = 0; x + 1 < m; ++x)
        for (int y = x + 1; y < m; ++y) {
          auto&& a = rows[members[x]];
          auto&& b = rows[members[y]];
          if (work == 3) {
            if (a.dt_pr() == b.dt_pr()) continue;
            const bool aOlder = a.dt_pr() < b.dt_pr();
            (aOlder ? a : b).setFUse(false);
            (aOlder ? b : a).setFUse(true);
          } else if (pair(members[x], members[y])) {
            a.setFUse(true);
            b.setFUse(true);
          }
        }
    }
    for (int i : liveRows)
      if (!rows[i].FUse()) dropRow(i);
  }

  if (c.CBoxTovOrgPrh) rows.loadOrgPrh(p);

  // Sorting. Dropped rows never move, so the live rows are sorted on their
  // own and the dropped ones left out (the write drops them anyway).
  // The rows left, with their group order.
  std::vector<int>& order = w.order;
  order.clear();
  order.reserve(static_cast<size_t>(n));
  std::vector<int32_t>& grp = w.grp;
  grp.assign(static_cast<size_t>(zm.GItog == 1 ? n : 0), 0);
  for (int i = 0; i < n; ++i) {
    if (!alive[static_cast<size_t>(i)]) continue;
    order.push_back(i);
    if (zm.GItog == 1) grp[i] = p.GrupSortOrder(rows[i].s());
  }
  const int m = static_cast<int>(order.size());
  std::vector<QByteArray> key5, keySpec;
  if (c.CBoxSortName5) {
    key5.resize(n);
    for (int i : order) key5[i] = dashKey(rows.str(i, kName5));
  }
  if (c.CBoxSpecSort) {
    keySpec.resize(n);
    for (int i : order) keySpec[i] = dashKey(rows.str(i, kName));
  }
  const bool bySek = zm.FSortS, byGrp = zm.GItog == 1;
  auto R = [&](int i) -> decltype(auto) { return rows[i]; };
  auto G = [&](int i) { return byGrp ? grp[static_cast<size_t>(i)] : 0; };
  std::vector<uint8_t>& sekOf = w.sekOf;
  sekOf.assign(static_cast<size_t>(bySek ? n : 0), 0);
  if (bySek)
    for (int i : order) sekOf[static_cast<size_t>(i)] = R(i).sek();
  auto S = [&](int i) { return sekOf[static_cast<size_t>(i)]; };
  // A pass's order by one field of the rows, the field read once a row (its
  // values, whole numbers and the code, are exact as doubles), for the rows
  // of each block of more than one as it is sorted: a row alone in its block
  // needs no key, and in a list of distinct names every block of the pass
  // within equal names is one row, where reading each row's field was a read
  // of every card again in the list's order. The order holds the one list of
  // keys: each block's are made just before it is sorted.
  std::vector<double>& keyOf = w.keyOf;
  p.sortKeysRead = 0;
  auto byField = [&](auto field) {
    keyOf.resize(static_cast<size_t>(n));
    return [&, field](const std::vector<int>& block) {
      for (int i : block) keyOf[static_cast<size_t>(i)] = static_cast<double>(field(R(i)));
      p.sortKeysRead += static_cast<qint64>(block.size());
      return KeyedLess{keyOf};
    };
  };
  // One pass: blocks of rows that the provisos let exchange lie together
  // (the earlier passes sorted by them), so each block is sorted alone.
  // less compares two rows, or makes the keys of a block's rows and gives
  // their order.
  auto pass = [&](const auto& sameBlock, const auto& less, bool nameOrder = false) {
    int start = 0;
    while (start < m) {
      int end = start + 1;
      while (end < m && sameBlock(order[start], order[end])) ++end;
      if (end - start > 1) {
        std::vector<int>& block = w.block;
        block.assign(order.begin() + start, order.begin() + end);
        if (!nameOrder || !names.sortDistinct(block)) {
          if constexpr (std::is_invocable_v<decltype(less), const std::vector<int>&>)
            exchangeSortBy(block, less(block));
          else
            exchangeSortBy(block, less);
        }
        std::copy(block.begin(), block.end(), order.begin() + start);
      }
      start = end;
    }
  };
  auto all = [](int, int) { return true; };
  auto prov = [&](int a, int b) {
    return (!bySek || S(a) == S(b)) && (!byGrp || G(a) == G(b));
  };
  auto byName = [&](int a, int b) { return names.less(a, b); };
  if (bySek) pass(all, byField([](const auto& r) { return r.sek(); }));
  if (byGrp)
    pass([&](int a, int b) { return !bySek || S(a) == S(b); }, [&] {
      keyOf.resize(static_cast<size_t>(n));
      for (int i : order) keyOf[static_cast<size_t>(i)] = G(i);
      return KeyedLess{keyOf};
    }());
  if (g.UseSortN) {
    pass(prov, byField([](const auto& r) { return r.sn(); }));
    pass([&](int a, int b) { return prov(a, b) && R(a).sn() == R(b).sn(); }, byName, true);
  } else {
    if (c.CheckBoxSortCode) pass(prov, byField([](const auto& r) { return r.model(); }));
    if (c.CBoxSortName5) pass(prov, [&](int a, int b) { return key5[a] < key5[b]; });
    if (c.CheckBoxSortPst) {
      pass(prov, byField([](const auto& r) { return r.ps(); }));
      pass([&](int a, int b) { return prov(a, b) && R(a).ps() == R(b).ps(); }, byName, true);
    }
    if (!c.CheckBoxSortCode && !c.CBoxSortName5 && !c.CheckBoxSortPst) {
      pass(prov, byName, true);
      pass([&](int a, int b) { return prov(a, b) && names.same(a, b); },
           byField([](const auto& r) { return r.dt_lp(); }));
    }
    if (c.CBoxSpecSort) pass(all, [&](int a, int b) { return keySpec[a] < keySpec[b]; });
  }

  std::vector<TListPrice>& headers = w.headers;
  headers.clear();
  if (zm.GItog == 1 && zm.FGrName) {
    std::vector<int>& withHeads = w.withHeads;
    withHeads.clear();
    withHeads.reserve(static_cast<size_t>(m) + 201);
    int prevGroup = -1;
    for (int i : order) {
      auto&& r = rows[i];
      if (r.s() != prevGroup) {
        headers.push_back(groupHeader(r.s(), r.sek()));
        withHeads.push_back(-static_cast<int>(headers.size()));
      }
      prevGroup = r.s();
      withHeads.push_back(i);
    }
    order.swap(withHeads);
  }
  return order;
}

template const std::vector<int>& postProcessOrder(TPriceBuild&, FullRows&, PostProcessWork&);
template const std::vector<int>& postProcessOrder(TPriceBuild&, CardRows&, PostProcessWork&);

const std::vector<int>& TPriceBuild::workPListOrder(std::vector<TListPrice>& rows) {
  FullRows full(rows);
  return postProcessOrder(*this, full, work());
}

bool FullRows::live(int i) const { return std::memcmp(rows_[static_cast<size_t>(i)].data(), droppedMark().data(), 6) != 0; }
void FullRows::drop(int i) { TPriceBuild::ClearListPrice(rows_[static_cast<size_t>(i)]); }
void FullRows::loadOrgPrh(TPriceBuild& p) { goodsStorage().loadOrgPrh(p, rows_); }

void TPriceBuild::WorkPList(std::vector<TListPrice>& rows) {
  std::vector<int> order = workPListOrder(rows);
  const std::vector<TListPrice>& headers = work().headers;
  if (!headers.empty()) {
    std::vector<TListPrice> outRows;
    outRows.reserve(order.size());
    for (int i : order) outRows.push_back(i < 0 ? headers[static_cast<size_t>(-i - 1)] : rows[static_cast<size_t>(i)]);
    rows.swap(outRows);
    return;
  }
  // The dropped rows go, the order follows the live rows to their new
  // places, and is then applied in place, cycle by cycle: the list may be
  // large.
  {
    const FullRows full(rows);
    std::vector<int> at(rows.size(), -1);
    size_t w = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (!full.live(static_cast<int>(r))) continue;
      if (w != r) rows[w] = rows[r];
      at[r] = static_cast<int>(w++);
    }
    rows.resize(w);
    for (int& i : order) i = at[static_cast<size_t>(i)];
  }
  const int m = static_cast<int>(rows.size());
  std::vector<char> done(static_cast<size_t>(m), 0);
  for (int start = 0; start < m; ++start) {
    if (done[static_cast<size_t>(start)] || order[static_cast<size_t>(start)] == start) continue;
    TListPrice keep = rows[static_cast<size_t>(start)];
    int at = start;
    for (;;) {
      done[static_cast<size_t>(at)] = 1;
      const int from = order[static_cast<size_t>(at)];
      if (from == start) {
        rows[static_cast<size_t>(at)] = keep;
        break;
      }
      rows[static_cast<size_t>(at)] = rows[static_cast<size_t>(from)];
      at = from;
    }
  }
}

}  // namespace lmw::goods
