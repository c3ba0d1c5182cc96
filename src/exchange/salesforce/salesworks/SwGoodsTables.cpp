// The goods tables of the SalesWorks export: the goods list read from the
// cards, the goods, their details, the price lists and the current stock.
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "base/text/StrUtils.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/salesworks/SwTable.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"

namespace lmw::sfa {

namespace {

// Windows-1251 texts trimmed and cut as bytes where that gives what the
// QString steps give: for bytes that come back as they were through the
// conversion to QString, with the blanks and spaces their characters are.
struct PageBytes {
  std::array<bool, 256> same{}, ctl{}, space{};
  PageBytes() {
    for (int b = 0; b < 256; ++b) {
      const char in = static_cast<char>(b);
      const QString u = cp::fromCp1251(&in, 1);
      char back = 0;
      cp::toCp1251(QStringView(u), &back);
      same[size_t(b)] = u.size() == 1 && back == in;
      ctl[size_t(b)] = u.at(0).unicode() <= 32;
      space[size_t(b)] = u.at(0).isSpace();
    }
  }
  bool kept(const QByteArray& t) const {
    for (char c : t)
      if (!same[static_cast<unsigned char>(c)]) return false;
    return true;
  }
};
const PageBytes& pageBytes() {
  static const PageBytes p;
  return p;
}

// The bytes of the text of t trimmed (QString::trimmed).
QByteArray trimmedText(const QByteArray& t) {
  const PageBytes& p = pageBytes();
  if (!p.kept(t)) return cp::toCp1251(cp::fromCp1251(t).trimmed());
  qsizetype a = 0, e = t.size();
  while (a < e && p.space[static_cast<unsigned char>(t[a])]) ++a;
  while (e > a && p.space[static_cast<unsigned char>(t[e - 1])]) --e;
  return a == 0 && e == t.size() ? t : t.mid(a, e - a);
}

// The bytes of a card's name as the goods table writes it: trimmed on the
// right of blanks, "_" and " " (TrimStrMode 5), the first 50 characters.
QByteArray localName(const QByteArray& name) {
  const PageBytes& p = pageBytes();
  if (!p.kept(name) || name.size() > 255) return cp::toCp1251(TrimStrMode(cp::fromCp1251(name), 5).left(50));
  qsizetype n = name.size();
  while (n > 0 && p.ctl[static_cast<unsigned char>(name[n - 1])]) --n;
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '_')) --n;
  n = std::min<qsizetype>(n, 50);
  return n == name.size() ? name : name.left(n);
}

}  // namespace

void SwExport::LoadGoodsList() {
  s_.ListB.clear();
  SalesForceStorage& st = salesForceStorage();
  const bool fill = st.SwOlderCardsFill();
  Baz older;  // an older card's values as the newest card would hold them
  cards_.clear();
  cardsMet_ = false;
  // Room for every card at once rather than the cards, the list and its
  // index grown a doubling at a time (most cards are codes of their own).
  const size_t cards = st.SwGoodsCards();
  cards_.reserve(cards);
  s_.ListB.reserve(cards);
  st.SwGoods([&](const Baz& b) {
    const double model = b.model();
    cards_.push_back({model, int32_t(b.s()), b.uk(), kNoItem});
    if (!(model > 1000) || !GroupPasses(s_.SetGr, b.s())) return;
    const size_t before = s_.ListB.size();
    const auto code = static_cast<qint64>(std::trunc(model));
    // Newest first, the cards mostly come with codes one below another:
    // the index's line of the next four codes is asked for now.
    s_.ListB.prefetch(code - 4);
    auto [g, fresh] = s_.ListB.add(code);
    cards_.back().item = fresh ? uint32_t(before) : uint32_t(g - &*s_.ListB.begin());
    if (fresh) {
      g->Name = s_.ListB.keepText(b.nameView());
      // Most cards name no producer: nothing to trim.
      if (const QByteArray n5 = b.name5Bytes(); !n5.isEmpty()) g->Name5 = trimmedText(n5);
      g->P_c = b.p_c();
      g->Pnds = b.pnds();
      g->Mip = b.mip();
      g->Mip2 = b.mip2();
      return;
    }
    if (!fill) return;
    if (g->Name5.isEmpty()) {
      older.setName5(b.name5().left(30));
      g->Name5 = trimmedText(older.name5Bytes());
    }
    if (g->Pnds == 0) {
      older.setPnds(b.pnds());
      g->Pnds = older.pnds();
    }
  });
  std::vector<uint32_t> placeOf;
  s_.ListB.putInOrder(&placeOf);
  for (Card& c : cards_)
    if (c.item != kNoItem) c.item = placeOf[c.item];
  cardsMet_ = true;
}

void SwExport::ExportLocalProducts() {
  SwTable t(writing_, path("LOCLPROD.DBF"), {{"LocalCode", 'C', 20, 0},
                                 {"Code", 'C', 20, 0},
                                 {"Name", 'C', 50, 0},
                                 {"ShortName", 'C', 50, 0},
                                 {"Weight", 'N', 9, 3},
                                 {"Pack_Qty", 'N', 14, 3},
                                 {"IsMix", 'L', 1, 0},
                                 {"Status", 'N', 11, 0},
                                 {"DTLM", 'C', 14, 0}});
  // The values every row shares are converted once and written once.
  const QByteArray dtlm = cp::toCp1251(swStamp()), no = cp::toCp1251(kSwFalse), two = cp::toCp1251(kSwTwo);
  for (const SwGoods& g : s_.ListB) {
    if (t.startLike()) {
      t.setLike(7, no);
      t.setLike(8, two);
      t.setLike(9, dtlm);
    }
    const QByteArray name = localName(g.Name);
    t.setLike(1, SwDigits(g.Code));
    t.setLike(2, g.Name5);
    t.setLike(3, name);
    t.setLike(4, name);
    t.setLike(5, swNum(g.Mip2, 3));
    t.setLike(6, swNum(g.Mip, 3));
    t.keepLike();
  }
  t.close();
}

void SwExport::ExportProductDetails() {
  SwTable t(writing_, path("LPRODDET.DBF"), {{"LocalCode", 'C', 20, 0},
                                 {"CompCode", 'C', 20, 0},
                                 {"CompQTY", 'N', 14, 3},
                                 {"Percentage", 'N', 5, 2},
                                 {"Status", 'N', 11, 0},
                                 {"DTLM", 'C', 14, 0}});
  t.close();
}

void SwExport::ExportPriceLists() {
  SwTable t(writing_, path("PRLIST.DBF"), {{"PayForm_ID", 'N', 11, 0},
                               {"Code", 'C', 20, 0},
                               {"LOCALCODE", 'C', 20, 0},
                               {"Price", 'N', 15, 8},
                               {"DTLM", 'C', 14, 0},
                               {"Status", 'N', 11, 0}});
  const QString dtlm = swStamp();
  if (s_.FlagMainPrice)
    for (const SwGoods& g : s_.ListB) {
      if (t.startLike()) {
        t.setLike(1, s_.MainPriceID);
        t.setLike(5, dtlm);
        t.setLike(6, kSwTwo);
      }
      t.setLike(2, g.Name5);
      t.setLike(3, SwDigits(g.Code));
      t.setLike(4, swNum(g.P_c * 100 / (100 + g.Pnds), 8));
      t.keepLike();
    }
  for (int slot = 0; slot < kSwPriceSlots; ++slot) {
    const QString file = s_.PriceSlotFile(slot);
    if (file.isEmpty()) continue;
    const QString id = s_.NameDopPrice[size_t(slot)].trimmed();
    TypedFile<TPrice> f(file);
    f.open();
    const qint64 n = f.count();
    for (const TPrice& p : f.readMany(0, n)) {
      const SwGoods* g = s_.ListB.find(static_cast<qint64>(std::trunc(p.NN())));
      const QByteArray producer = g ? g->Name5 : QByteArray();
      const double vat = g ? g->Pnds : 0;
      t.row({id, producer, swCode(p.NN()), swNum(p.Cen1() * 100 / (100 + vat), 8), dtlm, kSwTwo});
    }
    f.close();
  }
  t.close();
}

void SwExport::ExportInitialStock() {
  for (SwGoods& g : s_.ListB) g.OstCount = 0;
  SalesForceStorage& st = salesForceStorage();
  const int32_t lowest = st.SwLowestStockCode();
  // Negative stock is not exported, nor 0.001 and less. A card the goods
  // list took knows its item; another may still share a listed code.
  auto book = [&](double model, int32_t gr, double kol, uint32_t item) {
    if (kol <= 0.001 || model < lowest || !GroupPasses(s_.SetGr, gr)) return;
    if (item != kNoItem)
      (s_.ListB.begin() + qsizetype(item))->OstCount += kol;
    else if (SwGoods* g = s_.ListB.find(static_cast<qint64>(std::trunc(model))))
      g->OstCount += kol;
  };
  // The cards in file order, as StockOn meets them.
  std::vector<int32_t> blocks;
  if (cardsMet_) {
    blocks.reserve(cards_.size());
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) blocks.push_back(it->uk);
  }
  const size_t n = cards_.size();
  if (!cardsMet_ || !st.SwStockOfBlocks(s_.Sh, blocks, [&](size_t i, double kol) {
        const Card& c = cards_[n - 1 - i];
        book(c.model, c.s, kol, c.item);
      }))
    st.StockOn({s_.Sh}, [&](const Baz& b, size_t, double kol) { book(b.model(), int32_t(b.s()), kol, kNoItem); });
  SwTable t(writing_, path("INISTOCK.DBF"), {{"WAREH_CODE", 'C', 20, 0},
                                 {"PRODCODE", 'C', 20, 0},
                                 {"LOCALCODE", 'C', 20, 0},
                                 {"LOT_ID", 'C', 20, 0},
                                 {"STOCK", 'N', 14, 3},
                                 {"DTLM", 'C', 14, 0},
                                 {"Status", 'N', 11, 0}});
  const QByteArray dtlm = cp::toCp1251(swStamp()), wareh = cp::toCp1251(s_.WarehCode), zero = cp::toCp1251(kSwZero),
                   two = cp::toCp1251(kSwTwo);
  for (const SwGoods& g : s_.ListB) {
    if (t.startLike()) {
      t.setLike(1, wareh);
      t.setLike(2, zero);
      t.setLike(4, zero);
      t.setLike(6, dtlm);
      t.setLike(7, two);
    }
    t.setLike(3, SwDigits(g.Code));
    t.setLike(5, swNum(g.OstCount, 3));
    t.keepLike();
  }
  t.close();
}

}  // namespace lmw::sfa
