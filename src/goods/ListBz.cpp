#include "goods/ListBz.h"
#include "goods/GoodsStorageImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/records/RecordBytes.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "common/StGCollectBlock.h"
#include "db/dm/Goods.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::goods {

GoodsChoiceState& goodsChoice() {
  static GoodsChoiceState s;
  return s;
}

void ResetChosenBaz() {
  Baz b;
  b.setModel(0);
  b.setName(QStringLiteral(" "));
  b.setMip(1);
  goodsChoice().ChosenBaz = b;
}

QString ListBzText(const TBzElem& e) {
  const Globals& g = globals();
  QString s = TrimStrMode(e.b.name(), 5);
  if (g.OptCodePr) s = e.b.name5().trimmed() + QLatin1Char(' ') + s;
  if (g.OptSCode) s = e.b.name6().trimmed() + QLatin1Char(' ') + s;
  if (g.UseCode) s = QString::asprintf("%05lld ", static_cast<long long>(e.b.model())) + s;
  return s;
}

namespace {

// Where Baz keeps its name (a short string: length byte, then the bytes).
constexpr int kBazNameOffset = 612, kBazNameLength = 120;

// The stored bytes of the name (Windows-1251), with UseCode after the code.
QByteArray sortKey(const TBzElem& e, bool useCode) {
  const QByteArray n = rec::getShortBytes(e.b.data(), kBazNameOffset, kBazNameLength);
  return useCode ? QByteArray::number(static_cast<qlonglong>(e.b.model())).rightJustified(5, '0') + ' ' + n : n;
}

}  // namespace

int ListBzCompare(const TBzElem& a, const TBzElem& b) {
  // Bytes of the ANSI page, unsigned: case-sensitive as the stored names.
  const bool useCode = globals().UseCode;
  return sortKey(a, useCode) > sortKey(b, useCode) ? 1 : -1;
}

namespace {

// Orders items (any vector of what card(item) gives the goods item of) as
// ListBzCompare does.
template <class Items, class Card>
void sortItems(Items& items, Card card) {
  const bool useCode = globals().UseCode;
  // The keys side by side in one buffer: the sort then stays in the cache.
  std::vector<std::pair<uint32_t, uint32_t>> spans;  // offset, length in `arena`
  spans.reserve(items.size());
  std::vector<char> arena;
  arena.reserve(items.size() * 24);
  for (const auto& item : items) {
    const TBzElem& e = card(item);
    const QByteArray k = useCode ? sortKey(e, true) : QByteArray();
    const unsigned char* p = e.b.data() + kBazNameOffset;
    const char* src = useCode ? k.constData() : reinterpret_cast<const char*>(p + 1);
    const size_t len = useCode ? size_t(k.size()) : std::min<size_t>(p[0], kBazNameLength);
    spans.emplace_back(static_cast<uint32_t>(arena.size()), static_cast<uint32_t>(len));
    arena.insert(arena.end(), src, src + len);
  }
  const char* base = arena.data();
  // Unsigned bytes, as the ANSI comparison of the stored names.
  const std::vector<uint32_t> order = OrderByBytes(items.size(), [&](size_t i) {
    return std::string_view(base + spans[i].first, spans[i].second);
  });
  Items out;
  out.reserve(items.size());
  for (uint32_t i : order) out.push_back(std::move(items[i]));
  items = std::move(out);
}

}  // namespace

void SortListBz(ListBzItems& items) {
  sortItems(items, [](const std::unique_ptr<TBzElem>& e) -> const TBzElem& { return *e; });
}

bool IsListBzSearchChar(QChar c) {
  const char16_t u = c.unicode();
  if (u == ' ' || u == '(' || u == ')' || u == ',' || u == '-' || u == '.' || u == '/' || u == '"') return true;
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
  return u >= 0x0410 && u <= 0x044F;  // А..я of code page 1251, Ё and ё outside
}

int FindListBzText(const std::vector<QString>& texts, const QString& candidate) {
  const QString c = candidate.toUpper();
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i].left(c.size()).toUpper() == c) return static_cast<int>(i);
  return -1;
}

size_t GoodsCodeHash::operator()(double code) const noexcept {
  // The codes are whole numbers: mixed so that neighbours spread.
  uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(code)) ^ (code == std::trunc(code) ? 0 : 0x9e3779b97f4a7c15ull);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<size_t>(x);
}

bool ListBzReadsSql() { return goodsStorage().readsGoodsFromDatabase(); }

namespace {

// The codes met so far in one pass over the goods file: open addressing in
// one array (the catalogue is read whole, so the array is sized once).
class SeenCodes {
 public:
  explicit SeenCodes(size_t n) {
    size_t cap = 16;
    while (cap < n * 2) cap <<= 1;
    slots_.assign(cap, kEmpty);
    mask_ = cap - 1;
  }
  // True when the code was not there yet.
  bool insert(double code) {
    for (size_t i = GoodsCodeHash()(code) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == code) return false;
      if (std::isnan(slots_[i])) {
        slots_[i] = code;
        return true;
      }
    }
  }

 private:
  static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> slots_;
  size_t mask_ = 0;
};

// The goods file under the read lock, where it lies (through its kept
// mapping) when it can be: codes above 1000, the first record of a code
// wins; start(count of records) first, then make(card, record number) for
// each item.
template <class Start, class Make>
void scanListBzFile(const ListBzProgress& progress, Start start, Make make) {
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Baz> baza(fileTable().baza);
  const qint64 n = baza.count();
  start(n);
  SeenCodes codes(static_cast<size_t>(n));
  baza.forEach([&](const Baz& b, qint64 i) {
    const double code = b.model();
    if (!(code > 1000)) return;
    if (progress) progress(i, n, 1, 2);
    if (!codes.insert(code)) return;
    make(b, static_cast<int32_t>(i));
  });
}

}  // namespace

ListBzItems LoadListBzFile(const ListBzProgress& progress) {
  ListBzItems out;
  scanListBzFile(
      progress, [&](qint64 n) { out.reserve(size_t(n)); },
      [&](const Baz& b, int32_t rec) { out.push_back(TBzElem::New05(b, false, rec)); });
  return out;
}

void FillListBz(TStGCollect& grid, const ListBzProgress& progress, const std::function<void(int)>& percent) {
  if (ListBzReadsSql()) {
    if (percent) percent(25);
    ListBzItems items = LoadListBzSql();
    SortListBz(items);
    for (auto& e : items) grid.AtInsert(grid.Count(), std::move(e));
    return;
  }
  std::vector<TStGItem> items;
  {
    // The items in one block the list keeps (at most one per card): a fill
    // again, or the window opened again, takes the memory the last one had
    // instead of fresh pages, which the kernel must zero, one item each.
    std::optional<TStGBlock<TBzElem>> block;
    scanListBzFile(
        progress,
        [&](qint64 n) {
          block.emplace(size_t(n), &grid);
          items.reserve(size_t(n));
        },
        [&](const Baz& b, int32_t rec) {
          items.push_back(block->Make([&] { return TBzElem::Create05(b, false, rec); }));
        });
  }
  sortItems(items, [](const TStGItem& e) -> const TBzElem& { return *e.as<TBzElem>(); });
  grid.AppendAll(std::move(items));
}

namespace {

// What the data module's goods lists fill: one item per code.
struct ItemSink {
  ListBzItems& items;
  int Count() const { return static_cast<int>(items.size()); }
  const TBzElem* At(int i) const { return items[static_cast<size_t>(i)].get(); }
  void Insert(std::unique_ptr<TBzElem> e) { items.push_back(std::move(e)); }
};

template <class Header>
void addDocumentLines(const StoreFile& zag, const StoreFile& lines, ListBzCodes& have, ListBzItems& out,
                      const ListBzProgress& progress, int stage) {
  TypedFile<Header> z(zag);
  TypedFile<Prihod_2> t(lines);
  z.open();
  t.open();
  const qint64 n = z.count();
  for (qint64 i = 0; i < n; ++i) {
    if (progress) progress(i, n, stage, 3);
    const Header h = z.read(i);
    if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
    const qint64 from = static_cast<qint64>(h.bp()) + 1, to = h.ep();
    if (to < from) continue;
    for (const Prihod_2& tl : t.readMany(from, to - from + 1)) {
      if (!have.insert(tl.nn()).second) continue;
      out.push_back(std::make_unique<TBzElem>(TBzElem::Create03(tl)));
    }
  }
}

}  // namespace

void ResortListBz(TStGCollect& grid) {
  // The items keep their own way of being freed: a fill makes them in a
  // block.
  std::vector<TStGItem> all = grid.DeleteAll();
  sortItems(all, [](const TStGItem& e) -> const TBzElem& { return *e.as<TBzElem>(); });
  grid.AppendAll(std::move(all));
}

ListBzItems LoadListBzSql() {
  ListBzItems out;
  ItemSink sink{out};
  DataModGoods().SelectBazaUnic(sink, false);
  return out;
}

ListBzItems LoadListBzFull(ListBzCodes& have, const ListBzProgress& progress) {
  ListBzItems out;
  FlatStoreLocker lock(FlatLockRead);
  std::vector<TBzElem> init;
  bool fromDatabase = false;
  goodsStorage().loadInitGoods(init, fromDatabase);
  if (fromDatabase) {
    for (size_t i = 0; i < init.size(); ++i) {
      if (!have.insert(init[i].b.model()).second) continue;
      auto e = std::make_unique<TBzElem>(init[i]);
      e->Nom = static_cast<int32_t>(i);
      out.push_back(std::move(e));
    }
  } else {
    TypedFile<Baz> ib(fileTable().initbaza);
    ib.open();
    const qint64 n = ib.count();
    for (qint64 i = 0; i < n; ++i) {
      if (progress) progress(i, n, 1, 3);
      const Baz b = ib.read(i);
      if (!have.insert(b.model()).second) continue;
      out.push_back(std::make_unique<TBzElem>(TBzElem::Create05(b, false, static_cast<int32_t>(i))));
    }
  }
  if (!goodsStorage().documentLinesAreGoods()) return out;
  const FileTable& ft = fileTable();
  addDocumentLines<Prihod_1>(ft.pz_a, ft.pt_a, have, out, progress, 2);
  addDocumentLines<Naklad_1>(ft.nz_a, ft.nt_a, have, out, progress, 3);
  return out;
}

// The file side reads the opening goods file itself, with its progress.
void FileGoodsStorage::loadInitGoods(std::vector<TBzElem>&, bool& fromDatabase) { fromDatabase = false; }

void SqlGoodsStorage::loadInitGoods(std::vector<TBzElem>& initRows, bool& fromDatabase) {
  DataModGoods().SelectInitBaza(initRows);
  fromDatabase = true;
}

bool FileGoodsStorage::documentLinesAreGoods() const { return true; }

// The store's document files are not kept in SQL mode, where every goods item
// of a document is a batch of the database's list already.
bool SqlGoodsStorage::documentLinesAreGoods() const { return false; }

}  // namespace lmw::goods
