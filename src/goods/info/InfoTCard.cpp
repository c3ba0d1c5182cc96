/*
 * Builds the goods catalogue list and the text cards shown for its items. For the list, the
 * storage walks the cards with their stock and hands each item to a key collector as it is made;
 * the keys are then ordered, repeated goods are dropped and the remaining items are moved into the
 * grid. Keys and items are matched by position, so nothing may be added or removed between loading
 * and ordering. The card functions append finished lines to a string list, choosing them by the
 * global settings and the caller's options.
 */
#include "goods/info/InfoTCard.h"
#include "goods/GoodsStorageImpl.h"

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <charconv>
#include <string>
#include <string_view>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "common/StGCollectBlock.h"
#include "db/dm/Goods.h"
#include "store/records/RecordsClient.h"
#include "goods/info/InfoTStore.h"
#include "model/clients/KlientLookup.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/TypedFile.h"

namespace lmw::goods {

namespace {

TFormatSettings regional() { return DefaultFormatSettings(); }

// The fraction of the code is cut off: 1234.56 gives "01234 " with a blank at the end.
QString code5(double model) {
  return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(model)), 5, 10, QLatin1Char('0'));
}

// The list's sort key (the group, the code, the stored name's own
// Windows-1251 bytes: a length byte and up to 120 characters at offset 612,
// so no conversion) appended to a text, which may hold the keys of a whole
// list.
void appendInfoTSortKey(std::string& to, const TBzElem& e, bool sortGrup, bool useCode) {
  // Enough for a 64-bit number, which takes at most 20 characters with its sign.
  char d[24];
  auto padded = [&](int width, qint64 v) {
    // The sign uses up one place of the width: -5 in width 3 becomes "-05".
    if (v < 0) {  // as QString::arg pads a negative number: the sign first
      to += '-';
      v = -v;
      --width;
    }
    const int len = int(std::to_chars(d, d + sizeof d, v).ptr - d);
    if (len < width) to.append(size_t(width - len), '0');
    to.append(d, size_t(len));
    to += ' ';
  };
  if (sortGrup) padded(3, e.b.s());
  if (useCode) padded(5, static_cast<qint64>(std::trunc(e.b.model())));
  const unsigned char* p = e.b.data() + 612;
  // The length byte is held to 120 so that a larger value cannot read beyond the name's field.
  to.append(reinterpret_cast<const char*>(p + 1), size_t(std::min<int>(p[0], 120)));
}

// A stock record with both quantities zero (a 6-byte real is zero when its
// exponent byte is) and every container count zero: no test of use takes it,
// so the many empty slots of a block are passed without decoding.
// Tested in a few wide reads: a list of the catalogue tests tens of slots of
// every card.
inline bool quietStock(const unsigned char* p) {
  // memcpy is used because a record may start at an address not aligned for wide reads. One set
  // bit in the tested bytes makes the joined value nonzero, and the record then goes on to the
  // full test.
  uint64_t a, c;  // the counts at 12, 16 and 30, 34
  uint32_t b, d;  // at 20 and 38
  std::memcpy(&a, p + 12, 8);
  std::memcpy(&b, p + 20, 4);
  std::memcpy(&c, p + 30, 8);
  std::memcpy(&d, p + 38, 4);
  return (a | c | b | d | p[0] | p[24]) == 0;
}

// Looks at the first quantity and the container counts but not at r_kol, so a slot holding just
// that second quantity passes the quick test and is still counted as unused here.
bool initKccUsed(const Kcc& k) { return k.kol() != 0 || k.box1() != 0 || k.box2() != 0 || k.box3() != 0; }

QString packText(int32_t d) { return PackDateToStr(d, true); }

QString accountName(int k) { return NameKl(k, true); }

QString qtyZero(double x) { return FmtKolZero(5, globals().DigitsKol, QStringLiteral("- "), x); }

QString mip2Fmt(double x) { return FmtF(8, globals().DigitsKol, x); }

}  // namespace

QString FmtF(int w, int d, double x) { return FormatFixed(w, d, x, regional()); }

void InfoTShortHead(const Baz& b, QStringList& L) {
  L << QStringLiteral("Наименование : ") + b.name();
  QString code = QStringLiteral("Код : ") + FmtF(8, 2, b.model());
  if (globals().UseSortN) code += QStringLiteral("  >%1<").arg(b.sn());
  L << code + QStringLiteral(" &") + QString::number(b.org_code());
}

// The range test protects the index s - 1; a card with a group outside 1..200 simply gets no line.
void InfoTGroupLine(const Baz& b, QStringList& L) {
  if (globals().DivGrup && b.s() >= 1 && b.s() <= 200)
    L << QStringLiteral("Товарная группа : ") + namedLists().GrupNames[b.s() - 1].Name() + QStringLiteral(" /%1/").arg(b.s());
}

namespace {

// Builds the item where the list keeps it: a card is too large to be made
// on the side and moved in.
struct Make05 {
  // Held by reference, so the conversion has to happen while the card is still there; the loader
  // builds this object inside the emplace_back call itself.
  const Baz& b;
  bool key;
  int32_t nom;
  operator TBzElem() const { return TBzElem::Create05(b, key, nom); }
};

// One item per card the filter takes, KeySel when no stock record of its
// block is used (the test given) and it is not record 0: Start(n) with the
// number of cards, then Add(card, KeySel, Nom) for each.
template <class Start, class Add>
void scanCards(const StoreFile& cards, const StoreFile& stock, bool (*take)(const Baz&), bool (*used)(const Kcc&),
               Start&& start, Add&& add) {
  // Accounts are numbered from 0 to KSMax, so a block has one slot more: KSMax 9 gives 10.
  const int blk = globals().KSMax + 1;
  FlatStoreLocker lock(FlatLockRead);
  // Both files where they lie (through their kept mappings) when they can
  // be: a card's stock block is then looked at only up to its first slot in
  // use, and nothing is copied out of the page cache but the cards the list
  // takes. Else through the files' read windows.
  RecordSpan<Baz> baza(cards);
  RecordSpan<Kcc> kcc(stock);
  const qint64 n = baza.count();
  // Called before the first card, so that the receiver can make room. The number covers all cards
  // in the file, including those the filter will refuse.
  start(static_cast<size_t>(n));
  Kcc k;
  baza.forEach([&](const Baz& b, qint64 i) {
    // Tested before the stock is touched, which spares a read of the block for refused cards.
    if (!take(b)) return;
    const unsigned char* block = kcc.view(b.uk(), blk);
    bool inUse = false;
    // Ends at the first slot in use, as one is enough to decide. A card whose slot 2 is used never
    // has slots 3 and up looked at.
    for (int s = 0; s < blk && !inUse; ++s) {
      const unsigned char* p = block + s * Kcc::kSize;
      if (quietStock(p)) continue;
      std::memcpy(k.data(), p, Kcc::kSize);
      inUse = used(k);
    }
    // KeySel marks a card that may be deleted, so it is set just when the whole block was found
    // unused. Record 0 is never marked.
    add(b, !inUse && i > 0, static_cast<int32_t>(i));
  });
}

std::vector<TBzElem> loadCards(const StoreFile& cards, const StoreFile& stock, bool (*take)(const Baz&),
                               bool (*used)(const Kcc&)) {
  std::vector<TBzElem> out;
  scanCards(
      cards, stock, take, used, [&](size_t n) { out.reserve(n); },
      [&](const Baz& b, bool key, int32_t nom) { out.emplace_back(Make05{b, key, nom}); });
  return out;
}

// The same scan as loadCards, but the items are made inside one block of memory tied to the given
// collection, and each is reported to the caller once it is in place.
std::vector<TStGItem> loadCardItems(const StoreFile& cards, const StoreFile& stock, bool (*take)(const Baz&),
                                    bool (*used)(const Kcc&), TStGCollect& keepIn, const GoodsStorage::InfoTMade& made) {
  std::vector<TStGItem> out;
  std::optional<TStGBlock<TBzElem>> block;
  scanCards(
      cards, stock, take, used,
      [&](size_t n) {
        out.reserve(n);
        // The block needs its size when it is made, and the count is known once the files are
        // open; hence the optional, filled here before the first item.
        block.emplace(n, &keepIn);
      },
      [&](const Baz& b, bool key, int32_t nom) {
        out.push_back(block->Make([&] { return TBzElem::Create05(b, key, nom); }));
        // The reference is to the item where it stays, not to a temporary, and the calls come in
        // the order of the returned vector. Callers that collect data by position depend on this.
        made(*out.back().as<TBzElem>());
      });
  return out;
}

bool takeInfoT(const Baz& b) { return b.model() > 1000; }
bool takeAll(const Baz&) { return true; }

}  // namespace

std::vector<TBzElem> LoadInfoTList() { return goodsStorage().loadInfoTList(); }

std::vector<TBzElem> LoadInfoTInitList() { return goodsStorage().loadInfoTInitList(); }

std::vector<TBzElem> SqlGoodsStorage::loadInfoTList() {
  std::vector<TBzElem> out;
  DataModGoods().SelectBaza(out);
  // The possibility to delete is not worked out for the list in this mode; the full card asks for
  // it through refreshDeletable.
  for (TBzElem& e : out) e.KeySel = false;
  return out;
}

std::vector<TBzElem> FileGoodsStorage::loadInfoTList() {
  return loadCards(fileTable().baza, fileTable().b_kcc, takeInfoT, KccUsed);
}

std::vector<TStGItem> FileGoodsStorage::loadInfoTItems(TStGCollect& keepIn, bool init, const InfoTMade& made) {
  // The card file and the stock file have to be chosen as a pair, since a card's uk points into
  // its own stock file. The initial list also takes codes up to 1000.
  if (init) return loadCardItems(fileTable().initbaza, fileTable().initb_kc, takeAll, initKccUsed, keepIn, made);
  return loadCardItems(fileTable().baza, fileTable().b_kcc, takeInfoT, KccUsed, keepIn, made);
}

std::vector<TStGItem> SqlGoodsStorage::loadInfoTItems(TStGCollect& keepIn, bool init, const InfoTMade& made) {
  std::vector<TBzElem> v = init ? loadInfoTInitList() : loadInfoTList();
  std::vector<TStGItem> out;
  out.reserve(v.size());
  TStGBlock<TBzElem> block(v.size(), &keepIn);
  for (TBzElem& e : v) {
    // The list's elements are moved into the block, so v holds moved-from items afterwards and
    // must not be read again.
    out.push_back(block.Make([&]() -> TBzElem { return std::move(e); }));
    made(*out.back().as<TBzElem>());
  }
  return out;
}

std::vector<TBzElem> SqlGoodsStorage::loadInfoTInitList() {
  std::vector<TBzElem> out;
  DataModGoods().SelectInitBazaWithKol(out, -1);
  for (TBzElem& e : out) e.KeySel = false;
  return out;
}

std::vector<TBzElem> FileGoodsStorage::loadInfoTInitList() {
  return loadCards(fileTable().initbaza, fileTable().initb_kc, takeAll, initKccUsed);
}

// Gives 0 just for the same goods, before any key is looked at. Otherwise the sequence number
// decides when it is in use and differs, then the key bytes; different goods with equal keys give
// -1 in either order.
int InfoTCompare(const TBzElem& a, const TBzElem& b, bool sortGrup) {
  if (SameGoods(a.b, b.b)) return 0;
  if (globals().UseSortN && a.b.sn() != b.b.sn()) return a.b.sn() > b.b.sn() ? 1 : -1;
  const bool useCode = globals().UseCode;
  std::string x, y;
  appendInfoTSortKey(x, a, sortGrup, useCode);
  appendInfoTSortKey(y, b, sortGrup, useCode);
  return x > y ? 1 : -1;  // unsigned bytes, as the list's order compares them
}

// Holds neither the group nor the sequence number, unlike the sort key, so it does not follow the
// list's order when either of them leads.
QString InfoTFindKey(const TBzElem& e) { return globals().UseCode ? code5(e.b.model()) + e.b.name() : e.b.name(); }

namespace {

// The keys of a list's items, added item by item (while each card is still
// in the cache): the sort keys in one text, each known by where it ends, and
// a hash of each goods identity key (the keys themselves are made again only
// where two hashes meet).
struct InfoTKeys {
  // Both switches are fixed when the object is made, so all keys of one list have the same form
  // even if the global setting changes meanwhile.
  bool sortGrup, useCode;
  std::string sort;
  // Starts with a 0 so that the first key needs no special case: keys of 10 and 7 bytes give 0,
  // 10, 17, and key 1 runs from 10 to 17.
  std::vector<size_t> ends{0};
  std::vector<size_t> idHash;

  explicit InfoTKeys(bool groups) : sortGrup(groups), useCode(globals().UseCode) {}
  void reserve(size_t n) {
    // Just an estimate of 40 bytes a key; longer ones make the text grow.
    sort.reserve(n * 40);
    ends.reserve(n + 1);
    idHash.reserve(n);
  }
  void add(const TBzElem& e) {
    appendInfoTSortKey(sort, e, sortGrup, useCode);
    ends.push_back(sort.size());
    char id[kGoodsIdentityKeySize];
    PutGoodsIdentityKey(e.b, id);
    idHash.push_back(std::hash<std::string_view>()(std::string_view(id, sizeof id)));
  }
  size_t size() const { return ends.size() - 1; }
  // The view points into the common text and is void after the next add, which may move that text.
  // Ordering therefore starts when all keys are in.
  std::string_view sortKey(size_t i) const { return std::string_view(sort.data() + ends[i], ends[i + 1] - ends[i]); }
};

// Equal hashes do not prove equal goods, so the full identity keys decide.
bool sameIdentity(const TBzElem& a, const TBzElem& b) {
  char x[kGoodsIdentityKeySize], y[kGoodsIdentityKeySize];
  PutGoodsIdentityKey(a.b, x);
  PutGoodsIdentityKey(b.b, y);
  return std::memcmp(x, y, sizeof x) == 0;
}

// The list order of the items, Get(i) giving each (read only for sequence
// numbers).
template <class Get>
std::vector<size_t> orderOf(const InfoTKeys& keys, Get get) {
  // Without sequence numbers the items themselves are not needed for the order, so get is not
  // called on this path.
  if (!globals().UseSortN) {
    // By the keys' bytes alone: most comparisons then take a number of the
    // keys' first bytes instead of two keys out of the list's text.
    const std::vector<uint32_t> order = OrderByBytes(keys.size(), [&](size_t i) { return keys.sortKey(i); });
    return std::vector<size_t>(order.begin(), order.end());
  }
  std::vector<size_t> idx(keys.size());
  std::iota(idx.begin(), idx.end(), size_t{0});
  // string_view compares as unsigned bytes, then by length: as QByteArray.
  std::stable_sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
    // The sequence number goes first and the key settles ties. As the sort is stable, items equal
    // in both keep the order in which they were loaded.
    if (get(x).b.sn() != get(y).b.sn()) return get(x).b.sn() < get(y).b.sn();
    return keys.sortKey(x) < keys.sortKey(y);
  });
  return idx;
}

// That order without the second and later items of one goods.
template <class Get>
std::vector<size_t> firstOfEach(const std::vector<size_t>& order, const InfoTKeys& keys, Get get) {
  const size_t n = keys.size();
  // The goods seen, in an open table of item numbers + 1 (no node per key).
  size_t cap = 16;
  while (cap < 2 * n) cap <<= 1;
  // Slots hold the item number plus 1, leaving 0 to mean empty. The size is a power of two and at
  // least twice the item count, so a free slot is always found and the search ends: 100 items give
  // 256 slots.
  std::vector<uint32_t> seen(cap, 0);
  std::vector<size_t> out;
  out.reserve(n);
  // Goes through the items in sorted order, so of several items of one goods the one listed first
  // is kept.
  for (size_t i : order) {
    const size_t h = keys.idHash[i];
    // The mask takes the place of a division and works because cap is a power of two.
    size_t at = h & (cap - 1);
    bool dup = false;
    while (seen[at] != 0) {
      const size_t j = seen[at] - 1;
      // The stored hashes are compared first; the identity keys are rebuilt just when they agree.
      if (keys.idHash[j] == h && sameIdentity(get(j), get(i))) {
        dup = true;
        break;
      }
      // A slot taken by other goods sends the search to the next one, and from the last slot back
      // to 0.
      at = (at + 1) & (cap - 1);
    }
    if (dup) continue;
    // Here at is the empty slot where the search stopped, so a later item of the same goods will
    // come across this entry.
    seen[at] = static_cast<uint32_t>(i + 1);
    out.push_back(i);
  }
  return out;
}

InfoTKeys keysOf(const std::vector<TBzElem>& items, bool sortGrup) {
  InfoTKeys keys(sortGrup);
  keys.reserve(items.size());
  for (const TBzElem& e : items) keys.add(e);
  return keys;
}

}  // namespace

// Gives the place of each item in the order, repeated goods included; InfoTListOrder is the form
// that leaves them out.
std::vector<size_t> InfoTOrder(const std::vector<TBzElem>& items, bool sortGrup) {
  return orderOf(keysOf(items, sortGrup), [&](size_t i) -> const TBzElem& { return items[i]; });
}

std::vector<size_t> InfoTListOrder(const std::vector<TBzElem>& items, bool sortGrup) {
  const InfoTKeys keys = keysOf(items, sortGrup);
  auto get = [&](size_t i) -> const TBzElem& { return items[i]; };
  return firstOfEach(orderOf(keys, get), keys, get);
}

void InfoTLoadList(TStGCollect& grid, bool sortGrup, bool init) {
  InfoTKeys keys(sortGrup);
  // The keys are collected while the storage makes the items, one for each and in the same order,
  // so that key i belongs to items[i]. This saves a second walk over all the cards.
  std::vector<TStGItem> items = goodsStorage().loadInfoTItems(grid, init, [&](const TBzElem& e) { keys.add(e); });
  auto get = [&](size_t i) -> const TBzElem& { return *items[i].as<TBzElem>(); };
  const std::vector<size_t> order = firstOfEach(orderOf(keys, get), keys, get);
  // The new items go behind those already in the grid, so room is made for both at once.
  grid.SetCapacity(grid.Count() + static_cast<int>(order.size()));
  // Moving empties items[i], which get reads; the order therefore has to be complete before this
  // loop.
  for (size_t i : order) grid.AtInsert(grid.Count(), std::move(items[i]));
  // the second copies left behind are freed with the working list
}

namespace {

// The standard markups (VideoSN) and additional prices 1..3 (variant
// prices), each card writing the price its own way.
void markupLines(const TBzElem& e, QStringList& L, const std::function<QString(int)>& price) {
  // The price comes from a function because the full card takes a ready text from DopCenSt, while
  // the initial card formats the number from DopCen.
  const Globals& g = globals();
  if (g.VideoSN)
    for (int i = 1; i <= 7; ++i)
      L << QStringLiteral("Стандартная наценка %1 : ").arg(i) + FmtF(8, 2, e.b.snac(i)) + QLatin1Char('%');
  const bool var = g.FlagUseVarCen || g.FlagUseUkrPr;
  // With FlagUseVal and UseRub both on, prices 1 and 2 are left out and just the third is shown.
  if (var && !(g.FlagUseVal && g.UseRub)) {
    L << QStringLiteral("Дополнительная цена 1 : ") + price(1);
    L << QStringLiteral("Дополнительная цена 2 : ") + price(2);
  }
  if (var) L << QStringLiteral("Дополнительная цена 3 : ") + price(3);
}

// Rows 1..6 of the catalogue card.
void headLines(const TBzElem& e, const InfoTCardOptions& o, QStringList& L) {
  const Globals& g = globals();
  const Baz& b = e.b;
  const qint64 whole = static_cast<qint64>(std::trunc(b.model()));
  L << QStringLiteral("Наименование : ") + b.name();
  QString code;
  // One of three forms, the first setting that is on winning. By default the fraction stands in
  // angle brackets as two digits: 1234.56 gives 1234 and <56>. Rounding matters there, because the
  // binary fraction times 100 may come out just under 56 and cutting it would show 55.
  if (g.UseSortN)
    code = QStringLiteral("%1").arg(whole, 8) + QStringLiteral("  >%1<").arg(b.sn());
  else if (g.FlagUseFastOpt)
    code = QStringLiteral("%1   ( %2 )").arg(whole, 8).arg(QStringLiteral("%1").arg(b.tvUID(), 5, 10, QLatin1Char('0')), 6);
  else
    code = QStringLiteral("%1 <%2>").arg(whole, 8).arg(std::round((b.model() - std::trunc(b.model())) * 100), 1, 'f', 0);
  L << QStringLiteral("Код : ") + code + QStringLiteral(" &") + QString::number(b.org_code());
  if (g.DivPost && o.pst)
    L << QStringLiteral("Поставщик : ") + NameKl(b.ps(), true) + QStringLiteral("  /%1/").arg(b.ps());
  // The stored number counts from 0 and this line shows it from 1, so 0 appears as /1/, while the
  // code line above shows the stored value after the "&".
  L << QStringLiteral("Организация : ") + NameOrg(b.org_code() + 1) + QStringLiteral("  /%1/").arg(b.org_code() + 1);
  if (g.DivGrup && b.s() >= 1 && b.s() <= 200)
    L << QStringLiteral("Товарная группа : ") + namedLists().GrupNamesLong[b.s() - 1].Name().trimmed() +
             QStringLiteral(" /%1/").arg(b.s());
  if (g.DivGrup && b.sub_gr() >= 1 && b.sub_gr() <= 200)
    L << QStringLiteral("Фасет : ") + namedLists().FacetNames[b.sub_gr() - 1].Name().trimmed() +
             QStringLiteral(" /%1/").arg(b.sub_gr());
}

// One value, mip2, under a name that depends on the settings. With UsePV and Mip2 both on it
// appears twice under different names, and with neither it is shown as a weight.
void mip2Lines(const Baz& b, QStringList& L, bool withVol) {
  const Globals& g = globals();
  if (!g.UseMip2) return;
  if (g.UsePV) L << QStringLiteral("%выхода ГП : ") + mip2Fmt(b.mip2());
  if (g.Mip2) L << QStringLiteral("Минимальная партия 2 : ") + mip2Fmt(b.mip2());
  if (!g.UsePV && !g.Mip2) L << QStringLiteral("Вес единицы товара : ") + mip2Fmt(b.mip2());
  if (withVol) L << QStringLiteral("Объем единицы товара : ") + FmtF(8, 6, b.vol());
}

// Two separate fields: dat_real first and the packed dat_r in brackets, so they may differ on one
// card.
QString datReal(const Baz& b) {
  return FormatDateTimeSettings(QStringLiteral("dd.MM.yy"), b.dat_real(), regional()) + QStringLiteral(" (") +
         packText(b.dat_r()) + QLatin1Char(')');
}

QString vatLine(const Baz& b) {
  const Globals& g = globals();
  QString s = QStringLiteral("Ставки НДС : ") + FmtF(8, 2, b.pnds()) + QLatin1Char('%');
  if (g.UseDopNal || g.FlagUseMaxSale) s += QStringLiteral(" (") + FmtF(4, 2, b.ppnds()) + QStringLiteral("%)");
  return s;
}

void stockTotal(double q, double r, QStringList& L) {
  if (globals().VideoRez)
    L << QStringLiteral("Общее количество : ") + FmtF(12, 2, q) + QStringLiteral(" (") + FmtF(4, 2, r) + QLatin1Char(')');
  else
    L << QStringLiteral("Общее количество : ") + FmtF(12, 2, q);
}

// The stock lines of one card from a stock file, or the data module.
void stockLines(const TBzElem& e, const StoreFile& file, bool init, QStringList& L) {
  // Both totals start at zero here and are filled by accountLines, so the closing line can be made
  // only after that call.
  double Q = 0, R = 0;
  L << QStringLiteral(" ") << QStringLiteral("Наличие на учетных счетах");
  goodsStorage().accountLines(e, file, init, L, Q, R);
  L << QStringLiteral(" ");
  stockTotal(Q, R, L);
}

}  // namespace

// Adds to the first total alone; the second is unnamed and keeps the caller's zero. The file
// argument is not used either, as init selects which quantity is asked for.
void SqlGoodsStorage::accountLines(const TBzElem& e, const StoreFile&, bool init, QStringList& L, double& Q,
                                   double&) {
  const Globals& g = globals();
  for (int k = 0; k <= g.KSMax; ++k) {
    const double q = init ? DataModGoods().GetInitBazaKol(e.ID, k) : DataModGoods().GetBazaKol(e.ID, k);
    if (q != 0) L << accountName(k) + FmtF(12, 2, q);
    Q += q;
  }
}

void FileGoodsStorage::accountLines(const TBzElem& e, const StoreFile& file, bool, QStringList& L, double& Q,
                                    double& R) {
  const Globals& g = globals();
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Kcc> kcc(file);
  kcc.open();
  // The accounts of a card lie one after another from uk, so the position in this block is the
  // account number.
  const std::vector<Kcc> block = kcc.readMany(e.b.uk(), g.KSMax + 1);
  for (int k = 0; k <= g.KSMax; ++k) {
    const double q = block[static_cast<size_t>(k)].kol(), r = block[static_cast<size_t>(k)].r_kol();
    if (g.VideoRez) {
      if (q != 0 || r != 0)
        L << accountName(k) + FmtF(12, 2, q) + QStringLiteral(" (") + FmtF(4, 2, r) + QLatin1Char(')');
    } else if (q != 0) {
      L << accountName(k) + FmtF(12, 2, q);
    }
    // Added outside the tests above, so the totals also take in quantities whose line is not
    // shown.
    Q += q;
    R += r;
  }
}

// The item is not const because refreshDeletable may change its KeySel before the line about
// deleting is written.
QStringList InfoTCardLines(TBzElem& e, const InfoTCardOptions& o) {
  const Globals& g = globals();
  const Baz& b = e.b;
  QStringList L;
  headLines(e, o, L);
  // Purchase prices need both the right and the option; one of them alone shows nothing.
  const bool zc = o.right31 && o.zc;
  if (zc) {
    L << QStringLiteral("Закупочная цена : ") + FloatToShortStrEn(b.z_c());
    L << QStringLiteral("Закупочная цена (бух.) : ") + FloatToShortStrEn(b.cbut());
    if (g.UseRub) {
      L << QStringLiteral("Закупочная цена / доллар : ") + FmtF(8, 2, b.snac(1));
      L << QStringLiteral("Закупочная цена / евро : ") + FmtF(8, 2, b.snac(2));
      L << QStringLiteral("Дополнительная цена : ") + FmtF(8, 2, b.snac(4));
    }
  }
  L << QStringLiteral("Учетная цена : ") + FloatToShortStrEn(b.p_c());
  // A rate of 0 means no line, which also keeps the division from dividing by zero.
  if (g.UseRub && g.CurKurs != 0) L << QStringLiteral("Учетная цена / доллар : ") + FmtF(8, 2, b.p_c() / g.CurKurs);
  if (g.UseRub && g.CurKursE != 0) L << QStringLiteral("Учетная цена / евро : ") + FmtF(8, 2, b.p_c() / g.CurKursE);
  L << QStringLiteral("Номер секции : ") + QStringLiteral("%1").arg(b.sek(), 3);
  markupLines(e, L, [&e](int i) { return e.DopCenSt(i); });
  if (g.UseOptCen) {
    const double opts[4] = {b.opt(), b.opt2(), b.opt3(), b.opt4()};
    for (int i = 0; i < 4; ++i)
      L << QStringLiteral("Учетная цена %1 : ").arg(i + 1) + FloatToShortStrEn(opts[i]);
  } else {
    L << QStringLiteral("Цена с учетом скидки : ") + FloatToShortStrEn(b.opt2());
  }
  L << QStringLiteral("Минимальная партия : ") + FmtF(8, 2, b.mip());
  mip2Lines(b, L, true);
  if (g.DivDate)
    L << QStringLiteral("Дата поступления : ") + packText(b.dt_pr());
  else
    L << QStringLiteral("Дата последнего прихода : ") + packText(b.dat_lp());
  L << QStringLiteral("Дата реализации : ") + datReal(b);
  L << vatLine(b);
  if (g.FlagUseFastOpt) {
    QString s = QStringLiteral("Учетная политика : ") + FmtF(8, 2, b.snac(1)) + QLatin1Char('%');
    // The actual markup over the purchase price, shown beside the set one: a purchase price of 80
    // and an accounting price of 100 give 25%. Without a positive purchase price there is nothing
    // to divide by, so the part is left out.
    if (b.z_c() > 0)
      s += QStringLiteral("  (реально : ") + FmtF(8, 2, (b.p_c() - b.z_c()) * 100 / b.z_c()) + QStringLiteral("%)");
    L << s;
    L << QStringLiteral("Дата сертификата : ") + FormatDateTimeSettings(regional().ShortDateFormat, b.dsert(), regional());
  }
  if (g.FlagUseFastOpt || g.FlagUseMaxSale)
    L << QStringLiteral("Максимальная скидка : ") + FmtF(8, 2, b.snac(2)) + QLatin1Char('%');
  if (g.VideoBox) L << QStringLiteral("Контроль тары : ") + (b.fbox() ? QStringLiteral(" Да") : QStringLiteral("Нет"));
  L << QStringLiteral("Примечание : ") + b.name2();
  L << QStringLiteral("Страна происхождения : ") + b.name3();
  L << QStringLiteral("Номер ГТД : ") + b.name4();
  L << (g.Keep ? QStringLiteral("Срок хранения : ") : QStringLiteral("Код товара у производителя : ")) + b.name5();
  L << QStringLiteral("Приоритет : ") + QStringLiteral("%1").arg(b.prv(), 3);
  L << QStringLiteral("Минимальный остаток : ") + qtyZero(b.min_kl());
  if (g.VideoAddCen) {
    // The two groups of seven are numbered through as 1..14, so snac2(1) is shown as price 8. Zero
    // prices are skipped here, whereas the initial card prints all fourteen.
    for (int i = 1; i <= 7; ++i)
      if (b.snac(i) != 0) L << QStringLiteral("Дополнительная цена %1 : ").arg(i, 2) + FmtF(8, 2, b.snac(i));
    for (int i = 1; i <= 7; ++i)
      if (b.snac2(i) != 0) L << QStringLiteral("Дополнительная цена %1 : ").arg(i + 7, 2) + FmtF(8, 2, b.snac2(i));
  }
  goodsStorage().refreshDeletable(e);
  L << (e.KeySel ? QStringLiteral("Удаление возможно") : QStringLiteral("Удаление не возможно"));
  if (o.add) stockLines(e, fileTable().b_kcc, false, L);
  return L;
}

// The item stays const: its KeySel is shown as set when the list was loaded and is not asked for
// again.
QStringList InfoTInitCardLines(const TBzElem& e, const InfoTCardOptions& o) {
  const Globals& g = globals();
  const Baz& b = e.b;
  QStringList L;
  InfoTShortHead(b, L);
  if (g.DivPost && o.pst)
    L << QStringLiteral("Поставщик : ") + NameKl(b.ps(), true) + QStringLiteral(" /%1/").arg(b.ps());
  InfoTGroupLine(b, L);
  if (o.right31 && o.zc) L << QStringLiteral("Закупочная цена : ") + FmtF(8, 2, b.z_c());
  L << QStringLiteral("Учетная цена : ") + FmtF(8, 2, b.p_c());
  L << QStringLiteral("Номер секции : ") + QStringLiteral("%1").arg(b.sek(), 3);
  markupLines(e, L, [&e](int i) { return FmtF(8, 2, e.DopCen(i)); });
  if (g.UseOptCen) {
    const double opts[4] = {b.opt(), b.opt2(), b.opt3(), b.opt4()};
    for (int i = 0; i < 4; ++i) L << QStringLiteral("Учетная цена %1 : ").arg(i + 1) + FmtF(8, 2, opts[i]);
  }
  L << QStringLiteral("Минимальная партия : ") + FmtF(8, 2, b.mip());
  mip2Lines(b, L, false);
  if (g.DivDate) L << QStringLiteral("Дата поступления : ") + packText(b.dt_pr());
  L << QStringLiteral("Дата реализации : ") + datReal(b);
  L << vatLine(b);
  if (g.VideoBox) L << QStringLiteral("Контроль тары : ") + (b.fbox() ? QStringLiteral(" Да") : QStringLiteral("Нет"));
  L << QStringLiteral("Примечание : ") + b.name2() << QStringLiteral("Страна происхождения : ") + b.name3()
    << QStringLiteral("Номер ГТД : ") + b.name4() << QStringLiteral("Код товара у производителя : ") + b.name5();
  L << QStringLiteral("Приоритет : ") + QStringLiteral("%1").arg(b.prv(), 3);
  if (g.VideoAddCen) {
    for (int i = 1; i <= 7; ++i) L << QStringLiteral("Дополнительная цена %1 : ").arg(i, 2) + FmtF(8, 2, b.snac(i));
    for (int i = 1; i <= 7; ++i) L << QStringLiteral("Дополнительная цена %1 : ").arg(i + 7, 2) + FmtF(8, 2, b.snac2(i));
  }
  L << (e.KeySel ? QStringLiteral("Удаление возможно") : QStringLiteral("Удаление не возможно"));
  if (o.add) stockLines(e, fileTable().initb_kc, true, L);
  return L;
}

namespace {

// Per-account sums of the code's batches: from the live files, or in SQL
// mode through the data module's quantities of each batch row.
struct CodeStock {
  std::vector<double> q, r;
  double Q = 0, R = 0;
  // Each batch carries its quantities indexed by account, in step with q and r, so a card can
  // break an account's sum down into batches.
  std::vector<std::pair<Baz, std::vector<double>>> batches;  // file order
};

CodeStock codeStock(const TBzElem& e) {
  const Globals& g = globals();
  const size_t n = static_cast<size_t>(g.KSMax + 1);
  CodeStock s;
  s.q.assign(n, 0);
  s.r.assign(n, 0);
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  const qint64 cnt = baza.count();
  for (qint64 i = 0; i < cnt; ++i) {
    const Baz b = baza.read(i);
    // The whole code is compared, fraction included, so 1234.01 and 1234.02 are counted apart.
    if (b.model() != e.b.model()) continue;
    const std::vector<Kcc> blk = kcc.readMany(b.uk(), static_cast<qint64>(n));
    std::vector<double> kol(n, 0);
    for (size_t k = 0; k < n; ++k) {
      kol[k] = blk[k].kol();
      s.q[k] += blk[k].kol();
      s.r[k] += blk[k].r_kol();
      s.Q += blk[k].kol();
      s.R += blk[k].r_kol();
    }
    // Batches without any stock are kept as well; the caller passes over zeros account by account.
    s.batches.emplace_back(b, kol);
  }
  return s;
}

void d02Head(const TBzElem& e, bool full, QStringList& L) {
  const Globals& g = globals();
  const Baz& b = e.b;
  InfoTShortHead(b, L);
  InfoTGroupLine(b, L);
  if (g.FlagPrintMP) L << QStringLiteral("Минимальная партия : ") + FmtF(8, 2, b.mip());
  mip2Lines(b, L, false);
  if (full) L << QStringLiteral("Минимальный остаток : ") + qtyZero(b.min_kl());
  L << QStringLiteral("--------------------------") << QStringLiteral("Наличие на учетных счетах");
}

}  // namespace

QStringList InfoTD02CardLines(TBzElem& e, const InfoTCardOptions& o, bool full) {
  const Globals& g = globals();
  QStringList L;
  d02Head(e, full, L);
  L << (full ? QStringLiteral("  Кол-во  Зак.цена Учет.цена  Дата пр.  Поставщик") : QStringLiteral("  Кол-во Учет.цена"));
  const CodeStock s = codeStock(e);
  for (int k = 0; k <= g.KSMax; ++k) {
    const size_t kk = static_cast<size_t>(k);
    // An account with just the second quantity gets its heading when VideoRez is on, but no batch
    // lines follow, as those need a nonzero first quantity.
    if (!(s.q[kk] != 0 || (s.r[kk] != 0 && g.VideoRez))) continue;
    L << QString() << FmtF(8, 2, s.q[kk]) + QStringLiteral("  ") + accountName(k);
    // Marks a shortage when the account has some stock but less than the minimum: with a minimum
    // of 10, a stock of 4 sets the flag, while 0 or 10 does not. The flag is not cleared here, so
    // one set earlier stays.
    if (full && s.q[kk] > 0 && e.b.min_kl() > 0 && s.q[kk] < e.b.min_kl()) e.FlagInfo = true;
    for (const auto& [b, kol] : s.batches) {
      const double qj = kol[kk];
      if (qj == 0) continue;
      if (full) {
        // Without the right to purchase prices the column is filled with 11 blanks, the 9 of the
        // price and a blank on either side, so the accounting prices stay under their heading.
        QString line = o.zc ? FmtF(8, 2, qj) + QLatin1Char(' ') + FmtF(9, 2, b.z_c()) + QLatin1Char(' ') + FmtF(9, 2, b.p_c())
                            : FmtF(8, 2, qj) + QStringLiteral("           ") + FmtF(9, 2, b.p_c());
        line += QStringLiteral("  ") + packText(b.dt_pr());
        if (o.pst) line += QStringLiteral("  ") + NameKl(b.ps(), true) + QStringLiteral(" /%1/").arg(b.ps());
        L << line;
        if (g.UseRub) {
          if (g.CurKurs != 0)
            L << (o.zc ? QStringLiteral("      $  ") + FmtF(9, 2, b.snac(1)) + QLatin1Char(' ') + FmtF(9, 2, b.p_c() / g.CurKurs)
                       : QStringLiteral("      $            ") + FmtF(9, 2, b.p_c() / g.CurKurs));
          if (g.CurKursE != 0)
            L << (o.zc ? QStringLiteral("      E  ") + FmtF(9, 2, b.snac(2)) + QLatin1Char(' ') + FmtF(9, 2, b.p_c() / g.CurKursE)
                       : QStringLiteral("      E            ") + FmtF(9, 2, b.p_c() / g.CurKursE));
        }
      } else {
        L << FmtF(8, 2, qj) + QLatin1Char(' ') + FmtF(9, 2, b.p_c());
        if (g.UseRub) {
          if (g.CurKurs != 0) L << QStringLiteral("        ") + FmtF(9, 2, b.p_c() / g.CurKurs);
          if (g.CurKursE != 0) L << QStringLiteral("        ") + FmtF(9, 2, b.p_c() / g.CurKursE);
        }
      }
    }
  }
  L << QStringLiteral(" ");
  stockTotal(s.Q, s.R, L);
  // The total is tested as well, since it can fall short when no single account does: 15 and -10
  // against a minimum of 10 leave 5.
  if (full && s.Q > 0 && e.b.min_kl() > 0 && s.Q < e.b.min_kl()) e.FlagInfo = true;
  return L;
}

// Nothing to do for files: scanCards has already set KeySel from the stock block, and the value
// from loading stands.
void FileGoodsStorage::refreshDeletable(TBzElem&) {}
void SqlGoodsStorage::refreshDeletable(TBzElem& e) { e.KeySel = DataModGoods().GetBazaFlagDel(e.ID); }

QStringList FileGoodsStorage::distributionCard(TBzElem& e, const InfoTCardOptions& o,
                                               const std::vector<const TBzElem*>&) {
  // The right alone chooses the full form with purchase price, date and supplier columns; the
  // options still decide which of these are filled. The list of other items is not used.
  return InfoTD02CardLines(e, o, o.right31);
}

}  // namespace lmw::goods
