/*
 * Writes the goods, stock, prices, clients, debts and documents of the store into the outbox as
 * text files with fields divided by "|", and turns the answer files found there into order
 * packages. Both directions begin with LoadGoodsList, which fills a GoodsList: rows that stay put
 * and a separate order of row numbers sorted by code text. ExportAll keeps the goods entries and
 * the cards met while its steps run, so the item, stock and price steps share one reading. The
 * sale invoices are likewise read once for the debts and the documents. ExportDocuments notes the
 * clients of the invoices it writes, and ExportClients adds them to the ticked ones, so it has to
 * come later. On import the order registry decides whether an order is new.
 */
#include "exchange/salesforce/optimum/Optimum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <charconv>
#include <deque>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "exchange/salesforce/shared/CodeOrder.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

namespace {

QString isoDay(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyy-MM-dd")); }

// Throws when the file does not open. Empty lines at the end are dropped and those in the middle
// stay: "a\r\n\r\nb\r\n" gives "a", "" and "b".
QStringList readLines1251(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, 0);
  QStringList out;
  for (QByteArray raw : f.readAll().split('\n')) {
    if (raw.endsWith('\r')) raw.chop(1);
    out << cp::fromCp1251(raw);
  }
  while (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
  return out;
}

// The bytes of a large file built in one buffer, in Windows-1251 as they
// come: texts converted into place, numbers and codes written as ASCII
// digits (the same bytes in 1251), without a text of their own. The buffer
// is a plain string: its small appends stay inline, where a QByteArray's go
// through its general insertion each.
class SetText {
 public:
  explicit SetText(qsizetype reserve) { b_.reserve(size_t(reserve)); }
  SetText& operator<<(QStringView s) {
    // Windows-1251 takes one byte for each UTF-16 unit, so the buffer grows by exactly the text's
    // length and the conversion writes straight into the new tail.
    const size_t at = b_.size();
    b_.resize(at + size_t(s.size()));
    cp::toCp1251(s, b_.data() + at);
    return *this;
  }
  SetText& operator<<(const QString& s) { return *this << QStringView(s); }
  SetText& operator<<(QChar c) {
    b_ += cp::toCp1251(c);
    return *this;
  }
  SetText& operator<<(const char* s) {  // ASCII
    b_ += s;
    return *this;
  }
  SetText& num(double x, int d) {
    char digits[64];
    // A negative count means the number was not written into the array; it then goes through the
    // slower text form, so the output still gets its field.
    const int n = NumPointBytes(digits, d, x);
    if (n >= 0) b_.append(digits, size_t(n));
    else *this << FmtNumPoint(1, d, x);
    return *this;
  }
  SetText& code(qint64 c) {
    // The longest qint64 is 20 characters with its minus sign, so the conversion cannot run out of
    // room.
    char digits[24];
    b_.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, c).ptr - digits));
    return *this;
  }
  SetText& raw(std::string_view b) {
    b_.append(b);
    return *this;
  }
  void end() { b_ += "\r\n"; }
  // The bytes, valid while the text lives and is not added to.
  QByteArray bytes() const { return QByteArray::fromRawData(b_.data(), qsizetype(b_.size())); }

 private:
  std::string b_;
};

// One invoice with what was paid against it; the debt is sum less paid, worked out only when the
// lines are written.
struct Debt {
  int32_t n = 0, kl = 0;
  TDateTime d = 0;
  double sum = 0, paid = 0;
};

}  // namespace

namespace {

// Whether the Windows-1251 bytes decode into characters that encode back
// into the same bytes (the page leaves one byte without a character).
bool readsBackSame(std::string_view bytes) {
  // Filled once, at the first call: entry c tells whether byte c survives the trip to Unicode and
  // back. Later calls only look bytes up.
  static const std::array<bool, 256> same = [] {
    std::array<bool, 256> a{};
    for (int c = 0; c < 256; ++c) a[size_t(c)] = cp::toCp1251(QChar(cp::kCp1251ToUnicode[c])) == char(c);
    return a;
  }();
  for (const char c : bytes)
    if (!same[static_cast<unsigned char>(c)]) return false;
  return true;
}

// A key whose order is that of a text of ASCII digits (a text before its
// longer continuations): each digit a place of base 11 (the end 0, the
// digits 1..10) over 18 places; false for any other text.
bool digitsKey(const QString& text, uint64_t& key) {
  // Eighteen places are the most that fit: 11^18 is about 5.6e18, below the 64-bit limit of
  // 1.8e19, while 11^19 is above it. An empty text gives key 0, before all others.
  const qsizetype n = text.size();
  if (n > 18) return false;
  // The places past the text's end are zeros: the digits' number times
  // 11 to the count of those places.
  static constexpr std::array<uint64_t, 19> kTail = [] {
    // t[n] is 11 to the power 18 - n: t[18] is 1, t[17] is 11, t[0] is 11^18. The last
    // multiplication wraps around, which unsigned arithmetic allows, and its result is not used.
    std::array<uint64_t, 19> t{};
    uint64_t p = 1;
    for (size_t i = 0; i < t.size(); ++i, p *= 11) t[18 - i] = p;
    return t;
  }();
  const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
  uint64_t k = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = u[i];
    if (c < u'0' || c > u'9') return false;
    // The added 1 keeps the digit 0 apart from the end of the text. "1" makes 2 * 11^17, that is
    // 22 * 11^16; "12" makes 25 * 11^16; "2" makes 33 * 11^16. So the keys run "1", "12", "2", as
    // the texts do.
    k = k * 11 + (uint64_t(c - u'0') + 1);
  }
  key = k * kTail[size_t(n)];
  return true;
}

}  // namespace

// A binary search over order_, whose entries are row numbers. It holds only while order_ is sorted
// by code text, and rows not yet entered there are not found.
size_t GoodsList::lowerBound(const QString& key) const {
  return size_t(std::partition_point(order_.begin(), order_.end(),
                                     [&](uint32_t i) { return rows_[i].first < key; }) -
                order_.begin());
}

GoodsList::iterator GoodsList::find(const QString& key) {
  const size_t at = lowerBound(key);
  // The lower bound is merely the first code not less than the key, so equality is still tested; a
  // missing code gives end().
  return at < order_.size() && rows_[order_[at]].first == key ? iterator(this, at) : end();
}

GoodsList::const_iterator GoodsList::find(const QString& key) const {
  const size_t at = lowerBound(key);
  return at < order_.size() && rows_[order_[at]].first == key ? const_iterator(this, at) : end();
}

TBzListRec& GoodsList::at(const QString& key) {
  const iterator it = find(key);
  // For codes the caller knows to be in the list: a missing one throws here, where find gives
  // end().
  if (it == end()) throw std::out_of_range("GoodsList::at: no such code");
  return it->second;
}

const TBzListRec& GoodsList::at(const QString& key) const {
  const const_iterator it = find(key);
  if (it == end()) throw std::out_of_range("GoodsList::at: no such code");
  return it->second;
}

std::pair<GoodsList::iterator, bool> GoodsList::emplace(const QString& key, TBzListRec row) {
  const size_t at = lowerBound(key);
  // A code already present keeps its old row; the new one is dropped and the second member of the
  // result is false.
  if (at < order_.size() && rows_[order_[at]].first == key) return {iterator(this, at), false};
  value_type& r = rows_.add();
  r.first = key;
  r.second = std::move(row);
  // The row itself goes to the end of rows_, and only its number is put into place. Each insertion
  // shifts the numbers after it, so filling a large list is cheaper with appendNew and one
  // putInOrder.
  order_.insert(order_.begin() + std::ptrdiff_t(at), uint32_t(rows_.size() - 1));
  return {iterator(this, at), true};
}

// Neither looks for a duplicate nor touches order_. The caller has to keep repeated codes out and
// call putInOrder afterwards; until then the new row cannot be found or walked in order.
void GoodsList::appendNew(const Baz& card) {
  rows_.add(CodeText(card.model()), card);  // TBzListRec::CreateNew(card), made in place
}

void GoodsList::putInOrder() {
  // Codes are digits: their texts' order by numbers made of them, one sort
  // of whole numbers instead of texts compared.
  std::vector<std::pair<uint64_t, uint32_t>> keys;
  keys.reserve(rows_.size());
  // A single code that is not all digits, or is longer than 18 characters, ends the loop and sends
  // the whole list to the text sort. Numeric keys and texts are not mixed, since lowerBound needs
  // one order for all rows.
  bool digits = true;
  for (size_t i = 0; i < rows_.size() && digits; ++i) {
    uint64_t k = 0;
    digits = digitsKey(rows_[i].first, k);
    keys.emplace_back(k, uint32_t(i));
  }
  // The order is built anew from all rows, so it covers those added since the last call as well as
  // the older ones.
  order_.resize(rows_.size());
  if (digits) {
    // Counted out by the keys' digits; rows of one key keep the order they
    // were made in, as the pairs' sort gives them.
    SortByKeyBits(keys, [](const std::pair<uint64_t, uint32_t>& k) { return k.first; });
    for (size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].second;
    return;
  }
  for (size_t i = 0; i < rows_.size(); ++i) order_[i] = uint32_t(i);
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return rows_[a].first < rows_[b].first; });
}

void LoadGoodsList(GoodsList& list, const GroupSet& groups, GoodsList* toList, const GroupSet& toGroups,
                   std::vector<GoodsCardBlock>* met) {
  // Seeded with the codes the lists already hold, so rows from before the call stay as they are.
  // Codes are compared by their whole part.
  CodesMet inList, inTo;
  for (const auto& [key, r] : list) inList.insert(static_cast<qint64>(std::trunc(r.BzRec.model())));
  if (toList)
    for (const auto& [key, r] : *toList) inTo.insert(static_cast<qint64>(std::trunc(r.BzRec.model())));
  SalesForceStorage& st = salesForceStorage();
  // Room for every card the walk gives taken at once, where the store tells
  // their number: the cards met are not grown a doubling at a time, each
  // growth a copy of all before it into fresh memory. (The list's rows
  // stay where they are made, in blocks of their own.)
  if (met)
    if (const size_t cards = st.SwGoodsCards()) met->reserve(met->size() + cards);
  st.GoodsNewestFirst([&](const Baz& b) {
    // Noted before any filter: the stock step later needs every card of the walk, also those whose
    // code or group the lists refuse.
    if (met) met->push_back({b.model(), int32_t(b.s()), b.uk()});
    if (!(b.model() > 1000)) return;
    const qint64 code = static_cast<qint64>(std::trunc(b.model()));
    // The walk goes from the newest card, so the first card of a code wins. The group test stands
    // before the insert: a newer card in a group not taken does not mark its code as met, and an
    // older card in a taken group can still enter.
    if (ListTakes(b.model(), b.s(), groups) && inList.insert(code)) list.appendNew(b);
    // An empty toGroups puts nothing into the second list. Each list has its own set of met codes,
    // so one card may enter both.
    if (toList && toGroups.any() && toGroups.test(b.s()) && inTo.insert(code)) toList->appendNew(b);
  });
  list.putInOrder();
  if (toList) toList->putInOrder();
}

// Calls fn with the card's code, its group, the index of the account within accounts, and the
// amount. With met given, it has to hold the cards newest first, as LoadGoodsList leaves them;
// without it, or when the store does not answer by blocks, StockOn is walked instead.
void StockOfCardsMet(const std::vector<int32_t>& accounts, const std::vector<GoodsCardBlock>* met,
                     const std::function<void(double, int32_t, size_t, double)>& fn) {
  SalesForceStorage& st = salesForceStorage();
  // The cards in file order, as StockOn meets them: sums add up in the same
  // order.
  if (met) {
    std::vector<int32_t> blocks;
    blocks.reserve(met->size());
    for (auto it = met->rbegin(); it != met->rend(); ++it) blocks.push_back(it->uk);
    const size_t n = met->size();
    if (st.StockOfBlocks(accounts, blocks, [&](size_t i, const double* kol) {
          // The blocks were listed from the back of met, so block i belongs to card n - 1 - i: of
          // three cards, i = 0 is met[2], the oldest.
          const GoodsCardBlock& c = (*met)[n - 1 - i];
          // The amounts are handed on as they are, whatever their size; leaving out small or
          // negative ones is the business of fn.
          for (size_t k = 0; k < accounts.size(); ++k) fn(c.model, c.s, k, kol[k]);
        }))
      return;
  }
  st.StockOn(accounts, [&](const Baz& b, size_t k, double kol) { fn(b.model(), int32_t(b.s()), k, kol); });
}

QString PackageGoodsName(const GoodsList& list, const QString& code) {
  auto it = list.find(code);
  // A code missing from the list still gets a name that shows the code, so an order line for it is
  // not lost.
  return it == list.end() ? QStringLiteral("Товар с кодом ") + code : PackageName(it->second.BzRec.name());
}

// ---- the export run ----

void CdcExport::write(const QString& name, const QStringList& lines) const {
  WriteFileReplacing(QDir(s_.OutBox).filePath(name), TextFileBytes(lines));
}

namespace {
void writeSet(const QString& dir, const QString& name, const SetText& t) {
  WriteFileReplacing(QDir(dir).filePath(name), t.bytes());
}
}  // namespace

void CdcExport::ExportAll() {
  QDir().mkpath(s_.OutBox);
  // The set gathers the clients of this run's documents; without the clearing, clients of an
  // earlier run would be written too.
  s_.ListCodeKl.clear();
  ticked_ = KlCondOnce::topGroupInList(s_.SetGrK);  // a run sees the groups as the directory has them now
  tickedFor_ = s_.SetGrK;
  SalesForceStorage& st = salesForceStorage();
  std::optional<FlatStoreLocker> lock;
  // Emplaced into an optional of the whole method, the lock outlives the function that takes it
  // and is held until the last step has ended.
  st.RunTwin([&] { lock.emplace(FlatLockWrite); }, [] {});
  int step = 0;
  auto next = [&] {
    if (s_.progress) s_.progress(++step);
  };
  cards_.clear();
  LoadGoodsList(s_.ListB, s_.SetGr, &s_.ListTO, s_.SetTO, &cards_);
  cardsMet_ = true;
  // Off, so that goods() builds its entries from the list just loaded; switched on after that, so
  // that the steps below get the same entries back. They point into the rows of ListB, which must
  // not be replaced before the run ends.
  goodsKept_ = false;
  goods();
  goodsKept_ = true;
  // Its destructor runs on a normal return and also when a step throws. Afterwards a step called
  // by itself builds its goods entries afresh and walks the stock without the cards.
  struct Unkeep {
    CdcExport& e;
    ~Unkeep() {
      e.goodsKept_ = e.cardsMet_ = false;
      e.cards_ = {};
    }
  } unkeep{*this};
  next();
  ExportStores(), next();
  ExportItemTypes(), next();
  ExportItemGroups(), next();
  ExportItems(), next();
  ExportStock(), next();
  ExportFirms(), next();
  ExportAgents(), next();
  ExportMobFaces(), next();
  ExportObjectsAttribute(), next();
  ExportPaymentTypes(), next();
  WriteEmptySetFile(QStringLiteral("DMT_Set_AgentPaymentType.txt")), next();
  WriteEmptySetFile(QStringLiteral("DMT_Set_AgentOwnFirm.txt")), next();
  ExportPriceLists(), next();
  ExportPrices(), next();
  for (const char* n : {"DMT_Set_SalesRules.txt", "DMT_Set_SalesRules_Objects.txt", "DMT_Set_SalesRules_Conditions.txt",
                        "DMT_Set_FacesPriceList.txt", "DMT_Set_BalanceEx.txt", "DMT_Set_BalanceDocumentEx.txt"}) {
    WriteEmptySetFile(QLatin1String(n));
    next();
  }
  ExportDocTypesAndDebts(), next();
  ExportDocuments(), next();
  ExportClients(), next();
  if (st.WritesStockReport()) {
    const auto& b = s_.Branch;
    ExportStockReport(b[0].Sh, b[0].Name.trimmed());
    // A branch that shares the first branch's account gets no report of its own, as the account's
    // stock is already written under the first branch's name.
    if (b[1].Sh != b[0].Sh) ExportStockReport(b[1].Sh, b[1].Name.trimmed());
    if (b[2].Sh != b[0].Sh) ExportStockReport(b[2].Sh, b[2].Name.trimmed());
  }
}

void CdcExport::ExportStores() {
  QStringList l;
  for (const SfaBranch& b : s_.Branch) {
    const QString name = FieldText(NameKl(b.Sh, false));
    l << QString::number(b.Sh) + QStringLiteral("|1|") + name + QLatin1Char('|') + name + QLatin1Char('|');
  }
  write(QStringLiteral("DMT_Set_StoreEx.txt"), l);
}

void CdcExport::ExportItemTypes() { write(QStringLiteral("DMT_Set_ItemTypes.txt"), {QStringLiteral("0|root|1|")}); }

void CdcExport::ExportItemGroups() {
  QStringList l;
  for (const auto& [code, name] : s_.TickedGoodsGroups)
    l << QString::number(code) + QLatin1Char('|') + FieldText(name) + QStringLiteral("|1|");
  write(QStringLiteral("DMT_Set_ItemGroups.txt"), l);
}

// The entries keep offsets into the two byte buffers, not pointers, because the buffers may move
// while they grow. The row pointers lead into ListB, so the entries are good only as long as its
// rows are.
std::vector<CdcExport::GoodsRef>& CdcExport::goods() {
  if (goodsKept_) return goods_;
  goods_.clear();
  goods_.reserve(s_.ListB.size());
  codeBytes_.clear();
  nameBytes_.clear();
  nameBytes_.reserve(s_.ListB.size() * 32);  // a name is a few words
  for (auto& [code, r] : s_.ListB) {
    const size_t at = codeBytes_.size();
    codeBytes_.resize(at + size_t(code.size()));
    cp::toCp1251(code, codeBytes_.data() + at);
    const Baz& b = r.BzRec;
    // The name cut at its end and cleaned, as FieldText(TrimStrMode(name,
    // 5)) does, on the card's bytes where they read back as they stand.
    const size_t nameAt = nameBytes_.size();
    const std::string_view raw = b.nameView();
    if (readsBackSame(raw)) {
      // First everything up to code 32 is cut from the end, then spaces and underscores: "Bolt M8
      // _" with a tab after it becomes "Bolt M8". The byte is compared as unsigned, since Cyrillic
      // letters lie above 127 and would count as negative in a signed char.
      size_t n = raw.size();
      while (n > 0 && static_cast<unsigned char>(raw[n - 1]) <= 32) --n;
      while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '_')) --n;
      nameBytes_.append(raw.data(), n);
      // Without a branch a byte, so that the loop goes many bytes a step.
      char* const name = nameBytes_.data() + nameAt;
      // A "|" or a line break within a name would split the field or the line for the reader. Each
      // is replaced by one space, so the length stays the same.
      for (size_t i = 0; i < n; ++i) {
        const char c = name[i];
        name[i] = (c == '|') | (c == '\r') | (c == '\n') ? ' ' : c;
      }
    } else {
      const QString name = FieldText(TrimStrMode(b.name(), 5));
      nameBytes_.resize(nameAt + size_t(name.size()));
      cp::toCp1251(name, nameBytes_.data() + nameAt);
    }
    GoodsRef& g = goods_.emplace_back();
    g.row = &r;
    g.codeAt = at;
    g.codeLen = size_t(code.size());
    g.nameAt = nameAt;
    g.nameLen = nameBytes_.size() - nameAt;
    g.code = static_cast<qint64>(std::trunc(b.model()));
    g.p_c = b.p_c();
    g.pnds = b.pnds();
    g.s = int32_t(b.s());
  }
  return goods_;
}

void CdcExport::ExportItems() {
  SetText t(qsizetype(s_.ListB.size()) * 80);
  for (const GoodsRef& g : goods()) {
    const std::string_view name = nameOf(g);
    t << "0|";
    t.raw(codeOf(g)) << "|";
    t.raw(name) << "|";
    t.raw(name) << "|1|0|0|0|";
    t.num(g.pnds, 0) << "|0|";
    t.code(g.s) << QChar('|');
    // The last field stays empty when NotName5 is set; the separator before it is already written,
    // so the number of fields does not change.
    if (!s_.NotName5) t << FieldText(g.row->BzRec.name5().trimmed());
    t.end();
  }
  writeSet(s_.OutBox, QStringLiteral("DMT_Set_ItemsEx.txt"), t);
}

// Every branch's stock in both modes (the stock of branches 2 and 3 was 0
// in file mode, so the peer saw them empty).
void CdcExport::ExportStock() {
  std::vector<GoodsRef>& list = goods();
  // The entries by code: codes up to a few times the list's length index a
  // vector, the others a hash.
  const qint64 dense = qint64(list.size()) * 8 + 65536;
  std::vector<GoodsRef*> byCode;
  std::unordered_map<qint64, GoodsRef*> others;
  for (GoodsRef& g : list) {
    // The entries may be kept from an earlier step, and the amounts below are added up, so they
    // have to start at zero.
    g.ost[0] = g.ost[1] = g.ost[2] = 0;
    const qint64 c = g.code;
    if (c >= 0 && c < dense) {
      if (size_t(c) >= byCode.size()) byCode.resize(std::max(size_t(c) + 1, byCode.size() * 2), nullptr);
      byCode[size_t(c)] = &g;
    } else {
      others.emplace(c, &g);
    }
  }
  // The entry a card's stock goes to; none for a card the list does not take.
  auto entryOf = [&](double model, int32_t gr) -> GoodsRef* {
    if (!(model > 1000) || !GroupPasses(s_.SetGr, gr)) return nullptr;
    const qint64 c = static_cast<qint64>(std::trunc(model));
    if (c >= 0 && size_t(c) < byCode.size()) return byCode[size_t(c)];
    auto it = others.find(c);
    return it != others.end() ? it->second : nullptr;
  };
  StockOfCardsMet({s_.Branch[0].Sh, s_.Branch[1].Sh, s_.Branch[2].Sh}, cardsMet_ ? &cards_ : nullptr,
                  [&](double model, int32_t gr, size_t k, double kol) {
                    // Amounts of several cards with one code add up in one entry. Each card is
                    // judged by itself: cards of 5 and -2 give 5, not 3, as the negative one is
                    // left out before the sum.
                    if (GoodsRef* g = entryOf(model, gr); g && kol > 0.001) g->ost[k] += kol;
                  });
  SetText t(qsizetype(list.size()) * 60);
  std::string sh[3];  // "|" + the account + "|"
  for (int k = 0; k < 3; ++k) sh[k] = '|' + std::to_string(s_.Branch[size_t(k)].Sh) + '|';
  for (const GoodsRef& g : list) {
    // The totals also go back into the rows of ListB, so whoever reads the list after the export
    // finds the stock of the three branches there.
    TBzListRec& r = *g.row;
    r.OstCount = g.ost[0];
    r.OstCount2 = g.ost[1];
    r.OstCount3 = g.ost[2];
    const std::string_view code = codeOf(g);
    for (int k = 0; k < 3; ++k) {
      // The line made whole and added at once: a few bytes a piece, each
      // append's checks cost as much as the piece.
      char line[256];
      // The number is written first, at the place it will have, leaving room before it for the
      // code and a "|". With code "1234" it starts at offset 5. Code, number and account part are
      // held to 64 bytes each, so with the separator and line end a line is at most 195 of the 256
      // bytes; anything longer goes piece by piece.
      const int n = code.size() <= 64 && sh[k].size() <= 64 ? NumPointBytes(line + code.size() + 1, 3, g.ost[k]) : -1;
      if (n < 0 || n > 64) {
        t.raw(code) << "|";
        t.num(g.ost[k], 3).raw(sh[k]);
        t.end();
        continue;
      }
      char* p = line;
      std::memcpy(p, code.data(), code.size());
      p += code.size();
      *p++ = '|';
      p += n;
      std::memcpy(p, sh[k].data(), sh[k].size());
      p += sh[k].size();
      *p++ = '\r';
      *p++ = '\n';
      t.raw(std::string_view(line, size_t(p - line)));
    }
  }
  writeSet(s_.OutBox, QStringLiteral("DMT_Set_StockEx.txt"), t);
}

void CdcExport::ExportFirms() {
  QStringList l;
  auto line = [&](int code, const QString& text) {
    if (code <= 100) return;  // no own organisation in the list
    // Organisation codes are the organisation's number plus 100: code 103 looks up organisation 3.
    const Pk card = KlientDir().AttrOrg(code - 100);
    const QString adr = FieldText(card.adress().trimmed());
    l << QString::number(code) + QStringLiteral("|1|") + FieldText(text.trimmed()) + QLatin1Char('|') +
             FieldText(text.trimmed()) + QLatin1Char('|') + adr + QLatin1Char('|') + QString::number(code) +
             QLatin1Char('|') + adr + QLatin1Char('|') + FieldText(card.inn().trimmed()) + QStringLiteral("|1|||||||");
  };
  const auto& b = s_.Branch;
  line(b[0].Org01, s_.Org01Text[0]);
  line(b[0].Org02, s_.Org02Text[0]);
  for (int k = 1; k < 3; ++k) {
    // The first branch's organisations are already written, so another branch adds a line only
    // where its code in the same slot differs.
    if (b[size_t(k)].Org01 != b[0].Org01) line(b[size_t(k)].Org01, s_.Org01Text[size_t(k)]);
    if (b[size_t(k)].Org02 != b[0].Org02) line(b[size_t(k)].Org02, s_.Org02Text[size_t(k)]);
  }
  write(QStringLiteral("DMT_Set_FirmEx.txt"), l);
}

void CdcExport::ExportAgents() {
  QStringList l;
  for (int g : s_.TickedClientGroups) {
    const QString name = FieldText(NameKl(g, false));
    l << QString::number(g) + QStringLiteral("|1|") + name + QLatin1Char('|') + name + QLatin1Char('|') +
             QString::number(g) + QStringLiteral("|||");
  }
  write(QStringLiteral("DMT_Set_AgentEx.txt"), l);
}

// A group's tag 1 names the branch it works for; an empty tag names none
// (it would match every branch left without a name).
void CdcExport::ExportMobFaces() {
  QStringList l;
  SalesForceStorage& st = salesForceStorage();
  for (int g : s_.TickedClientGroups) {
    const QString tag = st.GroupTag1(g).trimmed();
    // The first branch's account is the default: it stays when the tag is empty or matches neither
    // of the other two names. If both names match, the second branch wins. Case and outer spaces
    // do not matter.
    int sh = s_.Branch[0].Sh;
    if (!tag.isEmpty() && tag.compare(s_.Branch[1].Name.trimmed(), Qt::CaseInsensitive) == 0)
      sh = s_.Branch[1].Sh;
    else if (!tag.isEmpty() && tag.compare(s_.Branch[2].Name.trimmed(), Qt::CaseInsensitive) == 0)
      sh = s_.Branch[2].Sh;
    l << QString::number(g) + QLatin1Char('|') + QString::number(sh) + QStringLiteral("|1||");
  }
  write(QStringLiteral("DMT_Set_MobFaces.txt"), l);
}

// Hands fn the clients of the ticked groups that have a name and, with withDocuments, also those
// noted in ListCodeKl. The flag tells fn which kind it got: a client taken only for its documents
// comes with false.
template <class Fn>
void CdcExport::forClients(bool withDocuments, Fn fn) {
  salesForceStorage().Clients([&](const SfaClient& c) {
    const bool ticked = TestTopGrupInList(c.Kod, s_.SetGrK) && !c.Name.trimmed().isEmpty();
    if (ticked || (withDocuments && s_.ListCodeKl.count(QString::number(c.Kod)))) fn(c, ticked);
  });
}

void CdcExport::ExportObjectsAttribute() {
  QStringList l;
  forClients(false, [&](const SfaClient& c, bool) {
    const QString k = QString::number(c.Kod);
    l << QStringLiteral("2|") + k + QStringLiteral("||2002||50104||1||1||0|");
    l << QStringLiteral("2|") + k + QStringLiteral("||2003||50105||1||1||0|");
    l << QStringLiteral("2|") + k + QStringLiteral("||548||50102||1||1||0|");
  });
  write(QStringLiteral("DMT_Set_ObjectsAttribute.txt"), l);
}

void CdcExport::ExportPaymentTypes() {
  write(QStringLiteral("DMT_Set_PaymentType.txt"), {QStringLiteral("1|нал||нал|1|"), QStringLiteral("2|с/ф||с/ф|1|")});
}

void CdcExport::ExportPriceLists() {
  write(QStringLiteral("DMT_Set_PriceLists.txt"), {QStringLiteral("price|Прайс-лист|1")});
}

void CdcExport::ExportPrices() {
  SetText t(qsizetype(s_.ListB.size()) * 30);
  for (const GoodsRef& g : goods()) {
    t.raw(codeOf(g)) << "|price|";
    t.num(g.p_c, 3) << "|1|";
    t.end();
  }
  writeSet(s_.OutBox, QStringLiteral("DMT_Set_Prices.txt"), t);
}

void CdcExport::ExportClients() {
  QStringList l;
  const bool onlyTicked = salesForceStorage().GroupOnlyWhenTicked();
  forClients(true, [&](const SfaClient& c, bool ticked) {
    const QString k = QString::number(c.Kod);
    // Where the store gives the group only for ticked clients, one that is here just for its
    // documents gets an empty group field; otherwise the group is written for both kinds.
    const QString gr = onlyTicked ? (ticked ? QString::number(c.Gr) : QString()) : QString::number(c.Gr);
    const QString name = FieldText(c.Name);
    l << k + QLatin1Char('|') + gr + QStringLiteral("|1|") + name + QLatin1Char('|') + name + QLatin1Char('|') +
             FieldText(c.Adress) + QLatin1Char('|') + FieldText(c.Inn) + QStringLiteral("|9|") + k +
             QStringLiteral("|||||||||");
  });
  write(QStringLiteral("DMT_Set_ClientEx.txt"), l);
}

void CdcExport::WriteEmptySetFile(const QString& name) { write(name, {}); }

// The test is prepared once for a set of groups and used for each client after that. It is
// prepared again only when SetGrK differs from the set it was made for.
bool CdcExport::clientTicked(int32_t kod) {
  if (tickedFor_ != s_.SetGrK) {
    ticked_ = KlCondOnce::topGroupInList(s_.SetGrK);
    tickedFor_ = s_.SetGrK;
  }
  return ticked_(kod);
}

// The first call reads, later ones return the same documents. It also sets debtsFrom_, six months
// back from now, so that date has a meaning only after this call.
const std::vector<CdcExport::Doc>& CdcExport::invoices() {
  if (docsRead_) return docs_;
  debtsFrom_ = fromQDateTime(sys::clock().now().addMonths(-6));
  SalesForceStorage& st = salesForceStorage();
  const bool ticked = st.DocumentsOfTickedGroups();
  // Only the invoices one of the two steps takes: the lines of the others
  // (most of a store's years) are not read.
  auto take = [&](const Naklad_1& z) {
    if (z.n() <= 0 || !z.f2()) return false;
    const TDateTime d = HeadDate(z);
    // The period takes its first day and leaves out DatEnd: from 1 March to 1 April, an invoice of
    // 31 March is in and one of 1 April is not. Debts have their own lower bound and no upper one.
    const bool inPeriod = !(d < s_.DatBegin) && d < s_.DatEnd, early = d < debtsFrom_;
    if (!inPeriod && early) return false;
    if (inPeriod && !ticked) return true;  // the documents, whatever the group
    // What is left serves the debts, or the documents when these are limited to ticked groups;
    // both steps want f1 and a ticked client. The steps test again for themselves, so this filter
    // may let through more than one step needs but never less.
    return z.f1() && clientTicked(z.kod());
  };
  st.SwSaleInvoices(take, [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
    Doc d{z.n(), z.kod(), z.org_code(), HeadDate(z), z.f1(), z.f2(), {}};
    d.lines.reserve(lines.size());
    for (const Prihod_2& t : lines) d.lines.push_back({t.nn(), t.kol(), t.czg(), t.s()});
    docs_.push_back(std::move(d));
  });
  docsRead_ = true;
  return docs_;
}

void CdcExport::ExportDocTypesAndDebts() {
  const std::vector<Doc>& docs = invoices();
  // Taken after invoices(), which sets it.
  const TDateTime start = debtsFrom_;
  std::map<QString, Debt> rows;
  SalesForceStorage& st = salesForceStorage();
  for (const Doc& z : docs) {
    if (!z.f1 || z.date < start || !clientTicked(z.kod)) continue;
    double sum = 0;
    for (const Line& t : z.lines) sum += t.kol * t.czg;
    // Invoices whose lines sum to zero or less make no debt. The map is keyed by the number as
    // text, so the lines come out in text order, "10" before "9", and the first invoice of a
    // number is the one kept.
    if (sum > 0) rows.emplace(QString::number(z.n), Debt{z.n, z.kod, z.date, sum, 0});
  }
  st.Payments([&](const TAccountRec& r) {
    if (r.n() <= 0) return;
    auto it = rows.find(QString::number(r.DNom()));
    // The number alone is not enough: a payment counts only when its client is the invoice's
    // client too. Several payments to one invoice add up.
    if (it != rows.end() && it->second.kl == r.KodI()) it->second.paid += r.Sum();
  });
  write(QStringLiteral("DMT_Set_DocTypes.txt"),
        {QStringLiteral("0|Заказ"), QStringLiteral("1|Расход_1"), QStringLiteral("2|Расход_2"),
         QStringLiteral("11|Возврат"), QStringLiteral("56|Оплата")});
  QStringList l;
  for (const auto& [key, d] : rows) {
    const double debt = d.sum - d.paid;
    // A remainder of up to 1.00 counts as settled: 500.00 with 499.00 paid is left out, with
    // 498.50 paid it is listed with 1.50.
    if (!(debt > 1.0)) continue;
    l << QString::number(d.kl) + QLatin1Char('|') + key + QLatin1Char('|') + isoDay(d.d) + QLatin1Char('|') +
             Num(d.sum, 2) + QLatin1Char('|') + Num(debt, 2) + QLatin1Char('|') + isoDay(d.d) + QStringLiteral("|1|");
  }
  write(QStringLiteral("DMT_Set_DocumentDebtEx.txt"), l);
}

void CdcExport::ExportDocuments() {
  QStringList docs, confirm, del;
  SetText items(1 << 16);
  SalesForceStorage& st = salesForceStorage();
  const bool ticked = st.DocumentsOfTickedGroups();
  for (const Doc& z : invoices()) {
    const TDateTime d = z.date;
    if (d < s_.DatBegin || !(d < s_.DatEnd)) continue;
    if (ticked && (!z.f1 || !clientTicked(z.kod))) continue;
    // Only lines in the chosen goods groups count, for the quantity, the sum and the item file
    // alike, so the sum written can be less than that of the whole invoice.
    std::vector<const Line*> counted;
    double qty = 0;
    for (const Line& t : z.lines)
      if (GroupPasses(s_.SetGr, t.s)) {
        counted.push_back(&t);
        qty += t.kol;
      }
    // Holds for an invoice with no line in the chosen groups, and also for one whose quantities
    // cancel out; neither is written anywhere.
    if (qty == 0) continue;
    const QString n = QString::number(z.n);
    // An invoice without f1 is never sent as a document; its number goes to the list of deletions
    // where the store keeps such a list.
    if (!z.f1) {
      if (st.ListsWithdrawn()) del << n;
      continue;
    }
    // The sign of the total quantity decides between type 2 and type 11. In a type 11 document
    // each line is turned round, so a quantity of -3 is written as 3 and the sum comes out
    // positive. In a mixed document a line against the total stays negative.
    const double sign = qty > 0 ? 1 : -1;
    double sum = 0;
    for (const Line* t : counted) {
      items << n << QChar('|') << CodeText(t->nn) << QChar('|');
      items.num(sign * t->kol, 3) << QChar('|');
      items.num(t->czg, 2) << "||";
      items.end();
      sum += sign * t->kol * t->czg;
    }
    docs << n + QLatin1Char('|') + (sign > 0 ? QStringLiteral("2") : QStringLiteral("11")) + QLatin1Char('|') + n +
                QLatin1Char('|') + QString::number(z.org) + QLatin1Char('|') + QString::number(z.kod) +
                QLatin1Char('|') + isoDay(d) + QLatin1Char('|') + Num(sum, 2) + QStringLiteral("|||") + isoDay(d) +
                QStringLiteral("||||");
    confirm << n + QStringLiteral("|1");
    s_.ListCodeKl.insert(QString::number(z.kod));
  }
  write(QStringLiteral("DMT_Set_DocumentEx.txt"), docs);
  writeSet(s_.OutBox, QStringLiteral("DMT_Set_DocItemEx.txt"), items);
  write(QStringLiteral("DMT_Confirm_Document.txt"), confirm);
  write(QStringLiteral("DMT_Del_Document.txt"), del);
  write(QStringLiteral("DMT_Set_DocAttributeEx.txt"), {});
}

void CdcExport::ExportStockReport(int32_t sh, const QString& branchName) {
  const TDateTime today = fromQDate(sys::clock().today());
  struct Row {
    QString code;
    TDateTime day = 0;
    double kol = 0;
  };
  std::map<QString, Row> rows;
  std::vector<TDateTime> days;
  // The days run backwards from today: with DayCount 3 they are today, yesterday and the day
  // before.
  for (int i = 0; i < s_.DayCount; ++i) days.push_back(today - i);
  salesForceStorage().StockMoves(sh, today, [&](const SfaMove& m) {
    if (!GroupPasses(s_.SetGr, m.Group)) return;
    const QString code = QString::number(m.Code);
    for (TDateTime k : days) {
      // A move counts for every day after its own, so a row holds the stock at the start of its
      // day, which is the close of the day before; that is why the day is written less one. With
      // +4 on the 10th and -1 on the 12th, the row of the 12th gives 4, dated the 11th, and the
      // row of the 13th gives 3, dated the 12th.
      if (!(m.Day < k)) continue;
      Row& r = rows[code + QLatin1Char('-') + toQDate(k).toString(QStringLiteral("yyyyMMdd"))];
      r.code = code;
      r.day = k;
      r.kol += m.Kol;
    }
  });
  QStringList l;
  // Rows that come to zero are left out, negative ones are not. The key is the code and then the
  // day, so a code's days stand together in rising order.
  for (const auto& [key, r] : rows)
    if (std::fabs(r.kol) > 0.001)
      l << r.code + QLatin1Char('|') + Num(r.kol, 3) + QLatin1Char('|') + QString::number(sh) + QLatin1Char('|') +
               isoDay(r.day - 1);
  write(QStringLiteral("DMT_Set_ReportStock_") + branchName + QStringLiteral(".txt"), l);
}

// ---- requests and answers ----

QStringList WriteRequestFiles(const QString& outBox) {
  QDir().mkpath(outBox);
  WriteFileReplacing(QDir(outBox).filePath(QStringLiteral("DMT_Get_DocumentsEx.txt")),
                     TextFileBytes({QStringLiteral("-1|0||||||")}));
  WriteFileReplacing(QDir(outBox).filePath(QStringLiteral("DMT_Get_DocItemsEx.txt")),
                     TextFileBytes({QStringLiteral("|||||")}));
  return {QStringLiteral("DMT_Get_DocumentsEx.txt"), QStringLiteral("DMT_Get_DocItemsEx.txt")};
}

QString CdcImport::RegistryPath() const {
  return globals().DirCommon + QLatin1Char('/') + QLatin1String(SfaMemberOf(Member::Cdc).registry);
}

void CdcImport::ProcessIncoming() {
  s_.Log(QStringLiteral("Обработка запущена."));
  const DocRegistry reg(RegistryPath());
  reg.Ensure();
  {
    // Held only while the goods and the registry are loaded; it is released at the closing brace,
    // before any package is written.
    FlatStoreLocker lock(FlatLockRead);
    LoadGoodsList(s_.ListB, s_.SetGr, &s_.ListTO, s_.SetTO);
    s_.ListOrder = reg.Load();
  }
  const QDir out(s_.OutBox);
  // Both answers have to be there, since the documents are of no use without their item lines.
  if (QFileInfo::exists(out.filePath(QStringLiteral("DMT_Get_DocumentsEx.res"))) &&
      QFileInfo::exists(out.filePath(QStringLiteral("DMT_Get_DocItemsEx.res")))) {
    QDir().mkpath(out.filePath(QLatin1String(SfaMemberOf(Member::Cdc).packageDir)));
    QDir().mkpath(out.filePath(QLatin1String(SfaMemberOf(Member::Cdc).moneyDir)));
    s_.Log(QStringLiteral("***  Обнаружены заказы/оплаты"));
    s_.Log(QStringLiteral("***  Обработка заказов"));
    ImportDocuments();
  }
  s_.Log(QStringLiteral("Обработка завершена."));
}

void CdcImport::ImportDocuments() {
  const QDir out(s_.OutBox);
  const QString docsPath = out.filePath(QStringLiteral("DMT_Get_DocumentsEx.res"));
  const QString itemsPath = out.filePath(QStringLiteral("DMT_Get_DocItemsEx.res"));
  // Tested here as well, because the method can be called without ProcessIncoming.
  if (!QFileInfo::exists(docsPath) || !QFileInfo::exists(itemsPath)) return;
  const QStringList docs = readLines1251(docsPath);
  const QStringList items = readLines1251(itemsPath);
  const QString statusPath = out.filePath(QStringLiteral("DMT_Set_DocumentStatusEx.txt"));
  const QString pkgDir = out.filePath(QLatin1String(SfaMemberOf(Member::Cdc).packageDir));
  const DocRegistry reg(RegistryPath());
  struct Item {
    QString code, a9, a1, a12;
  };
  QHash<QString, std::vector<Item>> itemsOf;
  bool itemsSplit = false;
  for (const QString& line : docs) {
    if (line.trimmed().isEmpty()) continue;
    const QStringList f = line.split(QLatin1Char('|'));
    // value() gives an empty text for a field the line does not have, so a short line is read as
    // one with empty fields.
    const QString id = f.value(0).trimmed(), agent = f.value(6).trimmed();
    QDate date = QDate::fromString(f.value(11).trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDateTime now = sys::clock().now();
    // A missing or unreadable date becomes tomorrow.
    if (!date.isValid()) date = now.date().addDays(1);
    s_.Log(QStringLiteral(" Документ = ") + id + QStringLiteral(" ТП = ") + agent);
    const QString key = id + QLatin1Char('-') + agent;
    const QString dup = QStringLiteral("  *   Дубликат  документ = ") + id + QStringLiteral(" ТП = ") + agent;
    // A document is passed over when its fifth field is anything but "0", or when its key was in
    // the registry at loading or has been met in this run. Both cases are logged as duplicates.
    if (f.value(4).trimmed() != QLatin1String("0") || s_.ListOrder.count(key)) {
      s_.Log(dup);
      continue;
    }
    // The items are split only once a document gets this far, so an answer made up of duplicates
    // does not cost this work.
    if (!itemsSplit) {
      // The item lines by their document and agent, each document's in the
      // file's order: split once, not once a document.
      for (const QString& it : items) {
        const QStringList g = it.split(QLatin1Char('|'));
        itemsOf[g.value(19).trimmed() + QLatin1Char('|') + g.value(20).trimmed()].push_back(
            {g.value(0).trimmed(), g.value(9).trimmed(), g.value(1).trimmed(), g.value(12).trimmed()});
      }
      itemsLooked_ += items.size();
      itemsSplit = true;
    }
    OrderPackage pkg;
    // Neither field holds a '|': the joined text names one pair.
    if (const auto of = itemsOf.constFind(id + QLatin1Char('|') + agent); of != itemsOf.constEnd())
      for (const Item& g : *of) pkg.AddLine(PackageGoodsName(s_.ListB, g.code), g.a9, g.a1, g.code, g.a12);
    // An order without items is left before its key is claimed, so it can still be taken when an
    // answer brings its lines.
    if (pkg.LineCount() == 0) continue;
    const QString client = f.value(17).trimmed();
    // The three texts become the package's file name, so each has to pass as a plain part of a
    // name; otherwise the order is logged and left unclaimed.
    if (!IsPlainNamePart(client) || !IsPlainNamePart(id) || !IsPlainNamePart(agent)) {
      s_.Log(QStringLiteral("  *   Недопустимое имя пакета, документ пропущен: ") + id + QStringLiteral(" ТП = ") +
             agent);
      continue;
    }
    bool ok = false;
    const int org = f.value(21).trimmed().toInt(&ok);
    pkg.SetInfo({ProgDate(fromQDate(date)), f.value(25), QStringLiteral("0"), client, ProgDateTime(fromQDateTime(now)),
                 QString::number((ok ? org : 101) - 100), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("price.zz"), key, QStringLiteral("0"), QString::number(s_.Branch[0].Sh)});
    const QString path =
        QDir(pkgDir).filePath(client + QLatin1Char('_') + id + QLatin1Char('_') + agent + QStringLiteral(".zz"));
    // The registry is asked again here, since the keys in ListOrder are only as fresh as their
    // loading. The package and its status line are written from within the claim, tying them to
    // the key being granted.
    const bool claimed = reg.Claim(key, [&] {
      pkg.Write(path);
      QFile st(statusPath);
      // Opened for appending, so the status lines of orders taken earlier stay in the file.
      if (!st.open(QIODevice::WriteOnly | QIODevice::Append))
        throw fs::IoError(QStringLiteral("Ошибка записи файла"), statusPath, 0);
      st.write(cp::toCp1251(id + QLatin1Char('|') + agent + QStringLiteral("|||1|")) + "\r\n");
    });
    // Entered whether the claim was granted or not, so a second line with the same key in this
    // answer is stopped by the test above.
    s_.ListOrder.insert(key);
    if (!claimed) s_.Log(dup);
  }
}

}  // namespace lmw::sfa
