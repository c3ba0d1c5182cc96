#include "exchange/web/cards/DiscountJournal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Rounding.h"
#include "exchange/web/cards/CardSync.h"
#include "model/journals/RecordsJournal.h"
#include "exchange/web/cards/CardsFiles.h"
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
  std::unordered_map<int32_t, size_t> ratingOf;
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
      constexpr qint64 kAhead = 8;
      const unsigned char* chunk = nullptr;
      for (qint64 i = 0; i < n; ++i) {
        const unsigned char* p;
        if (mapped) {
          p = mapped + i * TDisSale::kSize;
          // The fields read of the sale a few on: the processor's own
          // prefetch does not follow a stride of two lines in four.
          const auto* r = reinterpret_cast<const TDisSale*>(p);
          prefetchFields(r, kAhead, 0, 35);
          prefetchFields(r, kAhead, 206, 218);
        } else {
          if (i % kChunk == 0) chunk = span.view(i, std::min(kChunk, n - i));
          p = chunk + (i % kChunk) * TDisSale::kSize;
        }
        int32_t id;
        std::memcpy(&id, p, 4);
        v.MaxID = std::max(v.MaxID, id);
        const int shop = codes.indexOf(p + 12);
        if (size_t(shop) >= shopPasses.size()) {
          const QString code = cp::fromCp1251(codes.raw[size_t(shop)]);
          shopPasses.push_back(flt.shops.isEmpty() || flt.shops.contains(QLatin1Char(';') + code + QLatin1Char(';')));
        }
        double dat, sum;
        std::memcpy(&dat, p + 23, 8);
        std::memcpy(&sum, p + 206, 8);
        if (!(dat >= flt.from && dat < flt.to) || !shopPasses[size_t(shop)] || sum <= 1) continue;
        int32_t number;
        std::memcpy(&number, p + 4, 4);
        if (flt.byCard && number != flt.card) continue;
        if (nameIsDash(p + 35)) continue;
        TDisSaleElem e;
        std::memcpy(e.Rec.data(), p, TDisSale::kSize);
        if (!nameUp.isEmpty() && !e.Rec.name().toUpper().contains(nameUp)) continue;
        e.SumSale = (100 - e.Rec.proc()) * sum / 100;
        keys.push_back({dat, shop, number, uint32_t(passed.size())});
        passed.push_back(e);
      }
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
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.dat != b.dat) return a.dat < b.dat;
    if (a.shop != b.shop) return rank[size_t(a.shop)] < rank[size_t(b.shop)];
    if (a.number != b.number) return a.number < b.number;
    return a.at < b.at;
  });
  // The rating in file order, as the sales came.
  for (const TDisSaleElem& p : passed) {
    const TDisSale& r = p.Rec;
    const double disc = DisSaleDiscount(r.sum(), r.proc());
    auto it = ratingOf.find(r.number());
    if (it == ratingOf.end()) {
      TDisSaleElem e;
      e.Rec = r;
      e.SumSale = disc;
      ratingOf.emplace(r.number(), v.rating.size());
      v.rating.push_back(e);
    } else {
      TDisSaleElem& e = v.rating[it->second];
      e.Rec.setCount(e.Rec.count() + r.count());
      e.Rec.setSum(e.Rec.sum() + r.sum());
      e.SumSale += disc;
    }
  }
  // The rows put in their order in place, cycle by cycle: no second copy.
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
  v.rows = std::move(passed);
  std::stable_sort(v.rating.begin(), v.rating.end(), [](const TDisSaleElem& a, const TDisSaleElem& b) {
    if (a.Rec.sum() != b.Rec.sum()) return a.Rec.sum() > b.Rec.sum();
    if (a.Rec.count() != b.Rec.count()) return a.Rec.count() > b.Rec.count();
    return a.Rec.number() < b.Rec.number();
  });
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
