// The goods list to fill: loading in both storage modes, the reduction of
// zero-stock batches, group rows, sort orders, colours and the incremental
// search.
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "base/Rounding.h"
#include "base/text/SmallPoint.h"
#include "common/DocLineOrder.h"
#include "common/PleaseWait.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "common/StGCollectBlock.h"
#include "db/dm/Goods.h"
#include "docs/DocStandart.h"
#include "docs/DocStandartStorage.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"
#include "platform/sys/Cores.h"

namespace lmw {

namespace {

constexpr double kEps = 0.000001;
bool isZero(double x) { return std::fabs(x) < kEps; }

QString codeKey(double nn) { return QString::number(static_cast<qint64>(std::trunc(nn))); }

// The item's position in a sorted list of texts, -1 when absent.
int findSorted(const QStringList& list, const QString& key) {
  auto it = std::lower_bound(list.begin(), list.end(), key);
  return (it != list.end() && *it == key) ? static_cast<int>(it - list.begin()) : -1;
}
void addSorted(QStringList& list, const QString& key) {
  auto it = std::lower_bound(list.begin(), list.end(), key);
  if (it == list.end() || *it != key) list.insert(it, key);
}

// Whole-part decimal of a group or mark in a ";" list.
bool inList(const QString& list, int v) {
  return (QLatin1Char(';') + list + QLatin1Char(';'))
      .contains(QLatin1Char(';') + QString::number(v) + QLatin1Char(';'));
}

// Short strings compare as their bytes.
int compareRaw(const QByteArray& x, const QByteArray& y);
int compareBytes(const QString& a, const QString& b) { return compareRaw(cp::toCp1251(a), cp::toCp1251(b)); }
int compareRaw(const QByteArray& x, const QByteArray& y) {
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  const int c = std::memcmp(x.constData(), y.constData(), static_cast<size_t>(n));
  return c != 0 ? c : int(x.size() - y.size());
}
int sign(bool after) { return after ? 1 : -1; }

QString pad(int width, qint64 v) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

double saleOf(const std::vector<TSaleRec>& sales, double nn) {
  auto it = std::lower_bound(sales.begin(), sales.end(), nn, [](const TSaleRec& r, double v) { return r.nn < v; });
  return (it != sales.end() && it->nn == nn) ? it->kol : 0;
}

// The parts of a mapped load made at once on kept threads: one for each
// 12,288 cards, at most four and no more than the cores.
constexpr int kMostLoadParts = 4;
int LoadParts(qint64 cards) { return sys::partsOnCores(std::min<qint64>(cards / 12288, kMostLoadParts)); }

// Whether the standard order's key is fastKey below: the load into an
// emptied list and the key of one item must agree on it.
bool rawKeyOrder(const Globals& g) {
  return g.ConfigCode != QStringLiteral("Tarin") && !g.UseSpecSort && !g.UseSortGrup;
}

// The key of the usual orders straight from the record's bytes: the stored
// name (a short string of 120 characters at 612), after the code and the
// section when the list shows codes. Written into the caller's buffer, since
// a key is made for every item of the list.
constexpr int kFastKeyMax = 192;

// v zero-padded to Width digits at buf + n (wider when it needs more).
template <int Width>
void putPadded(char* buf, int& n, qint64 v) {
  constexpr qint64 limit = Width == 6 ? 1000000 : 1000;
  static_assert(Width == 6 || Width == 3);
  if (v >= 0 && v < limit) {  // nearly every code: the digits in place, two at a time
    const auto pair = [&](uint32_t x, int at) { std::memcpy(buf + n + at, smallpoint::kPairs + 2 * x, 2); };
    const uint32_t u = uint32_t(v);
    if constexpr (Width == 6) {
      pair(u / 10000, 0);
      pair(u / 100 % 100, 2);
      pair(u % 100, 4);
    } else {
      buf[n] = char('0' + u / 100);
      pair(u % 100, 1);
    }
    n += Width;
    return;
  }
  char d[24];
  const int len = int(std::to_chars(d, d + sizeof d, v).ptr - d);
  for (int i = len; i < Width; ++i) buf[n++] = '0';
  std::memcpy(buf + n, d, size_t(len)), n += len;
}

// Where the card keeps its quantity and the stock record its own (both
// 6-byte reals).
constexpr int kKlAt = 20, kStockKol = 0;

int fastKey(const Baz& b, bool useCode, char* buf) {
  int n = 0;
  if (useCode) {
    putPadded<6>(buf, n, static_cast<qint64>(std::trunc(b.model())));
    buf[n++] = ' ';
    putPadded<3>(buf, n, b.sek());
    buf[n++] = ' ';
  }
  const unsigned char* p = b.data() + 612;
  const int len = std::min<int>(p[0], 120);
  std::memcpy(buf + n, p + 1, size_t(len));
  return n + len;
}

// A key's first 8 bytes as a number that orders as the bytes do.
uint64_t head8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

}  // namespace

bool TDocStandart::PassListFilter(const Baz& b) const {
  const Globals& g = globals();
  if (FRec.FUse) {
    if (FRec.Sek >= 0 && b.sek() != FRec.Sek) return false;
    if (FRec.SekNot >= 0 && b.sek() == FRec.SekNot) return false;
    if (FRec.Gr >= 0 && b.s() != FRec.Gr) return false;
    if (FRec.GrNot >= 0 && b.s() == FRec.GrNot) return false;
  }
  if (Filter && SelSek != 0) {
    if (SelSek > 0 && b.sek() != SelSek) return false;
    if (SelSek < 0 && b.sek() == -SelSek) return false;
  }
  if (FlagOrg && b.org_code() != SelOrg) return false;
  if (g.FlagUseMaxSale) {
    if (!LocalGrupOnly.isEmpty() && !inList(LocalGrupOnly, b.s())) return false;
    if (!LocalGrupNot.isEmpty() && inList(LocalGrupNot, b.s())) return false;
  }
  if (g.UseMark) {
    if (!LocalMarkOnly.isEmpty() && !inList(LocalMarkOnly, b.art3())) return false;
    if (!LocalMarkNot.isEmpty() && inList(LocalMarkNot, b.art3())) return false;
  }
  return true;
}

bool TDocStandart::ListFilterPassesAll() const {
  const Globals& g = globals();
  return !FRec.FUse && !(Filter && SelSek != 0) && !FlagOrg &&
         !(g.FlagUseMaxSale && (!LocalGrupOnly.isEmpty() || !LocalGrupNot.isEmpty())) &&
         !(g.UseMark && (!LocalMarkOnly.isEmpty() || !LocalMarkNot.isEmpty()));
}

bool TDocStandart::PassQuantityBounds(double kol) const {
  if (!FRec.FUse) return true;
  if (std::fabs(FRec.MinKol + 10000) >= 0.001 && kol < FRec.MinKol) return false;
  if (std::fabs(FRec.MaxKol - 10000) >= 0.001 && kol >= FRec.MaxKol) return false;
  return true;
}

// A load into an emptied list: its items in load order, and (for the usual
// orders) their sort keys in one text, each made as its item is, while the
// card is still in the cache.
struct TBulkLoad {
  std::vector<TStGItem> items;
  std::string keys;
  std::vector<size_t> ends;  // where each item's key ends
  bool stdOrder = false, fast = false, useCode = false;
  // No item so far goes before the one ahead of it: told as each comes in,
  // while its neighbour's key is at hand, so that a load already in order
  // (the usual one) is not looked over again.
  bool inOrder = true;
};

void TDocStandart::InsertBazaItem(std::unique_ptr<TBzElem> e) {
  if (bulk_)
    InsertBazaItem(TStGItem(std::move(e)));
  else
    baza_->Insert(std::move(e));
}

void TDocStandart::InsertBazaItem(TStGItem e) {
  if (!bulk_) {
    baza_->Insert(std::move(e));  // an equal item refused is freed here
    return;
  }
  BulkAdd(*bulk_, std::move(e));
}

void TDocStandart::BulkAdd(TBulkLoad& k, TStGItem e) const {
  const TBzElem& p = *e.as<TBzElem>();
  if (k.fast) {
    char buf[kFastKeyMax];
    k.keys.append(buf, size_t(fastKey(p.b, k.useCode, buf)));
  } else if (k.stdOrder) {
    const QByteArray key = StdKey(p);
    k.keys.append(key.constData(), size_t(key.size()));
  }
  k.ends.push_back(k.keys.size());
  k.items.push_back(std::move(e));
  const size_t n = k.items.size();
  if (k.inOrder && n > 1 && BulkGoesBefore(k, n - 1, k, n - 2)) k.inOrder = false;
}

bool TDocStandart::BulkGoesBefore(const TBulkLoad& k, size_t n, const TBulkLoad& l, size_t m) const {
  // The sort's own order (FlushBulk): the keys as bytes, a shorter key
  // first, then the ties.
  const auto key = [](const TBulkLoad& b, size_t i) {
    const size_t at = i ? b.ends[i - 1] : 0;
    return std::string_view(b.keys.data() + at, b.ends[i] - at);
  };
  const std::string_view x = key(k, n), y = key(l, m);
  if (k.stdOrder && x.size() >= 8 && y.size() >= 8 && head8(x.data()) != head8(y.data()))
    return head8(x.data()) < head8(y.data());  // nearly always: the codes differ
  return BulkBefore(k.stdOrder, x, *k.items[n].as<TBzElem>(), y, *l.items[m].as<TBzElem>());
}

void TDocStandart::BulkJoin(TBulkLoad& k, TBulkLoad& next) const {
  if (next.items.empty()) return;
  const size_t n = k.items.size();
  if (!next.inOrder || (k.inOrder && n > 0 && BulkGoesBefore(next, 0, k, n - 1))) k.inOrder = false;
  const size_t base = k.keys.size();
  k.keys += next.keys;
  for (const size_t end : next.ends) k.ends.push_back(base + end);
  std::move(next.items.begin(), next.items.end(), std::back_inserter(k.items));
  next.items.clear();
}

bool TDocStandart::BulkBefore(bool stdOrder, std::string_view x, const TBzElem& a, std::string_view y,
                              const TBzElem& b) const {
  if (!stdOrder) return StGBazaCompXE(a, b) == -1 && StGBazaCompXE(b, a) == 1;
  const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
  if (c != 0) return c < 0;
  if (x.size() != y.size()) return x.size() < y.size();
  return CompBazaTies(a, b) == -1 && CompBazaTies(b, a) == 1;
}

void TDocStandart::FlushBulk(TBulkLoad& bulk) {
  std::vector<TStGItem>& items = bulk.items;
  // Cards are mostly kept in the order of their codes: a list already in
  // order needs no sort, and goes in as it is.
  if (bulk.inOrder) {
    baza_->AppendAll(std::move(items));
    return;
  }
  const std::string& keys = bulk.keys;
  const bool stdOrder = bulk.stdOrder;
  struct Entry {
    uint64_t head;  // the key's first 8 bytes as a big-endian number, zeros after a shorter key
    TBzElem* e;
    size_t at;  // the key's place in the keys' text
    int len;
    size_t item;
  };
  std::vector<Entry> v;
  v.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t at = i ? bulk.ends[i - 1] : 0;
    const int len = int(bulk.ends[i] - at);
    uint64_t head = 0;
    if (stdOrder) {
      const auto* k = reinterpret_cast<const unsigned char*>(keys.data() + at);
      if (len >= 8) {
        head = head8(reinterpret_cast<const char*>(k));
      } else {
        for (int j = 0; j < 8; ++j) head = head << 8 | (j < len ? k[j] : 0);
      }
    }
    v.push_back({head, items[i].as<TBzElem>(), at, len, i});
  }
  const auto before = [&](const Entry& a, const Entry& b) {
    // Different heads order as the bytes do; equal ones (a zero byte may
    // pad or be the key's own) are compared whole.
    if (stdOrder && a.head != b.head) return a.head < b.head;
    return BulkBefore(stdOrder, std::string_view(keys.data() + a.at, size_t(a.len)), *a.e,
                      std::string_view(keys.data() + b.at, size_t(b.len)), *b.e);
  };
  std::stable_sort(v.begin(), v.end(), before);
  std::vector<TStGItem> sorted;
  sorted.reserve(v.size());
  for (const Entry& x : v) sorted.push_back(std::move(items[x.item]));
  baza_->AppendAll(std::move(sorted));
}

void TDocStandart::ReloadBaza() {
  baza_->FreeAll();
  StGBazaSetData();
  baza_->GridRefresh();
}

namespace {

// Prices applied to a batch by the editor's price options.
void applyPriceOptionsTo(Baz& b, bool nsp, bool t3, bool t4, double dopProc);
inline void applyPriceOptions(Baz& b, bool nsp, bool t3, bool t4, double dopProc) {
  if (nsp || t3 || t4 || dopProc != 0) applyPriceOptionsTo(b, nsp, t3, t4, dopProc);
}
void applyPriceOptionsTo(Baz& b, bool nsp, bool t3, bool t4, double dopProc) {
  const double pc = b.p_c(), zc = b.z_c(), nds = b.pnds(), ns = b.pnsp();
  if (nsp) b.setSnac(1, Round2(pc * (1 + ns / 100)));
  if (t3) b.setSnac(7, Round2((pc + nds * (pc - zc) / 100) * (1 + ns / 100)));
  if (t4) b.setSnac(7, Round2(pc + nds * (pc - zc) / 100));
  if (dopProc != 0) b.setSnac(7, Round2(pc * (1 + dopProc / 100)));
}

}  // namespace

void TDocStandart::StGBazaSetData() {
  GetLoadParam();
  const Globals& g = globals();
  if (baza_->Count() == 0) ListLeftOut = 0;
  if (docStandartStorage().LoadTempList(*this)) return;
  const bool wholeList = (FlagNul && FlagMin) || g.UseSortGrup || FHistory;
  keep_ = ListKeep && !wholeList ? &ListKeep : nullptr;
  struct NoKeep {
    const std::function<bool(const Baz&)>*& p;
    ~NoKeep() { p = nullptr; }
  } noKeep{keep_};
  std::vector<TSaleRec> sales;
  QStringList priceCodes;
  std::vector<double> priceCen;
  {
    PleaseWait wait(QStringLiteral("Загрузка списка товаров"));  // hidden on every way out
    baza_->SetCapacity(4096);
    if (FVideoSaleKol) {
      sales.reserve(2048);
      LoadSale(sales);
      std::stable_sort(sales.begin(), sales.end(), [](const TSaleRec& a, const TSaleRec& b) { return a.nn < b.nn; });
    }
    // The price list: applied only when it reads to its end.
    if (!SelPrcName.isEmpty() && SelPrcName != QStringLiteral("(нет)")) {
      const QString path =
          fs::resolveNoCase(fs::joinPath(g.DirBase, QStringLiteral("\\PRICE\\") + SelPrcName + QStringLiteral(".prc")));
      if (QFileInfo::exists(path)) {
        try {
          TypedFile<TPrice> f(path);
          f.file().open(fs::RecordFile::ReadOnly);
          std::vector<std::pair<QString, double>> rows;
          const qint64 n = f.count();
          for (const TPrice& p : f.readMany(0, n)) rows.emplace_back(codeKey(p.NN()), p.Cen1());
          f.close();
          std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first < b.first; });
          for (auto& [k, c] : rows)
            if (priceCodes.isEmpty() || priceCodes.back() != k) {
              priceCodes.append(k);
              priceCen.push_back(c);
            }
          CodeCen = 107;
        } catch (const std::exception&) {
          priceCodes.clear();
          priceCen.clear();
        }
      }
    }
    // An emptied list is filled in one sort: the same order as inserting
    // each item in turn, without a search per item.
    TBulkLoad loaded;
    loaded.stdOrder = !g.UseSortN && !g.FlagUseFastOpt;
    loaded.fast = loaded.stdOrder && rawKeyOrder(g);
    loaded.useCode = g.UseCode;
    bulk_ = baza_->Count() == 0 ? &loaded : nullptr;
    struct Drop {
      TBulkLoad*& p;
      ~Drop() { p = nullptr; }
    } drop{bulk_};
    docStandartStorage().LoadGoodsList(*this, priceCodes, priceCen, sales);
    bulk_ = nullptr;
    FlushBulk(loaded);
  }
  if (FlagNul && FlagMin) RunMinimizeFast();
  if (g.UseSortGrup) AddGrup();
  if (FHistory) ChHistory();
}

void TDocStandart::LoadSqlMode(const QStringList& priceCodes, const std::vector<double>& priceCen,
                               const std::vector<TSaleRec>& sales) {
  const Globals& g = globals();
  auto& dm = DataModGoods();
  const bool two = h2 >= 0 && h2 != h && g.VideoKolShP;
  fb::Query* q = nullptr;
  if (g.ConfigCode == QStringLiteral("Brosk") && FlagOstAll)
    q = dm.SelectBazaFromRepWithCountFull();
  else if (two)
    q = dm.SelectBazaFromRepWithCountTwoSh(h, h2);
  else
    q = dm.SelectBazaFromRepWithCountOneSh(h, !FlagNul);
  if (!q) return;
  struct Closer {
    fb::Query* q;
    ~Closer() { q->close(false); }
  } closer{q};
  for (; !q->eof(); q->next()) {
    Baz b = TDmGoods::FieldsToBaz(*q);
    double kolShP = 0;
    if (two) {
      b.setKl(TDmGoods::FieldsToBazaKolWithTest(*q));
      kolShP = TDmGoods::FieldsToBazaKolShPWithTest(*q);
    } else {
      double k = TDmGoods::FieldsToBazaKolWithTest(*q);
      if (FlagNetReserv) k = std::max(0.0, k - b.snac2(5));
      b.setKl(k);
    }
    b.setH(0);
    if (!g.UseSortN) b.setSn(0);
    if (!priceCodes.isEmpty()) {
      const int at = findSorted(priceCodes, codeKey(b.model()));
      if (at < 0) continue;
      b.setSnac2(7, priceCen[static_cast<size_t>(at)]);
    }
    if (!PassListFilter(b) || !PassQuantityBounds(b.kl())) continue;
    const double kolSale = FVideoSaleKol ? saleOf(sales, b.model()) : 0;
    if (!FlagNul && isZero(b.kl()) && !(two && kolShP != 0)) continue;
    if (kl != -1 && b.ps() != kl) continue;
    applyPriceOptions(b, FSetNSP, FSetT3, FSetT4, DopProc);
    if (b.model() <= 1000) continue;
    if (keep_ && !(*keep_)(b)) {
      ++ListLeftOut;
      continue;
    }
    auto e =
        std::unique_ptr<TBzElem>(new TBzElem(TBzElem::Create01(b, 0, kolShP, kolSale, QString(), 0, 0, 0, 0, 0, 0, 0)));
    InsertBazaItem(std::move(e));
  }
}

void TDocStandart::LoadFileMode(const QStringList& priceCodes, const std::vector<double>& priceCen,
                                const std::vector<TSaleRec>& sales) {
  const Globals& g = globals();
  const bool two = h2 >= 0 && h2 != h && g.VideoKolShP;
  FlatStoreLocker lock(FlatLockRead);  // released on every way out
  // Both files mapped where they can be, which the read lock keeps whole:
  // each card is copied once, from the page cache into its item, and a
  // card's stock is read in its record instead of the whole stock file
  // being copied into a read window. The mappings are kept for the next
  // load, which every window of goods makes. Else through the read windows.
  RecordSpan<Baz> baza(fileTable().baza);
  RecordSpan<Kcc> kcc(fileTable().b_kcc);
  const qint64 count = baza.count();
  const qint64 kccCount = kcc.count();
  // An emptied list's items are made in one block (at most one per card).
  std::optional<TStGBlock<TBzElem>> block;
  if (bulk_ && count > 1) {
    block.emplace(size_t(count - 1), baza_);
    bulk_->items.reserve(bulk_->items.size() + size_t(count - 1));
    bulk_->ends.reserve(bulk_->ends.size() + size_t(count - 1));
    if (bulk_->stdOrder) bulk_->keys.reserve(size_t(count - 1) * (bulk_->fast ? 64 : 128));
  }
  // The cards run in order and so do their stock blocks: read through the
  // windows, both go on from where the last read ended.
  auto stock = [&](int64_t n) {
    Kcc k;
    if (n < 0 || n >= kccCount) throw fs::IoError(QStringLiteral("Чтение за концом файла"), fileTable().b_kcc.path, 0);
    std::memcpy(k.data(), kcc.view(n, 1), Kcc::kSize);
    return k;
  };
  {
    // Each card is tested where it lies (in the mapping or the read window),
    // and only a card the list takes is copied into an item: a list for an
    // order's lines tests every card and takes a few hundred.
    // The cards taken from the read window a run at a time, a run the
    // window's megabyte: a run that ran past the window's end would have the
    // window filled from the run's first card, reading its tail again.
    constexpr qint64 kRun = (qint64(1) << 20) / Baz::kSize;
    const unsigned char* cardsMapped = baza.mapped();
    const unsigned char* stockMapped = cardsMapped && h >= 0 ? kcc.mapped() : nullptr;
    constexpr qint64 kStockAhead = 4, kCardAhead = 8;
    // The accounts whose stock each card's item reads.
    int accounts[4] = {h}, nAccounts = 1;
    for (const int a : {two ? h2 : -1, ost_h1, ost_h2})
      if (a >= 0) accounts[nAccounts++] = a;
    // Asks for card i's fields and, mapped, its stock records a few cards
    // ahead of the one read.
    auto ahead = [&](qint64 i, const Baz& c, qint64 end) {
      // Mapped, a card's stock record is a stride away from the last one's
      // (across pages every few cards), which the processor does not fetch
      // ahead by itself: it is asked for a few cards before it is read.
      if (cardsMapped && i + kCardAhead < end) prefetchFields(&c, kCardAhead, 0, Baz::kSize);
      if (stockMapped && i + kStockAhead < end) {
        const auto* a = reinterpret_cast<const Baz*>(cardsMapped + (i + kStockAhead) * Baz::kSize);
        for (int j = 0; j < nAccounts; ++j) {
          const int64_t n = int64_t(a->uk()) + accounts[j];
          if (n >= 0 && n < kccCount) {
            __builtin_prefetch(stockMapped + n * Kcc::kSize);
            __builtin_prefetch(stockMapped + n * Kcc::kSize + Kcc::kSize - 1);
          }
        }
      }
    };
    // Every card is tested: the filters are looked at once, not per card.
    const bool filterPassesAll = ListFilterPassesAll();
    // Tests card i (c, where it lies) and, when the list takes it, makes its
    // item by build(make) and sets its working fields: the item, or null.
    // Mapped and with no predicate of the caller's, it reads the mappings and
    // the settings alone and writes only its item, so that parts of the cards
    // are tested and made on several threads at once.
    auto item = [&](qint64 i, const Baz& c, auto&& build) -> TBzElem* {
      // The tests read no field the item's settings below change (the sort
      // number, the price list's column, the quantity, the stock price, the
      // price options' columns).
      int priceAt = -1;
      if (!priceCodes.isEmpty()) {
        priceAt = findSorted(priceCodes, codeKey(c.model()));
        if (priceAt < 0) return nullptr;
      }
      if (!filterPassesAll && !PassListFilter(c)) return nullptr;
      if (h < 0) return nullptr;
      // Mapped, the card's stock record is read where it lies.
      const int64_t kAt = int64_t(c.uk()) + h;
      Kcc kCopy;
      const Kcc& k = stockMapped && kAt >= 0 && kAt < kccCount
                         ? *reinterpret_cast<const Kcc*>(stockMapped + kAt * Kcc::kSize)
                         : (kCopy = stock(kAt));
      const double kolShP = two ? stock(int64_t(c.uk()) + h2).kol() : 0;
      const double x1 = ost_h1 >= 0 ? stock(int64_t(c.uk()) + ost_h1).kol() : 0;
      const double x2 = ost_h2 >= 0 ? stock(int64_t(c.uk()) + ost_h2).kol() : 0;
      const double kolSale = FVideoSaleKol ? saleOf(sales, c.model()) : 0;
      double kol = k.kol();
      int32_t b1 = k.box1(), b2 = k.box2(), b3 = k.box3();
      if (g.ControlRez) {
        kol -= k.r_kol();
        b1 -= k.r_box1();
        b2 -= k.r_box2();
        b3 -= k.r_box3();
      }
      // The quantity as the item's card will hold it. Without reserves it is
      // the stock's own 6-byte real: read into a double and written back it
      // is the same bytes, but for a zero (a zero exponent), whose other
      // bytes the format ignores and which is written as zeros.
      unsigned char kolBytes[6];
      double stored = kol;
      if (g.ControlRez) {
        doubleToReal48(kol, kolBytes);
        stored = real48ToDouble(kolBytes);
      } else if (k.data()[kStockKol] != 0) {
        std::memcpy(kolBytes, k.data() + kStockKol, sizeof kolBytes);
      } else {
        std::memset(kolBytes, 0, sizeof kolBytes);
      }
      if (!PassQuantityBounds(stored)) return nullptr;
      if (!FlagNul && isZero(stored)) {
        const bool keep =
            (two && kolShP > 0) || (ost_h1 >= 0 && x1 > 0) || (ost_h2 >= 0 && x2 > 0) || b1 != 0 || b2 != 0 || b3 != 0;
        if (!keep) return nullptr;
      }
      if (kl != -1 && c.ps() != kl) return nullptr;
      if (c.model() <= 1000) return nullptr;
      if (keep_ && !(*keep_)(c)) {
        ++ListLeftOut;
        return nullptr;
      }
      TBzElem* e = build([&] { return TBzElem::Create05(c, false, 0); });
      Baz& b = e->b;
      if (!g.UseSortN) b.setSn(0);
      if (priceAt >= 0) b.setSnac2(7, priceCen[static_cast<size_t>(priceAt)]);
      std::memcpy(b.data() + kKlAt, kolBytes, sizeof kolBytes);  // b.setKl(kol), encoded once
      b.setH(static_cast<int16_t>(std::lround(k.cen())));
      applyPriceOptions(b, FSetNSP, FSetT3, FSetT4, DopProc);
      e->Set01(k.r_kol(), kolShP, kolSale, b1, b2, b3, k.r_box1(), k.r_box2(), k.r_box3(), static_cast<int32_t>(i));
      if (x1 != 0 || x2 != 0) {  // a new item's are zeros
        TBzElemMore& m = e->EditMore();
        m.InfoKol[1] = x1;
        m.InfoKol[2] = x2;
      }
      return e;
    };
    const int parts =
        block && block->Room() >= size_t(count - 1) && cardsMapped && stockMapped && !keep_ ? LoadParts(count - 1) : 1;
    if (parts > 1) {
      // Card i's item in slot i - 1 of the block, made by part p of the
      // cards on its own thread (part 0 on this one); then put in the list
      // here in the cards' order, as one load would have put them.
      // Each part's items in a load of its own, keyed there where the key
      // is the card's bytes (else here), joined in the parts' order.
      const bool keyed = bulk_->fast;
      // The parts' loads are kept by the loading thread for its next load:
      // made anew, their blocks would be fresh pages at every load.
      // Each on cache lines of its own, as is what else a part writes: the
      // parts would wait for each other's stores otherwise.
      struct alignas(64) PartLoad {
        TBulkLoad l;
        size_t taken = 0;
        std::exception_ptr error;
      };
      thread_local std::vector<PartLoad> kept;
      std::vector<PartLoad>& loads = kept;
      loads.resize(static_cast<size_t>(parts));
      for (PartLoad& pl : loads) {
        TBulkLoad& l = pl.l;
        pl.taken = 0, pl.error = nullptr;
        l.items.clear(), l.keys.clear(), l.ends.clear(), l.inOrder = true;
        l.stdOrder = bulk_->stdOrder, l.fast = bulk_->fast, l.useCode = bulk_->useCode;
        const size_t most = size_t(count - 1) / size_t(parts) + 1;
        l.items.reserve(most);
        if (keyed) l.ends.reserve(most), l.keys.reserve(most * 64);
      }
      auto part = [&](int p) {
        const qint64 from = 1 + (count - 1) * p / parts, to = 1 + (count - 1) * (p + 1) / parts;
        TBulkLoad& l = loads[size_t(p)].l;
        size_t taken = 0;
        try {
          for (qint64 i = from; i < to; ++i) {
            const Baz& c = *reinterpret_cast<const Baz*>(cardsMapped + i * Baz::kSize);
            ahead(i, c, to);
            TBzElem* e = item(i, c, [&](auto&& make) { return block->BuildAt(size_t(i - 1), make); });
            if (!e) continue;
            ++taken;
            if (keyed)
              BulkAdd(l, block->AdoptAt(e));
            else
              l.items.push_back(block->AdoptAt(e));
          }
        } catch (...) {
          loads[size_t(p)].error = std::current_exception();
        }
        loads[size_t(p)].taken = taken;
      };
      sys::InParts(parts, part);
      for (const PartLoad& pl : loads) block->Taken(pl.taken);
      for (const PartLoad& pl : loads)
        if (pl.error) {
          for (PartLoad& x : loads) x.l.items.clear();  // the items made go
          std::rethrow_exception(pl.error);
        }
      for (PartLoad& pl : loads) {
        TBulkLoad& l = pl.l;
        if (keyed) {
          BulkJoin(*bulk_, l);
          continue;
        }
        for (TStGItem& e : l.items) InsertBazaItem(std::move(e));
        l.items.clear();
      }
    } else {
      const unsigned char* run = nullptr;
      qint64 runFirst = 0, runEnd = 0;
      for (qint64 i = 1; i < count; ++i) {  // record 0 holds no goods
        if (i >= runEnd) {
          runFirst = i;
          runEnd = std::min(count, i + kRun);
          run = baza.view(runFirst, runEnd - runFirst);
        }
        const Baz& c = *reinterpret_cast<const Baz*>(run + (i - runFirst) * Baz::kSize);
        ahead(i, c, count);
        std::unique_ptr<TBzElem> own;  // the item when it is not in the block
        TBzElem* e = item(i, c, [&](auto&& make) {
          TBzElem* p = block ? block->Build(make) : nullptr;
          if (!p) {
            own = std::make_unique<TBzElem>(make());
            p = own.get();
          }
          return p;
        });
        if (!e) continue;
        if (own)
          InsertBazaItem(std::move(own));
        else
          InsertBazaItem(block->Take());
      }
    }
  }
  // The highest base price of the goods at the receiving account.
  if (h2 >= 0 && h2 != h && g.VideoCP) {
    for (qint64 i = 0; i < count; ++i) {
      const Baz& b = baza.at(i);
      if (kcc.at(int64_t(b.uk()) + h2).kol() <= 0) continue;
      auto raise = [&](TBzElem* e) {
        if (e->b.model() == b.model() && e->More().InfoCen[0] < b.p_c()) e->EditMore().InfoCen[0] = b.p_c();
      };
      // A load into an emptied list still holds its items apart.
      if (bulk_)
        for (TStGItem& it : bulk_->items) raise(it.as<TBzElem>());
      for (int n = 0; n < baza_->Count(); ++n) raise(BazaItem(n));
    }
  }
  LDopSh.clear();
  if (g.ControlDopSh && g.DopControlSh >= 0 && g.DopControlSh <= g.KSMax) {
    for (qint64 i = 0; i < count; ++i) {
      const Baz& b = baza.at(i);
      if (kcc.at(int64_t(b.uk()) + g.DopControlSh).kol() > 0) addSorted(LDopSh, codeKey(b.model()));
    }
  }
}

void TDocStandart::StGBazaSetDataTemp() {
  const Globals& g = globals();
  {
    PleaseWait wait(QStringLiteral("Расчет временных остатков"));
    FlatStoreLocker lock(FlatLockWrite);
    const auto& compute = docsHooks().computeTempStock;
    if (!compute || !compute(OldDataText)) return;
    TypedFile<Baz> baza(fileTable().tempbaza);
    TypedFile<Kcc> kcc(fileTable().tempb_kc);
    baza.open();
    kcc.open();
    const qint64 count = baza.count();
    for (qint64 i = 0; i < count; ++i) {
      Baz b = baza.read(i);
      if (!g.UseSortN) b.setSn(0);
      if (Filter && SelSek != 0) {
        if (SelSek > 0 && b.sek() != SelSek) continue;
        if (SelSek < 0 && b.sek() == -SelSek) continue;
      }
      if (h < 0) continue;
      const Kcc k = kcc.read(int64_t(b.uk()) + h);
      b.setKl(k.kol());
      if (!FlagNul && isZero(b.kl()) && k.box1() == 0 && k.box2() == 0 && k.box3() == 0) continue;
      if (kl != -1 && b.ps() != kl) continue;
      applyPriceOptions(b, FSetNSP, FSetT3, FSetT4, DopProc);
      if (b.model() <= 1000) continue;
      InsertBazaItem(std::unique_ptr<TBzElem>(
          new TBzElem(TBzElem::Create01(b, k.r_kol(), 0, 0, QString(), k.box1(), k.box2(), k.box3(), k.r_box1(),
                                        k.r_box2(), k.r_box3(), static_cast<int32_t>(i)))));
    }
    baza.close();
    kcc.close();
  }
  if (FlagNul && FlagMin) RunMinimizeFast();
  if (g.UseSortGrup) AddGrup();
}

void TDocStandart::RunMinimizeFast() {
  std::vector<TStGItem> work = baza_->DeleteAll();
  std::stable_sort(work.begin(), work.end(), [](const TStGItem& x, const TStGItem& y) {
    const Baz& a = x.as<TBzElem>()->b;
    const Baz& b = y.as<TBzElem>()->b;
    if (a.flag_price() != b.flag_price()) return a.flag_price() < b.flag_price();
    if (a.dat_lp() != b.dat_lp()) return a.dat_lp() < b.dat_lp();
    return x.as<TBzElem>()->Nom < y.as<TBzElem>()->Nom;
  });
  QStringList codes;
  auto fmt = [](const TBzElem* e) { return FmtNumN(3, 2, e->b.model()); };
  for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i) {
    TBzElem* e = work[static_cast<size_t>(i)].as<TBzElem>();
    if (!isZero(e->b.kl())) {
      addSorted(codes, fmt(e));
      baza_->Insert(std::move(work[static_cast<size_t>(i)]));
    }
  }
  for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i) {
    TStGItem& it = work[static_cast<size_t>(i)];
    if (!it) continue;
    const QString c = fmt(it.as<TBzElem>());
    if (findSorted(codes, c) < 0) {
      addSorted(codes, c);
      baza_->Insert(std::move(it));
    }
  }
  // what is left is freed with the working list
}

void TDocStandart::RunMinimize() {
  std::vector<TStGItem> work = baza_->DeleteAll();
  std::stable_sort(work.begin(), work.end(),
                   [](const TStGItem& x, const TStGItem& y) { return x.as<TBzElem>()->Nom < y.as<TBzElem>()->Nom; });
  for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i)
    if (!isZero(work[static_cast<size_t>(i)].as<TBzElem>()->b.kl()))
      baza_->Insert(std::move(work[static_cast<size_t>(i)]));
  for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i) {
    TStGItem& it = work[static_cast<size_t>(i)];
    if (!it) continue;
    const double code = it.as<TBzElem>()->b.model();
    bool present = false;
    for (int n = 0; n < baza_->Count() && !present; ++n) present = BazaItem(n)->b.model() == code;
    if (!present) baza_->Insert(std::move(it));
  }
}

void TDocStandart::AddGrup() {
  const TGrupNameList& groups = namedLists().GrupNames;
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& r = groups[static_cast<size_t>(g - 1)];
    if (r.Nom() > 0) {
      TGrupName entry = r;
      entry.setKod(static_cast<uint8_t>(g));
      baza_->Insert(std::make_unique<TBzElem>(TBzElem::Create09(entry)));
    }
  }
}

void TDocStandart::DelGrup() {
  for (int i = baza_->Count() - 1; i >= 0; --i)
    if (IsGroupRow(BazaItem(i)->b.model())) baza_->AtFree(i);
}

// ---- Sort orders ----

int TDocStandart::StGBazaCompXE(const TBzElem& a, const TBzElem& b) const {
  const Globals& g = globals();
  if (g.UseSortN) return CompBazaSN(a, b);
  if (g.FlagUseFastOpt) return CompBazaOpt(a, b);
  return CompBazaStd(a, b);
}

QByteArray TDocStandart::StdKey(const TBzElem& e) const {
  const Globals& g = globals();
  // The usual orders straight from the record's bytes.
  if (rawKeyOrder(g)) {
    char buf[kFastKeyMax];
    return QByteArray(buf, fastKey(e.b, g.UseCode, buf));
  }
  const bool tarin = g.ConfigCode == QStringLiteral("Tarin");
  auto key = [&](const TBzElem& e) {
    QString k = tarin ? e.DadezName() + pad(7, e.b.dat_r()) + QLatin1Char(' ') : e.b.name();
    if (g.UseCode) {
      const QString head = pad(6, static_cast<qint64>(std::trunc(e.b.model()))) + QLatin1Char(' ') + pad(3, e.b.sek()) +
                           QLatin1Char(' ');
      k = tarin ? head + pad(7, e.b.dat_r()) + QLatin1Char(' ') : head + k;
    }
    if (g.UseSpecSort) k = e.SpecName5() + k;
    if (g.UseSortGrup) {
      const int s = e.b.s();
      const int nom = (s >= 1 && s <= 200) ? namedLists().GrupNames[static_cast<size_t>(s - 1)].Nom() : 0;
      k = pad(3, nom) + QLatin1Char(' ') + k;
    }
    return k;
  };
  return cp::toCp1251(key(e));
}

int TDocStandart::CompBazaStd(const TBzElem& x, const TBzElem& y) const {
  const int c = compareRaw(StdKey(x), StdKey(y));
  if (c != 0) return sign(c > 0);
  return CompBazaTies(x, y);
}

int TDocStandart::CompBazaTies(const TBzElem& x, const TBzElem& y) const {
  const Globals& g = globals();
  const bool tarin = g.ConfigCode == QStringLiteral("Tarin");
  const Baz &a = x.b, &b = y.b;
  if (a.size_code() != b.size_code()) return sign(a.size_code() > b.size_code());
  if (a.prv() != b.prv()) return sign(a.prv() < b.prv());
  if (a.p_c() != b.p_c())
    return g.ConfigCode == QStringLiteral("Delgor") ? sign(a.p_c() > b.p_c()) : sign(a.p_c() < b.p_c());
  if (a.z_c() != b.z_c()) return tarin ? sign(a.z_c() < b.z_c()) : sign(a.z_c() > b.z_c());
  if (a.dt_pr() != b.dt_pr()) return sign(a.dt_pr() > b.dt_pr());
  return sign(a.dat_lp() > b.dat_lp());
}

int TDocStandart::CompBazaSN(const TBzElem& x, const TBzElem& y) const {
  if (x.b.sn() != y.b.sn()) return sign(x.b.sn() > y.b.sn());
  const int c = compareBytes(x.b.name(), y.b.name());
  if (c != 0) return sign(c > 0);
  return sign(x.b.prv() > y.b.prv());
}

int TDocStandart::CompBazaOpt(const TBzElem& x, const TBzElem& y) const {
  const Globals& g = globals();
  auto prio = [&](const TBzElem& e) {
    const int s = e.b.sek();
    return (g.SetPrvSek[static_cast<size_t>(s / 8)] >> (s % 8)) & 1 ? 255 : e.b.prv();
  };
  auto key = [&](const TBzElem& e) {
    if (!g.UseCode) return e.b.name();
    if (FUsePrv) return pad(6, e.b.tvUID()) + QLatin1Char(' ') + pad(3, 255 - prio(e)) + QLatin1Char(' ');
    return pad(3, e.b.s()) + QLatin1Char(' ') + e.b.name() + pad(3, 255 - prio(e)) + QLatin1Char(' ');
  };
  const int c = compareBytes(key(x), key(y));
  if (c != 0) return sign(c > 0);
  if (x.b.p_c() != y.b.p_c()) return sign(x.b.p_c() > y.b.p_c());
  if (g.UseSortDatReal && x.b.dat_real() != y.b.dat_real()) return sign(x.b.dat_real() > y.b.dat_real());
  return sign(x.b.dt_pr() > y.b.dt_pr());
}

int TDocStandart::StGBodyCompXE(const TNkElem& x, const TNkElem& y) const { return DocBodyLineOrder(x, y); }

// ---- Colours ----

QColor TDocStandart::StGBazaAsColor(const TBzElem& e) const {
  if (e.b.opt2() != 0 && e.b.opt2() != e.b.p_c()) return QColor(0, 0, 255);
  return QColor();
}

QColor TDocStandart::StGBazaAsColorBk(const TBzElem& e) const {
  if (IsGroupRow(e.b.model())) return QColor(255, 255, 0);
  return QColor();
}

QColor TDocStandart::StGBazaAsColorSel() const { return FlagFindError ? QColor(255, 0, 0) : QColor(); }

// ---- Search ----

bool TDocStandart::IsStartChar(QChar ch) {
  const ushort u = ch.unicode();
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  if (u >= 0x0410 && u <= 0x044F) return true;  // А..я without Ё, ё
  return QStringLiteral("\" (),-./").contains(ch);
}

QString TDocStandart::SearchText(const TBzElem& e) const {
  const Globals& g = globals();
  if (g.UseCode) {
    const int w = g.FlagUseFastOpt ? 6 : 5;
    return pad(w, static_cast<qint64>(std::trunc(e.b.model()))) + QLatin1Char(' ') + e.b.name();
  }
  QString t = e.b.name();
  if (g.OptCodePr) t = e.b.name5().trimmed() + QLatin1Char(' ') + t;
  if (g.OptSCode) t = e.b.name6().trimmed() + QLatin1Char(' ') + t;
  return t;
}

TDocStandart::SearchResult TDocStandart::SearchKey(QChar ch) {
  if (ch == QLatin1Char('*') && StFind.isEmpty()) return SearchResult::OpenNameSearch;
  QString text = StFind;
  if (IsStartChar(ch))
    text += ch;
  else if (ch == QLatin1Char('\b'))
    text.chop(1);
  else
    text.clear();
  if (text.isEmpty()) {
    StFind.clear();
    FindMiss.clear();
    baza_->SetCells(1, 1, QString());
    return SearchResult::Cleared;
  }
  text = text.toUpper();
  FlagFindError = false;
  const TBzElem* sel = baza_->Count() > 0 && baza_->SelInd() >= 0 && baza_->SelInd() < baza_->Count()
                           ? BazaItem(baza_->SelInd())
                           : nullptr;
  const int grp = sel ? sel->b.s() : -1;
  int i = FindByText(text, FindInGroupOnly ? grp : -1);
  if (i < 0 && !globals().UseCode) i = FindByCode(text, FindInGroupOnly ? grp : -1);
  if (i >= 0) {
    const TBzElem& e = *BazaItem(i);
    baza_->GoToInd(i);
    StFind = text;
    baza_->SetCells(1, 1, StFind);
    if (!globals().UseCode && globals().OptSCode && text == e.b.name6()) IncKolSel();
    FindMiss.clear();
    return SearchResult::Found;
  }
  // The failed keys add up, so the operator is told the whole code typed.
  FindMiss = FindMiss.isEmpty() ? text : FindMiss + ch.toUpper();
  SignalFindError();
  FlagFindError = true;
  return SearchResult::NotFound;
}

QString TDocStandart::FindMissText() const {
  if (FindMiss.isEmpty()) return QString();
  bool digits = false;
  const qlonglong code = FindMiss.toLongLong(&digits);
  if (digits) return QStringLiteral("Товар с кодом ") + QString::number(code) + QStringLiteral(" не найден");
  return QStringLiteral("Товар \"") + FindMiss + QStringLiteral("\" не найден");
}

const TDocStandart::SearchIndex& TDocStandart::searchIndex() const {
  const Globals& g = globals();
  bool valid = static_cast<int>(search_.items.size()) == baza_->Count() && search_.useCode == g.UseCode &&
               search_.fastOpt == g.FlagUseFastOpt && search_.codePr == g.OptCodePr && search_.sCode == g.OptSCode;
  for (int i = 0; valid && i < baza_->Count(); ++i) valid = search_.items[static_cast<size_t>(i)] == baza_->At(i);
  if (valid) return search_;
  search_ = SearchIndex();
  search_.useCode = g.UseCode;
  search_.fastOpt = g.FlagUseFastOpt;
  search_.codePr = g.OptCodePr;
  search_.sCode = g.OptSCode;
  search_.items.reserve(static_cast<size_t>(baza_->Count()));
  search_.texts.reserve(baza_->Count());
  search_.sorted = true;
  for (int i = 0; i < baza_->Count(); ++i) {
    search_.items.push_back(baza_->At(i));
    search_.texts.append(SearchText(*BazaItem(i)).toUpper());
    if (i > 0 && search_.texts[i] < search_.texts[i - 1]) search_.sorted = false;
  }
  return search_;
}

int TDocStandart::FindByText(const QString& text, int group) const {
  const SearchIndex& ix = searchIndex();
  if (ix.sorted && group < 0) {
    // The texts ascend in list order: the first text at or after the typed
    // one is the first item that can start with it.
    auto it = std::lower_bound(ix.texts.begin(), ix.texts.end(), text);
    if (it != ix.texts.end() && it->startsWith(text)) return static_cast<int>(it - ix.texts.begin());
    return -1;
  }
  for (int i = 0; i < ix.texts.size(); ++i) {
    if (group >= 0 && BazaItem(i)->b.s() != group) continue;
    if (ix.texts[i].startsWith(text)) return i;
  }
  return -1;
}

int TDocStandart::FindByCode(const QString& text, int group) const {
  // Digits no name starts with are a goods code being typed: the goods of
  // that code, else the first whose code starts with them.
  if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isDigit(); })) return -1;
  int first = -1;
  for (int i = 0; i < baza_->Count(); ++i) {
    const TBzElem& e = *BazaItem(i);
    if ((group >= 0 && e.b.s() != group) || IsGroupRow(e.b.model())) continue;
    const QString code = codeKey(e.b.model());
    if (code == text) return i;
    if (first < 0 && code.startsWith(text)) first = i;
  }
  return first;
}

std::vector<int> TDocStandart::NameSearch(const QString& text) const {
  std::vector<int> out;
  if (text.size() < 2) return out;
  const QString t = text.toUpper();
  for (int i = 0; i < baza_->Count(); ++i)
    if (BazaItem(i)->b.name().toUpper().contains(t)) out.push_back(i);
  return out;
}

void TDocStandart::MenuBazaCNClick() {
  Globals& g = globals();
  if (!g.FlagUseFastOpt) {
    g.UseCode = !g.UseCode;
  } else if (!g.UseCode) {
    g.UseCode = true;
    FUsePrv = false;
  } else {
    const bool v = !FUsePrv;
    g.UseCode = v;
    FUsePrv = v;
  }
  baza_->ReInsert();
  baza_->SelRefresh();
}

void TDocStandart::MenuSortGrupClick() {
  Globals& g = globals();
  g.UseSortGrup = !g.UseSortGrup;
  if (g.UseSortGrup)
    AddGrup();
  else
    DelGrup();
  baza_->ReInsert();
  baza_->GridRefresh();
}

namespace {
void toggleAndResort(bool& flag, TStGCollect& list) {
  flag = !flag;
  list.ReInsert();
  list.GridRefresh();
}
}  // namespace

void TDocStandart::MenuCodePrClick() { toggleAndResort(globals().OptCodePr, *baza_); }
void TDocStandart::MenuSCodeClick() { toggleAndResort(globals().OptSCode, *baza_); }
void TDocStandart::MenuSpecSortClick() { toggleAndResort(globals().UseSpecSort, *baza_); }
void TDocStandart::MenuSortSekClick() { toggleAndResort(globals().UseSortSek, *body_); }

void TDocStandart::MenuEraseCenClick() const {
  FlatStoreLocker lock(FlatLockWrite);  // released on every way out
  fs::RecordFile f(fileTable().lcen.path, 654);
  f.rewrite();
  f.close();
}

const QStringList& TDocStandart::InfoItemNames() {
  static const QStringList names = {
      QStringLiteral("MInfoSek"),    QStringLiteral("MInfoName"),   QStringLiteral("MInfoMP"),
      QStringLiteral("MInfoKolMP"),  QStringLiteral("MInfoDatPr"),  QStringLiteral("MInfoDatReal"),
      QStringLiteral("MInfoKodPst"), QStringLiteral("MInfoCodePr"), QStringLiteral("MInfoOptCen"),
      QStringLiteral("MInfoKol"),    QStringLiteral("MInfoPolit"),  QStringLiteral("MInfoMaxSale"),
      QStringLiteral("MInfoProc"),   QStringLiteral("MInfoZCen")};
  return names;
}

bool TDocStandart::InfoChecked(const QString& item) const {
  auto it = InfoChecks.find(item);
  return it == InfoChecks.end() || it->second;
}

namespace {
QString infoSection() { return QStringLiteral("PMenuInfo_") + QString::number(globals().CurOperCode); }

// The choices as remembered controls, each over its value now.
DocStandartStorage::WindowOptions infoOptions(const TDocStandart& doc) {
  DocStandartStorage::WindowOptions v;
  for (const QString& n : TDocStandart::InfoItemNames()) {
    DocWindowOption o;
    o.name = n;
    o.kind = DocWindowOption::State;
    o.state = doc.InfoChecked(n);
    v.push_back(o);
  }
  return v;
}
}  // namespace

void TDocStandart::LoadInfoParam() {
  InfoChecks.clear();
  try {
    DocStandartStorage::WindowOptions v = infoOptions(*this);  // every item shown
    if (docStandartStorage().ReadWindowOptions(infoSection(), v))
      for (const DocWindowOption& o : v) InfoChecks[o.name] = o.state;
  } catch (...) {
    InfoChecks.clear();  // everything shown
  }
}

void TDocStandart::SaveInfoParam() const {
  if (globals().FlagCD) return;
  try {
    docStandartStorage().WriteWindowOptions(infoSection(), infoOptions(*this));
  } catch (...) {
    // the choice holds for this window
  }
}

QString TDocStandart::StInfo(const Baz& b, const QString& DopSt) const {
  const Globals& g = globals();
  auto on = [this](const char* item) { return InfoChecked(QLatin1String(item)); };
  auto date = [](int32_t packed) {
    return IsEmptyPackDate(packed) ? QStringLiteral("- ") : PackDateToStr(packed, false);
  };
  QString s;
  if (on("MInfoSek") && g.UseSek) s += QString::number(b.sek()) + QStringLiteral(" # ");
  if (on("MInfoCodePr") && !b.name5().trimmed().isEmpty())
    s += QStringLiteral(" -") + b.name5().trimmed() + QStringLiteral("- ");
  if (on("MInfoName")) {
    s += QString::number(static_cast<qint64>(std::trunc(b.model()))) + QLatin1Char('&') +
         QString::number(b.org_code() + 1);
    s += b.prv() != 0 ? QStringLiteral("(%1)").arg(b.prv()) : QStringLiteral(" ");
    QString n = b.name();
    while (!n.isEmpty() && (n.back() == QLatin1Char(' ') || n.back() == QLatin1Char('_'))) n.chop(1);
    s += n;
  }
  if (on("MInfoMP"))
    s += QStringLiteral(" # МП ") + (b.mip() == 0 ? QStringLiteral("- ") : FmtNumN(1, g.DigitsKol, b.mip()).trimmed());
  if (on("MInfoDatPr")) s += QStringLiteral(" # ДП ") + date(b.dt_pr()) + QStringLiteral(" # ПП ") + date(b.dat_lp());
  if (on("MInfoDatReal"))
    s += QStringLiteral(" # ДР ") + (b.dat_real() > 0 ? DateToShortStr(b.dat_real()) : QStringLiteral("- ")) +
         QStringLiteral(" (") + date(b.dat_r()) + QStringLiteral(")");
  if (on("MInfoKodPst") && g.DivPost) s += QStringLiteral(" # КП %1").arg(b.ps(), 4);
  if (on("MInfoOptCen") && g.UseOptCen)
    s += QStringLiteral(" # Учет1цен ") + FmtNumN(4, 2, b.opt()).trimmed() + QStringLiteral(" # Учет2цен ") +
         FmtNumN(4, 2, b.opt2()).trimmed();
  if (on("MInfoKol") && g.FlagUseFastOpt)
    s += QStringLiteral(" # Кол-во ") + FmtNumN(4, 2, b.kl()).trimmed() + QLatin1Char(' ');
  const bool r31 = !g.FlagVideoS || operList().IsDopRight(31, false);
  if (on("MInfoPolit") && g.FlagUseFastOpt && r31)
    s += QStringLiteral(" # УП ") + FmtNumN(3, 1, b.snac(1)).trimmed() + QStringLiteral("%");
  if (on("MInfoMaxSale") && (g.FlagUseFastOpt || g.FlagUseMaxSale) && r31 && b.snac(2) > 0)
    s += QStringLiteral(" # Ск ") + FmtNumN(3, 1, b.snac(2)).trimmed() + QStringLiteral("%");
  return s + DopSt;
}

}  // namespace lmw
