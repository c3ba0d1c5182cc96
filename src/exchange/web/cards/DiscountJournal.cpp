#include "exchange/web/cards/DiscountJournal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "base/text/CodePage.h"
#include "base/Rounding.h"
#include "exchange/web/cards/CardSync.h"
#include "model/journals/RecordsJournal.h"
#include "exchange/web/cards/CardsFiles.h"
#include "reports/framework/FlatIndex.h"
#include "store/records/RecordSpan.h"

namespace lmw::web {

namespace {
// The shop codes met in the file, by their raw bytes (a chain has few):
// each code packed into two words (length and text, the bytes behind the
// text masked off) so a lookup compares two integers per known code.
struct ShopCodes {
  std::vector<QByteArray> raw;
  std::vector<std::pair<uint64_t, uint32_t>> keys;
  // Field is the code's length byte and its ten characters, with at least
  // one more byte of the record behind them: the two words are loaded from
  // the record and masked there. (Copied byte by byte into a buffer first,
  // they were read back before the copies could be, a stall on every record.)
  int indexOf(const unsigned char* field) {
    const int len = std::min<int>(field[0], 10);
    uint64_t k1;
    uint32_t k2;
    std::memcpy(&k1, field, 8);
    std::memcpy(&k2, field + 8, 4);
    // The length byte and the code's len bytes kept, the rest masked off;
    // a length past the field's counts as the field's.
    const int used = 1 + len;
    if constexpr (std::endian::native == std::endian::little) {
      k1 = used >= 8 ? k1 : k1 & ((uint64_t(1) << (8 * used)) - 1);
      k2 = used <= 8 ? 0 : k2 & uint32_t((uint64_t(1) << (8 * (used - 8))) - 1);
      k1 = (k1 & ~uint64_t(0xFF)) | uint64_t(len);
    } else {
      k1 = used >= 8 ? k1 : k1 & ~(~uint64_t(0) >> (8 * used));
      k2 = used <= 8 ? 0 : k2 & ~(~uint32_t(0) >> (8 * (used - 8)));
      k1 = (k1 & (~uint64_t(0) >> 8)) | uint64_t(len) << 56;
    }
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i].first == k1 && keys[i].second == k2) return int(i);
    keys.emplace_back(k1, k2);
    raw.emplace_back(reinterpret_cast<const char*>(field + 1), len);
    return int(raw.size()) - 1;
  }
};

bool nameIsDash(const unsigned char* field) {
  const int len = std::min<int>(field[0], 120);
  int b = 0, e = len;
  while (b < e && field[1 + b] <= ' ') ++b;
  while (e > b && field[e] <= ' ') --e;
  return e - b == 1 && field[1 + b] == '-';
}

// The buyers' rating as the sales pass, in file order: per card its totals
// and its first sale, found through a flat index of their places (a month
// has tens of thousands of cards, each met a few times). The items are made
// whole only once ranked, so no sale is read twice and no item of the
// record's size is moved while sorting.
struct CardTotals {
  struct Total {
    int32_t number;
    uint32_t first;  // index of its first sale in the passed list
    double count, sum, disc;
  };
  std::vector<Total> totals;  // in the order the cards came

  void add(int32_t number, uint32_t at, double count, double sum, double disc) {
    const auto [place, fresh] = index.emplace(number, uint32_t(totals.size()));
    if (!fresh) {
      Total& x = totals[*place];
      x.count += count;
      x.sum += sum;
      x.disc += disc;
      return;
    }
    totals.push_back({number, at, count, sum, disc});
  }

 private:
  reports::FlatIndex<int32_t, uint32_t, reports::SpreadHash> index{512};  // number to its place in totals
};
}  // namespace

TJournalView LoadJournalView(const TJournalFilter& flt, bool withShops) {
  TJournalView v;
  const StoreFile& sf = fileTable().dissale;
  EnsureJournal<TDisSale>(sf);
  const QString nameUp = flt.name.toUpper();
  ShopCodes codes;
  std::vector<char> shopPasses;  // per shop code: its ";code;" is in the filter
  struct Key {
    double dat;
    int shop;
    int32_t number;
    uint32_t at;
  };
  std::vector<Key> keys;
  std::vector<TDisSaleElem> passed;
  CardTotals rating;
  {
    FlatStoreLocker lock(FlatLockRead);
    WithJournal<TDisSale>(sf, true, [&](TypedFile<TDisSale>&) {
      // The sales where they lie in the file's kept mapping: a month's view
      // reads a few fields of every sale of the year, and the mapping
      // brings in only their cache lines, where a read copies every byte.
      // Through the file's read window where it is not mapped.
      RecordSpan<TDisSale> span(sf, SpanMode::Mapped);
      const unsigned char* const mapped = span.mapped();
      const qint64 n = span.count();
      // Room for every record at once: only what passes is touched, and
      // nothing is copied as the lists grow.
      try {
        keys.reserve(size_t(n));
        passed.reserve(size_t(n));
      } catch (const std::bad_alloc&) {
        // No room set aside at once (no overcommit): the lists grow as they go.
      }
      constexpr qint64 kChunk = (qint64(1) << 20) / TDisSale::kSize;
      constexpr qint64 kAhead = 16;
      const unsigned char* chunk = nullptr;
      // The conditions and the greatest ID held in locals: the rows' stores
      // might alias them, and they would be loaded again at every sale.
      const TDateTime from = flt.from, to = flt.to;
      const bool byCard = flt.byCard;
      const int32_t card = flt.card;
      int32_t maxId = v.MaxID;
      for (qint64 i = 0; i < n; ++i) {
        const unsigned char* p;
        if (mapped) {
          p = mapped + i * TDisSale::kSize;
          // The fields read of the sale 16 on: the processor's own
          // prefetch does not follow a stride of two lines in four, and 8
          // on they came late through the month, whose sales are copied.
          const auto* r = reinterpret_cast<const TDisSale*>(p);
          prefetchFields(r, kAhead, 0, 35);
          prefetchFields(r, kAhead, 206, 218);
        } else {
          if (i % kChunk == 0) chunk = span.view(i, std::min(kChunk, n - i));
          p = chunk + (i % kChunk) * TDisSale::kSize;
        }
        int32_t id;
        std::memcpy(&id, p, 4);
        maxId = std::max(maxId, id);
        const int shop = codes.indexOf(p + 12);
        if (size_t(shop) >= shopPasses.size()) {
          const QString code = cp::fromCp1251(codes.raw[size_t(shop)]);
          shopPasses.push_back(flt.shops.isEmpty() || flt.shops.contains(QLatin1Char(';') + code + QLatin1Char(';')));
        }
        double dat, sum;
        std::memcpy(&dat, p + 23, 8);
        std::memcpy(&sum, p + 206, 8);
        if (!(dat >= from && dat < to) || !shopPasses[size_t(shop)] || sum <= 1) continue;
        int32_t number;
        std::memcpy(&number, p + 4, 4);
        if (byCard && number != card) continue;
        if (nameIsDash(p + 35)) continue;
        TDisSaleElem& e = passed.emplace_back();
        std::memcpy(e.Rec.data(), p, TDisSale::kSize);
        if (!nameUp.isEmpty() && !e.Rec.name().toUpper().contains(nameUp)) {
          passed.pop_back();
          continue;
        }
        const int32_t proc = e.Rec.proc();
        e.SumSale = (100 - proc) * sum / 100;
        const uint32_t at = uint32_t(passed.size() - 1);
        keys.push_back({dat, shop, number, at});
        rating.add(number, at, e.Rec.count(), sum, DisSaleDiscount(sum, proc));
      }
      v.MaxID = maxId;
    });
  }
  // Shops ranked by their text, for the order and the list.
  std::vector<int> order(codes.raw.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  QStringList names;
  for (const QByteArray& c : codes.raw) names << cp::fromCp1251(c);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
  std::vector<int> rank(order.size());
  for (size_t i = 0; i < order.size(); ++i) rank[size_t(order[i])] = int(i);
  if (withShops)
    for (int i : order) v.shops << names[i];
  // The rating ranked, each item its card's first sale with the card's totals.
  {
    // Ranked by their figures held beside their index: the sort compares
    // neighbours, not totals scattered over the table.
    struct Rank {
      double sum, count;
      int32_t number;
      uint32_t t;
    };
    const auto& tt = rating.totals;
    std::vector<Rank> ranked;
    ranked.reserve(tt.size());
    for (size_t t = 0; t < tt.size(); ++t) ranked.push_back({tt[t].sum, tt[t].count, tt[t].number, uint32_t(t)});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Rank& a, const Rank& b) {
      if (a.sum != b.sum) return a.sum > b.sum;
      if (a.count != b.count) return a.count > b.count;
      return a.number < b.number;
    });
    v.rating.reserve(ranked.size());
    // Each item's first sale, asked for a few items on: in the order of the
    // rating they lie anywhere in the month's rows, which are long out of
    // the caches.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < ranked.size(); ++k) {
      if (k + kAhead < ranked.size()) prefetchFields(&passed[tt[ranked[k + kAhead].t].first].Rec, 0, 0, TDisSale::kSize);
      const CardTotals::Total& x = tt[ranked[k].t];
      TDisSaleElem& e = v.rating.emplace_back();
      e.Rec = passed[x.first].Rec;
      e.Rec.setCount(x.count);
      e.Rec.setSum(x.sum);
      e.SumSale = x.disc;
    }
  }
  // The rows by date, shop and card. The journal is written as the sales
  // come, so its rows are mostly in that order already and are left as
  // they lie.
  const auto before = [&](const Key& a, const Key& b) {
    if (a.dat != b.dat) return a.dat < b.dat;
    if (a.shop != b.shop) return rank[size_t(a.shop)] < rank[size_t(b.shop)];
    if (a.number != b.number) return a.number < b.number;
    return a.at < b.at;
  };
  if (!std::is_sorted(keys.begin(), keys.end(), before)) {
    std::sort(keys.begin(), keys.end(), before);
    // Put in their order in place, cycle by cycle: no second copy.
    std::vector<uint32_t> from(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) from[k] = keys[k].at;
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i] == i || from[i] == UINT32_MAX) continue;
      TDisSaleElem hold = passed[i];
      size_t j = i;
      while (from[j] != i) {
        const size_t next = from[j];
        passed[j] = passed[next];
        from[j] = UINT32_MAX;
        j = next;
      }
      passed[j] = hold;
      from[j] = UINT32_MAX;
    }
  }
  v.rows = std::move(passed);
  return v;
}

QString FmtHash2(double v) {
  QString s = QString::number(RoundDig(2, v), 'f', 2);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  if (s == QLatin1String("0") || s == QLatin1String("-0")) return QString();
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
  return s;
}

QString DateTimeText(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("dd.MM.yyyy H:mm:ss")); }

QString JournalCell(const TDisSaleElem& e, int col, int row) {
  const TDisSale& r = e.Rec;
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return r.code_shop();
    case 2: return DateTimeText(r.dat());
    case 3: return QString::number(r.docum());
    case 4: return QString::number(r.number());
    case 5: return r.name();
    case 6: return FmtHash2(r.count());
    case 7: return FmtHash2(r.sum());
    case 8: return QString::number(r.proc());
    case 9: return FmtHash2(DisSaleDiscount(r.sum(), r.proc()));
    default: return QString();
  }
}

QString RatingCell(const TDisSaleElem& e, int col, int row) {
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return QString::number(e.Rec.number());
    case 2: return FmtHash2(e.Rec.count());
    case 3: return FmtHash2(e.Rec.sum());
    case 4: return FmtHash2(e.SumSale);
    default: return QString();
  }
}

uint32_t JournalRowColor(const TDisSaleElem& e) { return e.Rec.FlagLoad() ? 0 : 0xFFB6C1; }

std::vector<TNklLogElem> LoadLogView(TDateTime from, TDateTime to) {
  std::vector<TNklLogElem> out;
  const StoreFile& sf = fileTable().nkl_log;
  EnsureJournal<TNklLog>(sf);
  {
    FlatStoreLocker lock(FlatLockRead);
    WithJournal<TNklLog>(sf, true, [&](TypedFile<TNklLog>& f) {
      f.forEach(0, f.count(), [&](const TNklLog& r, qint64) {
        if (r.Dat() >= from && r.Dat() < to) out.push_back(TNklLogElem::Create01(r));
      });
    });
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const TNklLogElem& a, const TNklLogElem& b) { return a.Rec.DatWork() < b.Rec.DatWork(); });
  return out;
}

QString LogCell(const TNklLogElem& e, int col, int row) {
  const TNklLog& r = e.Rec;
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return r.Code1();
    case 2: return r.NameT();
    case 3: return FmtHash2(r.Count());
    case 4: return FmtHash2(r.RCen());
    case 5: return QString::number(r.DocNom());
    case 6: return DateTimeText(r.Dat());
    case 7: return r.FlagLoad() ? QStringLiteral("Загружен") : QString();
    case 8: return DateTimeText(r.DatWork());
    default: return QString();
  }
}

}  // namespace lmw::web
