// The daily stock of the SalesWorks export: the stock of every goods item
// at the start of the period, booked into the movements, and the table of
// its stock at the end of each of the period's days.
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "base/text/CodePage.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/salesworks/SwTable.h"
#include "exchange/salesforce/shared/CodeOrder.h"
#include "model/reports/stock/RecTest.h"
#include "service/stockmoves/StockMoves.h"

namespace lmw::sfa {

namespace {

// The entries of a map keyed by code, in the order of the codes' texts.
template <class Map>
std::vector<std::pair<qint64, const typename Map::mapped_type*>> byCodeText(const Map& m) {
  using Entry = std::pair<qint64, const typename Map::mapped_type*>;
  std::vector<Entry> all;
  all.reserve(m.size());
  for (const auto& [c, v] : m) all.push_back({c, &v});
  std::vector<Entry> out;
  out.reserve(all.size());
  for (const uint32_t i : codeTextOrder(all.size(), [&](size_t j) { return all[j].first; })) out.push_back(all[i]);
  return out;
}

// The order of two names' Windows-1251 bytes as the order of their texts'
// bytes: each byte as its character converts back (the first byte of the
// page that gives that character), so that bytes of one character compare
// equal as their texts would.
int compareNameBytes(QByteArrayView a, QByteArrayView b) {
  static const auto kBack = [] {
    std::array<unsigned char, 256> back{};
    for (int i = 0; i < 256; ++i) {
      const char c = static_cast<char>(i);
      back[size_t(i)] = static_cast<unsigned char>(cp::toCp1251(cp::fromCp1251(&c, 1).at(0)));
    }
    return back;
  }();
  const qsizetype n = std::min(a.size(), b.size());
  // Names of one goods item's positions are mostly the same bytes.
  if (n == 0 || std::memcmp(a.data(), b.data(), size_t(n)) == 0)
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char x = kBack[static_cast<unsigned char>(a[i])], y = kBack[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Sorts items by a real above 0 of each (no NaN), whose bits then stand in
// its order. Items of one value come out in no particular order.
template <class T, class RealOf>
void sortByRealBits(std::vector<T>& v, RealOf realOf) {
  const size_t n = v.size();
  if (n < 2 || n > UINT32_MAX) {
    std::sort(v.begin(), v.end(), [&](const T& a, const T& b) { return realOf(a) < realOf(b); });
    return;
  }
  std::vector<std::pair<uint64_t, uint32_t>> k(n);
  for (size_t i = 0; i < n; ++i) {
    uint64_t b;
    const double x = realOf(v[i]);
    std::memcpy(&b, &x, sizeof b);
    k[i] = {b, uint32_t(i)};
  }
  SortByKeyBits(k, [](const std::pair<uint64_t, uint32_t>& x) { return x.first; });
  std::vector<T> sorted;
  sorted.reserve(n);
  for (const auto& x : k) sorted.push_back(v[x.second]);
  v.swap(sorted);
}

}  // namespace

// The stock of every goods item on every account at the start of the
// period, from the beginning of the data. The snapshot builder's positions
// are read as they stand: the month's snapshot pair and its cut-off date,
// which the reports read, are not written.

std::vector<std::pair<qint64, double>> SwExport::openingStock() const {
  TDadezRun run;
  run.BeginDate = 0;
  run.EndDate = s_.DatBegin;
  run.FSetRez = true;
  // Of the positions' texts only the names' order is read here.
  run.NameBytesOnly = true;
  struct Reset {
    TDadezRun& r;
    ~Reset() { r.reset(); }
  } reset{run};
  // The snapshot builder's passes; of its list order (by code, then by
  // name and account, then by key) only the order within a code counts
  // here, as the order its positions are summed in.
  run.CollectUnordered();
  const int ks = globals().KSMax;
  // The positions lie apart in memory: the fields read of each are asked
  // for a few positions ahead, and what the sums need is copied out.
  struct Pos {
    double nn, kol1;
    const TRecTest* r;
    QByteArrayView name;
    uint8_t sh;
  };
  const std::vector<StockMoves::NamedPosition> all = run.namedPositions();
  std::vector<Pos> v;
  v.reserve(all.size());
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < all.size(); ++i) {
    if (i + kAhead < all.size()) {
      const TRecTest* f = all[i + kAhead].r;
      __builtin_prefetch(&f->Sh);
      __builtin_prefetch(&f->nn);
      __builtin_prefetch(&f->kol1);
      __builtin_prefetch(&f->s);
    }
    const TRecTest* r = all[i].r;
    if (r->nn > 1000 && GroupPasses(s_.SetGr, r->s) && r->Sh <= ks) v.push_back({r->nn, r->kol1, r, all[i].name, r->Sh});
  }
  // By code: the codes are above 1000, and such reals stand in the order
  // of their bits. Equal codes are put in order below.
  sortByRealBits(v, [](const Pos& p) { return p.nn; });
  // Positions of one nn in the builder's order: by name (its Windows-1251
  // bytes, as the names' texts would give them back), by account, then by
  // key, which is made only where name and account tie.
  struct Tied {
    QByteArray key;
    Pos p;
  };
  std::vector<Tied> tied;
  auto runs = [](auto& vec, size_t from, size_t to, auto same, auto fn) {
    for (size_t i = from; i < to;) {
      size_t e = i + 1;
      while (e < to && same(vec[i], vec[e])) ++e;
      if (e - i > 1) fn(i, e);
      i = e;
    }
  };
  // The names of tied positions are asked for first, read all together.
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i].nn == v[i - 1].nn) {
      __builtin_prefetch(v[i - 1].name.data());
      __builtin_prefetch(v[i].name.data());
    }
  runs(v, 0, v.size(), [](const Pos& a, const Pos& b) { return a.nn == b.nn; }, [&](size_t i, size_t e) {
    tied.clear();
    for (size_t j = i; j < e; ++j) tied.push_back({QByteArray(), v[j]});
    std::sort(tied.begin(), tied.end(), [](const Tied& a, const Tied& b) {
      if (const int c = compareNameBytes(a.p.name, b.p.name)) return c < 0;
      return a.p.sh < b.p.sh;
    });
    runs(tied, 0, tied.size(),
         [](const Tied& a, const Tied& b) { return a.p.sh == b.p.sh && compareNameBytes(a.p.name, b.p.name) == 0; },
         [&](size_t a, size_t b) {
           for (size_t j = a; j < b; ++j) tied[j].key = run.GetKey(*tied[j].p.r);
           std::sort(tied.begin() + qsizetype(a), tied.begin() + qsizetype(b),
                     [](const Tied& x, const Tied& y) { return x.key < y.key; });
         });
    for (size_t j = i; j < e; ++j) v[j] = tied[j - i].p;
  });
  // Each code's sum in that order: a code's positions stand together.
  std::vector<std::pair<qint64, double>> sums;
  sums.reserve(v.size());
  for (size_t i = 0; i < v.size();) {
    const qint64 code = static_cast<qint64>(std::trunc(v[i].nn));
    double sum = 0;
    for (; i < v.size() && static_cast<qint64>(std::trunc(v[i].nn)) == code; ++i) sum += v[i].kol1;
    sums.emplace_back(code, sum);
  }
  return sums;
}

void SwExport::bookOpeningStock(std::vector<std::pair<qint64, double>>&& opening) {
  s_.ListInitB = std::move(opening);
  // Into the movements, each code's slot asked for a few codes ahead.
  const auto& sums = s_.ListInitB;
  s_.ListMove.reserve(s_.ListMove.size() + sums.size() + 4096);
  constexpr size_t kCodesAhead = 8;
  for (size_t j = 0; j < sums.size(); ++j) {
    if (j + kCodesAhead < sums.size()) s_.ListMove.prefetch(sums[j + kCodesAhead].first);
    s_.ListMove[sums[j].first].Ost += sums[j].second;
  }
}

void SwExport::ExportArchiveStock() {
  SwTable t(writing_, path("ARSTOCK.DBF"), {{"WAREH_CODE", 'C', 20, 0},
                                {"LOCALCODE", 'C', 20, 0},
                                {"LOT_ID", 'C', 20, 0},
                                {"STOCK", 'N', 14, 3},
                                {"DATE", 'D', 8, 0},
                                {"DTLM", 'C', 14, 0}});
  // Fourteen rows a goods item, made whole here, a megabyte's worth of
  // items at a time: the warehouse, the lot, the days and the stamp are
  // every item's and stay in the block; the code is the item's own and the
  // stock each day's.
  constexpr int kDays = 14;
  const QByteArray dtlm = cp::toCp1251(swStamp()), wareh = cp::toCp1251(s_.WarehCode), zero("0");
  std::array<QByteArray, kDays> days;
  for (int j = 0; j < kDays; ++j) days[size_t(j)] = cp::toCp1251(swDay8(s_.DatBegin + j));
  const int rs = t.recordSize(), codeAt = t.offset(2), codeWidth = t.offset(3) - codeAt, stockAt = t.offset(4),
            stockWidth = t.offset(5) - stockAt;
  const size_t itemBytes = size_t(kDays * rs), perBlock = std::max<size_t>(1, (size_t(1) << 20) / itemBytes + 1);
  const auto items = byCodeText(s_.ListMove);
  const size_t blockBytes = std::min(perBlock, items.size()) * itemBytes;
  // A block written goes with its job; the next comes from the pool, as a
  // job left it (the shared fields in place), or new and made from the
  // first block's.
  WriteBuffers<WriteBuffer>* pool = writing_ ? &writing_->days : nullptr;
  std::vector<char> shared;
  WriteBuffer block;
  size_t filled = 0;  // items in the block
  auto send = [&] {
    if (filled) t.append(block, int(filled * kDays), pool);
    filled = 0;
  };
  // The span of a row from its code to its stock; at the widths above a
  // copy of a size known here, made inline.
  constexpr size_t kSpan = 20 + 20 + 14;
  const size_t span = size_t(stockAt + stockWidth - codeAt);
  auto copySpan = [span](char* to, const char* from) {
    if (span == kSpan)
      std::memcpy(to, from, kSpan);
    else
      std::memcpy(to, from, span);
  };
  // The movements lie in the order their codes came: each is asked for a
  // few items ahead.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i + kAhead < items.size()) {
      const char* next = reinterpret_cast<const char*>(items[i + kAhead].second);
      __builtin_prefetch(next);
      __builtin_prefetch(next + sizeof(SwArhMove) - 1);
    }
    const auto& [c, m] = items[i];
    const int row = t.rows() + int(filled * kDays) + 1;
    if (shared.empty()) {
      shared.assign(blockBytes, ' ');
      for (size_t k = 0; k < blockBytes / itemBytes; ++k)
        for (int j = 0; j < kDays; ++j) {
          char* r = shared.data() + k * itemBytes + size_t(j * rs);
          const int at = row + int(k) * kDays + j;
          t.bytesInto(r, at, 1, wareh);
          t.bytesInto(r, at, 3, zero);
          t.bytesInto(r, at, 5, days[size_t(j)]);
          t.bytesInto(r, at, 6, dtlm);
        }
    }
    if (block.room < blockBytes) std::memcpy(block.at(0, blockBytes, blockBytes), shared.data(), blockBytes);
    char* item = block.bytes.get() + filled * itemBytes;
    const SwDigits code(c);
    t.bytesInto(item, row, 2, QByteArrayView(code.b, code.n));
    // The stock at the end of the day before: the period's opening stock,
    // then each day's moves added on in turn, as GetKol adds them.
    double kol = m->GetKol(-1);
    for (int j = 0; j < kDays; ++j) {
      char* r = item + size_t(j * rs);
      if (j > 0) {
        const double before = kol;
        kol += m->M[size_t(j - 1)];
        if (std::memcmp(&before, &kol, sizeof kol) == 0) {
          // The code, the lot and the stock follow one another: the row
          // before's, in one copy.
          copySpan(r + codeAt, r - rs + codeAt);
          continue;
        }
        std::memcpy(r + codeAt, item + codeAt, size_t(codeWidth));
      }
      t.numberInto(r, row + j, 4, swNum(kol, 3));
    }
    if (++filled * itemBytes == blockBytes) send();
  }
  send();
  t.close();
}

}  // namespace lmw::sfa
