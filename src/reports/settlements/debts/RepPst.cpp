#include "reports/settlements/debts/RepPst.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/AppendUnits.h"
#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/Rounding.h"
#include "clients/InitOst.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/KeptThreads.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/AmountTexts.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/cards/AccountWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "service/FastSnapshots.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

double pstAdd(double a, double b) { return StoreReal48(a + b); }

// The print's cells: a quantity ("- " for 0, decimals only with a
// fraction), a sum ("- " for 0), a fixed sum and a fixed quantity.
QString pstQty(int w, double v) { return FmtKolZero(w, KolDigits2(v), QStringLiteral("- "), v); }
QString pstSum(int w, double v) { return FmtNumDash(w, 2, v); }
QString pstFixed(int w, double v) { return QString::asprintf("%*.2f", w, v); }
QString pstFixedQty(int w, double v) { return QString::asprintf("%*.*f", w, KolDigits2(v), v); }
QString pstRj(const char* s, int w) { return QString::fromUtf8(s).rightJustified(w); }

// A row's cells added to its one kept line, each without a text of its own:
// the print has a line for each of tens of thousands of rows. The same
// texts as the functions above.
// Written at p, which runs on past them: printf("%<digits>.<digits>d ").
char16_t* codeInto(char16_t* p, int32_t code, int digits) {
  char b[16];
  const uint32_t u = code < 0 ? 0u - uint32_t(code) : uint32_t(code);
  const int n = int(std::to_chars(b, b + sizeof b, u).ptr - b);
  if (code < 0) *p++ = u'-';
  for (int i = n; i < digits; ++i) *p++ = u'0';
  for (int i = 0; i < n; ++i) *p++ = char16_t(b[i]);
  *p++ = u' ';
  return p;
}
char16_t* nameCutInto(char16_t* p, const QString& name, int w) {
  const qsizetype n = std::min<qsizetype>(name.size(), w);
  std::memcpy(p, name.constData(), size_t(n) * sizeof(char16_t));
  p += n;
  for (qsizetype i = n; i < w; ++i) *p++ = u'_';
  return p;
}
// The same added to a kept line.
void addCode(QString& l, int32_t code, int digits) {
  char16_t b[16 + 12];
  AppendUnits(l, b, codeInto(b, code, std::min(digits, 12)) - b);
}
char16_t* textInto(char16_t* p, const QString& s) {
  std::memcpy(p, s.constData(), size_t(s.size()) * sizeof(char16_t));
  return p + s.size();
}
// A print line's units built in one kept run, its cells copied in from the
// texts made once per value: the goods section has a line for each row.
struct UnitsLine {
  std::vector<char16_t> units = std::vector<char16_t>(256);  // room for the code and the name
  char16_t* p = nullptr;
  char16_t* start() { return p = units.data(); }
  // A cell's text is copied at once: the next value of its kind may take
  // its slot.
  void put(const QString& s) {
    const size_t at = size_t(p - units.data());
    if (at + size_t(s.size()) > units.size()) units.resize(2 * (at + size_t(s.size()))), p = units.data() + at;
    p = textInto(p, s);
  }
};
void addQty(QString& l, int w, double v) {
  char16_t b[160];
  const int n = KolZeroInto(b, w, KolDigits2(v), u"- ", v);
  if (n >= 0)
    AppendUnits(l, b, n);
  else
    l += pstQty(w, v);
}
void addSum(QString& l, int w, double v) {
  char16_t b[160];
  const int n = NumDashInto(b, w, 2, v);
  if (n >= 0)
    AppendUnits(l, b, n);
  else
    l += pstSum(w, v);
}

// The cells of one column kind and width, each value's text made once: the
// quantities and sums of a supplier's goods repeat.
class PstCells {
 public:
  enum Kind { Qty, Sum, Fixed };
  PstCells(Kind kind, int width) : kind_(kind), width_(width) {}
  const QString& of(double v) {
    return texts_.of(v, [this](double x) {
      QString t;
      if (kind_ == Qty) addQty(t, width_, x);
      else if (kind_ == Sum) addSum(t, width_, x);
      else appendFixed(t, x, width_, 2);
      return t;
    });
  }

 private:
  Kind kind_;
  int width_;
  AmountTexts<QString> texts_;
};

}  // namespace

namespace {
std::atomic<long long> g_keysHashed{0};
}

long long pstKeysHashed() { return g_keysHashed.load(std::memory_order_relaxed); }

namespace {
std::atomic<long long> g_lineWalks{0};
}

long long pstLineWalks() { return g_lineWalks.load(std::memory_order_relaxed); }

namespace {
std::atomic<long long> g_keysKept{0};
}

long long pstKeysKept() { return g_keysKept.load(std::memory_order_relaxed); }

// The fields mixed by odd multipliers, then spread once.
size_t PstRowKeyHash::operator()(const PstRowKey& k) const {
  uint64_t h = realKeyBits(k.nn) * 0x9E3779B97F4A7C15ull;
  // Nought of either sign mixes in nothing: the key of the report without
  // prices is its code alone.
  if (k.zcen != 0 || k.rcen != 0 || k.dt != 0)
    h ^= realKeyBits(k.zcen) * 0xC2B2AE3D27D4EB4Full ^ realKeyBits(k.rcen) * 0x165667B19E3779F9ull ^
         uint64_t(uint32_t(k.dt)) * 0xD6E8FEB86659FD93ull;
  return spreadBits(h);
}

TRepPst::TRepPst() = default;
TRepPst::~TRepPst() = default;

namespace {
std::atomic<long long> g_docsCompared{0};

// A date's bits as a number in the dates' order (nought of either sign
// alike, as they compare).
uint64_t dateOrderBits(double d) {
  if (d == 0) d = 0;
  const uint64_t b = std::bit_cast<uint64_t>(d);
  return b >> 63 ? ~b : b | (uint64_t(1) << 63);
}
}  // namespace

long long pstDocumentsCompared() { return g_docsCompared.load(std::memory_order_relaxed); }

// The documents' keys counted out by their bits, the number and kind first,
// then the date, each pass keeping the order of equal keys; then each
// document moves once. A comparison sort moved each one many times over.
void TRepPst::sortDocuments() {
  struct Key {
    uint64_t date, kindNo;
    uint32_t at;
  };
  std::vector<Key> keys;
  keys.reserve(StGListDoc.size());
  for (size_t i = 0; i < StGListDoc.size(); ++i) {
    const TPstRep& d = StGListDoc[i];
    const uint64_t kind = uint32_t(d.DType) ^ 0x80000000u, no = uint32_t(d.DNom) ^ 0x80000000u;
    keys.push_back({dateOrderBits(d.Dat), kind << 32 | no, uint32_t(i)});
  }
  SortByKeyBits(keys, [](const Key& k) { return k.kindNo; });
  SortByKeyBits(keys, [](const Key& k) { return k.date; });
  std::vector<TPstRep> sorted;
  sorted.reserve(keys.size());
  for (const Key& k : keys) sorted.push_back(std::move(StGListDoc[k.at]));
  StGListDoc.swap(sorted);
}

bool TRepPst::StGListDocCompXE(const TPstRep& a, const TPstRep& b) {
  g_docsCompared.fetch_add(1, std::memory_order_relaxed);
  if (a.Dat != b.Dat) return a.Dat < b.Dat;
  if (a.DType != b.DType) return a.DType < b.DType;
  return a.DNom < b.DNom;
}

int TRepPst::findKey(const PstRowKey& k) {
  const uint32_t slot = codeSlot(k);
  if (slot == kNoCode) ++keysHashed_;
  return rowOf(k, slot, slot != kNoCode ? 0 : index_.hashOf(k));
}

namespace {
std::atomic<long long> g_namesRead{0};
}

long long pstNamesRead() { return g_namesRead.load(std::memory_order_relaxed); }

void TRepPst::nameRow(int i, const Prihod_2& t) {
  if (size_t(i) >= nameAt_.size()) nameAt_.resize(rows_.size());
  NameAt& at = nameAt_[size_t(i)];
  const auto* p = reinterpret_cast<const unsigned char*>(&t);
  if (p >= heldFrom_ && p < heldTo_) {
    at.line = &t;
    return;
  }
  g_namesRead.fetch_add(1, std::memory_order_relaxed);
  nameRowBytes(i, t.nameView());
}

void TRepPst::nameRowBytes(int i, std::string_view name) {
  if (size_t(i) >= nameAt_.size()) nameAt_.resize(rows_.size());
  NameAt& at = nameAt_[size_t(i)];
  at.line = nullptr;
  if (at.len == name.size() && std::string_view(nameBytes_).substr(at.at, at.len) == name) return;
  at.at = uint32_t(nameBytes_.size()), at.len = uint32_t(name.size());
  nameBytes_.append(name);
}

void TRepPst::beginPasses() {
  sums_.clear();
  inPasses_ = true;
  nameAt_.clear();
  nameBytes_.clear();
  heldLines_.clear();
  heldFrom_ = heldTo_ = nullptr;
}

void TRepPst::endPasses() {
  inPasses_ = false;
  // A goods item's rows mostly bear one name: the last text decoded from
  // the same bytes is shared rather than decoded again.
  struct Decoded {
    std::string_view bytes;
    QString text;
  };
  std::vector<Decoded> recent(1024);
  constexpr size_t kAhead = 8;
  long long namesRead = 0;
  // A row's figures are put back in the walk that names it: the rows are
  // ten megabytes, gone from the caches since they were made.
  const size_t n = std::max(nameAt_.size(), sums_.size());
  for (size_t i = 0; i < n; ++i) {
    if (i < sums_.size()) putSum(i);
    if (i >= nameAt_.size()) continue;
    // The lines' names lie apart: each asked for a few rows ahead.
    if (i + kAhead < nameAt_.size())
      if (const Prihod_2* l = nameAt_[i + kAhead].line) {
        const char* n = reinterpret_cast<const char*>(l) + Prihod_2::nameAt;
        prefetchLine(n), prefetchLine(n + Prihod_2::nameMax);
      }
    std::string_view bytes;
    if (const Prihod_2* l = nameAt_[i].line) {
      ++namesRead;
      bytes = l->nameView();
    } else if (nameAt_[i].len != kNoName) {
      bytes = std::string_view(nameBytes_.data() + nameAt_[i].at, nameAt_[i].len);
    } else {
      continue;
    }
    Decoded& d = recent[std::hash<std::string_view>{}(bytes) % recent.size()];
    if (d.bytes.data() == nullptr || d.bytes != bytes) d = {bytes, cp::fromCp1251(bytes.data(), qsizetype(bytes.size()))};
    rows_[i].name = d.text;
  }
  g_namesRead.fetch_add(namesRead, std::memory_order_relaxed);
  sums_.clear();
  nameAt_.clear();
  nameBytes_.clear();
  heldLines_.clear();
}

void TRepPst::prefetchRow(int i) const {
  if (size_t(i) < sums_.size()) {
    const char* p = reinterpret_cast<const char*>(&sums_[size_t(i)]);
    prefetchLine(p), prefetchLine(p + 64);
    return;
  }
  // The figures a line adds to, from the receipts' to the seller's.
  const TRepObVed& r = rows_[size_t(i)];
  const char* from = reinterpret_cast<const char*>(&r.pk);
  const char* to = reinterpret_cast<const char*>(&r.sn + 1);
  for (const char* p = from; p < to; p += 64) prefetchLine(p);
  prefetchLine(to - 1);
}

void TRepPst::catchUpSums() {
  if (sums_.empty()) sums_.reserve(rows_.size());
  for (size_t i = sums_.size(); i < rows_.size(); ++i) {
    const TRepObVed& r = rows_[i];
    RowSums& m = sums_.emplace_back();
    m.rk = r.rk, m.rzs = r.rzs, m.rrs = r.rrs, m.dzs = r.dzs, m.drs = r.drs, m.dk = r.dk, m.mip = r.mip, m.gr = r.gr;
    m.pk = r.pk, m.pzs = r.pzs, m.prs = r.prs, m.ok = r.ok, m.ozs = r.ozs, m.ors = r.ors;
  }
}

void TRepPst::putSum(size_t i) {
  TRepObVed& r = rows_[i];
  const RowSums& m = sums_[i];
  r.rk = m.rk, r.rzs = m.rzs, r.rrs = m.rrs, r.dzs = m.dzs, r.drs = m.drs, r.dk = m.dk, r.mip = m.mip, r.gr = m.gr;
  r.pk = m.pk, r.pzs = m.pzs, r.prs = m.prs, r.ok = m.ok, r.ozs = m.ozs, r.ors = m.ors;
}

void TRepPst::putSums() {
  for (size_t i = 0; i < sums_.size(); ++i) putSum(i);
  sums_.clear();
}

TRepObVedDCD& TRepPst::addRow(const PstRowKey& k) {
  const uint32_t code = codeSlot(k);
  if (code == kNoCode) index_.emplace(k, int(rows_.size()));
  else if (byCode_.at(code) == 0) byCode_.set(k.nn, uint32_t(rows_.size()) + 1);
  return rows_.emplace_back();
}

// The rows kept, in their order of adding, then sorted: the rows are large,
// so their indices are sorted and each kept row moves once, the rows left
// out are dropped where they lie.
void TRepPst::keepSorted(const std::function<bool(const TRepObVedDCD&)>& keep, bool byDate,
                         const std::function<void(const TRepObVedDCD&)>& each) {
  const size_t n = rows_.size();
  // By name (then by receipt date): each distinct name is ranked once among
  // the others, so the sort orders numbers.
  struct Key {
    uint64_t key;  // the name's id, then its rank, above the date
    uint32_t row;
  };
  std::vector<Key> keys;
  keys.reserve(n);
  // Rows of one goods item mostly share one text (see endPasses): its
  // memory and length find the name's id before its characters are hashed.
  FlatIndex<uint64_t, uint32_t, SpreadHash> byText(n / 4);
  QHash<QStringView, uint32_t> nameIds;
  std::vector<QStringView> names;
  std::vector<uint32_t> dropped;
  for (size_t i = 0; i < n; ++i) {
    if (!keep(rows_[i])) {
      dropped.push_back(uint32_t(i));
      continue;
    }
    const QStringView name(rows_[i].name);
    const uint64_t at = uint64_t(reinterpret_cast<uintptr_t>(name.data()));
    const bool keyed = name.size() < (qsizetype(1) << 16) && at < (uint64_t(1) << 48);
    const uint64_t textKey = at | uint64_t(name.size()) << 48;
    uint32_t* known = keyed ? byText.find(textKey) : nullptr;
    uint32_t id;
    if (known) {
      id = *known;
    } else {
      auto it = nameIds.constFind(name);
      if (it == nameIds.constEnd()) {
        it = nameIds.insert(name, uint32_t(names.size()));
        names.push_back(name);
      }
      id = *it;
      if (keyed) byText.emplace(textKey, id);
    }
    // The date's sign bit turned over: dates before 0 go first, as compared.
    const uint32_t dt = byDate ? uint32_t(rows_[i].dt) ^ 0x80000000u : 0;
    keys.push_back({uint64_t(id) << 32 | dt, uint32_t(i)});
  }
  std::vector<uint32_t> byName(names.size()), rank(names.size());
  for (size_t i = 0; i < byName.size(); ++i) byName[i] = uint32_t(i);
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
  for (size_t i = 0; i < byName.size(); ++i) rank[byName[i]] = uint32_t(i);
  for (Key& k : keys) k.key = uint64_t(rank[size_t(k.key >> 32)]) << 32 | (k.key & 0xFFFFFFFFu);
  SortByKeyBits(keys, [](const Key& k) { return k.key; });
  std::vector<uint32_t> order;
  order.reserve(keys.size());
  for (const Key& k : keys) order.push_back(k.row);
  const size_t kept = order.size();
  // Each row moves once, into its place at the end of StGRep: its source
  // is asked for a few rows ahead, the places follow one another. The row
  // left behind is ended at once, while it is still in the cache, and each
  // row moved is given to `each` there.
  StGRep.clear();
  StGRep.reserve(kept);
  constexpr size_t kAhead = 4;
  size_t j = 0;
  auto endTheRest = [&] {
    for (; j < kept; ++j) rows_[order[j]].~TRepObVedDCD();
    for (uint32_t i : dropped) rows_[i].~TRepObVedDCD();
    rows_.dropEnded();
  };
  try {
    while (j < kept) {
      if (j + kAhead < kept) {
        const char* p = reinterpret_cast<const char*>(&rows_[order[j + kAhead]]);
        for (size_t off = 0; off < sizeof(TRepObVedDCD); off += 64) prefetchLine(p + off);
      }
      TRepObVedDCD& from = rows_[order[j++]];
      StGRep.push_back(std::move(from));
      from.~TRepObVedDCD();
      each(StGRep.back());
    }
  } catch (...) {
    endTheRest();  // a sum out of range: no row is ended twice
    throw;
  }
  endTheRest();
}

void TRepPst::takeRows() {
  StGRep.clear();
  StGRep.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) StGRep.push_back(std::move(rows_[i]));
  rows_.clear();
}

namespace {
// A new row takes the line's description and a receipt names its row
// (where its name is not read at the end of the passes): their fields lie
// apart from the goods fields a walk asks for.
void askLineDescription(const char* line, bool fresh, int doc, bool namesLater) {
  if (fresh)
    for (int off : {0, 30, 437, 485, 529, 561, 571, 632, 1193}) prefetchLine(line + off);
  if ((fresh || doc == 1) && !namesLater)
    for (int off : {640, 704, 759}) prefetchLine(line + off);
}
}  // namespace

template <class Lines>
bool TRepPst::namesHeld(const Lines& lines) const {
  const auto* first = reinterpret_cast<const unsigned char*>(lines.empty() ? nullptr : &lines[0]);
  return first && first >= heldFrom_ && first < heldTo_;
}

// Inline within: the code's 6-byte real is decoded at every line.
[[gnu::flatten]] int TRepPst::lineKeys(const Prihod_2& t, int, PstRowKey (&keys)[2]) const {
  if (!CBoxTvEnabled || (t.pst() != Pst && Pst != -1)) return 0;
  keys[0] = PstRowKey{CBoxTv ? t.nn() : -1, 0, 0, 0};
  return 1;
}

void TRepPst::keysInto(LineKeys& k, const Prihod_2& t, int doc) const {
  k.n = lineKeys(t, doc, k.key);
  for (int j = 0; j < k.n; ++j) {
    k.row[j] = -1;
    k.slot[j] = codeSlot(k.key[j]);
    if (k.slot[j] == kNoCode) k.hash[j] = index_.hashOf(k.key[j]), ++keysHashed_;
  }
}

template <class Lines>
void TRepPst::prefetchRows(const Lines& lines, int doc) {
  // The keys' room of the longest document so far, kept: keysInto sets
  // what a line's keys are read for, so none is made afresh a line.
  if (docKeys_.size() < size_t(lines.size())) docKeys_.resize(size_t(lines.size()));
  keysKept_ += lines.size();
  const bool namesLater = namesHeld(lines);
  auto askDescription = [doc, namesLater](const char* line, bool fresh) { askLineDescription(line, fresh, doc, namesLater); };
  // A key of a code's slot finds its row at once (the slots are a small
  // array, near at hand), in the walk that reads the line's keys; a hashed
  // key's index slot is asked for here and its row found in a second walk,
  // when the slot has come.
  size_t n = 0;
  bool hashed = false;
  for (const Prihod_2& t : lines) {
    LineKeys& k = docKeys_[n++];
    keysInto(k, t, doc);
    bool fresh = false;
    for (int j = 0; j < k.n; ++j)
      if (k.slot[j] == kNoCode) index_.prefetchHashed(k.hash[j]), hashed = true;
      else if (const int i = int(byCode_.at(k.slot[j])) - 1; i >= 0) k.row[j] = i, prefetchRow(i);
      else fresh = true;
    if (!hashed) askDescription(reinterpret_cast<const char*>(&t), fresh);
  }
  ++lineWalks_;
  if (!hashed) return;
  ++lineWalks_;
  for (qint64 at = 0; at < lines.size(); ++at) {
    LineKeys& k = docKeys_[size_t(at)];
    bool fresh = false;
    for (int j = 0; j < k.n; ++j)
      if (k.row[j] >= 0) continue;
      else if (const int i = rowOf(k.key[j], k.slot[j], k.hash[j]); i >= 0) k.row[j] = i, prefetchRow(i);
      else fresh = true;
    askDescription(reinterpret_cast<const char*>(&lines[at]), fresh);
  }
}

int TRepPst::Find(double key) { return findKey(PstRowKey{key, 0, 0, 0}); }

bool TRepPst::Work() {
  StGRep.clear();
  rows_.clear();
  StGListDoc.clear();
  index_.reset();
  byCode_.clear();
  GridShown = false;
  HideProgressOnExit hide{progress};
  keysHashed_ = lineWalks_ = keysKept_ = 0;
  struct Counted {
    const long long& keys;
    const long long& walks;
    const long long& kept;
    ~Counted() {
      g_keysHashed.fetch_add(keys, std::memory_order_relaxed);
      g_lineWalks.fetch_add(walks, std::memory_order_relaxed);
      g_keysKept.fetch_add(kept, std::memory_order_relaxed);
    }
  } counted{keysHashed_, lineWalks_, keysKept_};
  if (!settlementStorage().ReadRepPst(*this)) return false;
  if (CBoxTvEnabled) Clear();
  else takeRows();
  for (int kind = 1; kind <= 4; ++kind)
    for (const TPstRep& r : StGListDoc) {
      if (r.DType != kind) continue;
      double& to = kind == 1 ? SumPr : kind == 2 ? SumNk : kind == 3 ? SumAc : SumRePr;
      to = pstAdd(to, r.Sum);
    }
  Print();
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::File>::ReadRepPst(TRepPst& r) {
  r.WorkFile();
  return true;
}
// The database keeps none of the files these reports read.
template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadRepPst(TRepPst&) {
  ShowMessCode(300);
  return false;
}

void TRepPst::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  DolgB = -GetInitDolgKS(Pst, 1000, true);
  SumPr = SumNk = SumAc = SumRePr = SumTv = SumSale = 0;
  TParamRec& p = ParamRec();
  p.h = -1;
  FlatStoreLocker lock(FlatLockRead);
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  W = GetDatDadezRep(datb);
  beginPasses();
  if (CBoxTvEnabled) SetOst();
  SetPr();
  SetBalans();
  SetNk();
  SetRePr();
  endPasses();
  sortDocuments();
}

namespace {
constexpr int kHeadsAhead = 4;
}

template <class Head, class CounterpartyOf>
void TRepPst::documentPass(const QString& zf, const QString& tf, int stage, CounterpartyOf cp, int opIn, int opBefore,
                           int doc, int dtype, int sign) {
  const bool r31 = r31_ = globals().ZakCenRep;
  auto money = [doc, r31](const Prihod_2& t) -> double {
    if (doc == 1) return r31 ? t.kol() * t.cz() : 0;
    if (doc == 3) return t.kol() * t.czg();
    return r31 ? t.kol() * (t.czg() - t.cz()) : 0;
  };
  qint64 pos = 0;
  // A name the pass gives a row is read at the end of the passes where the
  // lines lie in their file's mapping, held meanwhile.
  if (flatStoreLockHeld())
    if (std::shared_ptr<const fs::MappedFile> m = fs::mapKept(tf)) {
      heldFrom_ = m->data(), heldTo_ = m->data() + m->size();
      heldLines_.push_back(std::move(m));
    }
  struct Unheld {
    TRepPst& r;
    ~Unheld() { r.heldFrom_ = r.heldTo_ = nullptr; }
  } unheld{*this};
  // The lines where they lie, in the line file's mapping under the read
  // lock (a pass reads a few fields of each line), else through the read
  // window running on from document to document: SetData keeps nothing of
  // a line but its bytes.
  forEachDocumentInPlace<Head>(zf, tf, [&](const Head& z, auto lines) {
    if (progress && (pos++ % 256) == 0) progress(stage, int((stage - 1) * 100 / 8));
    // The header a few documents on asked for whole (a few cache lines):
    // a document's lines take long enough that the processor's own
    // prefetch loses the headers' stride. Past the end of the mapping or of
    // a read window the ask brings in a line of no use, and no harm.
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(&z) + kHeadsAhead * uintptr_t(Head::kSize);
    for (int off = 0; off < Head::kSize; off += 64) prefetchLine(reinterpret_cast<const void*>(ahead + uintptr_t(off)));
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    const bool own = cp(z) == Pst;
    if (!(z.n() > 0 && z.f2() && z.f1()) || !(W == 0 || datt >= W || own)) return;
    if (datt >= date) return;
    const bool in = datt >= datb;
    const bool goods = W == 0 || datt >= W;
    long double s = 0;
    const auto ls = lines();
    const int op = in ? opIn : opBefore;
    if (goods && CBoxTvEnabled && ownLines_ && codeRows_ && addCodeLines(ls, op, doc, money, s)) {
      // Added, each line's row by its code.
    } else if (goods) {
      prefetchRows(ls, doc);
      // prefetchRows' walk of the lines has asked for their fields already:
      // these are taken by index, without the walk's second ask.
      for (qint64 at = 0; at < ls.size(); ++at) {
        const Prihod_2& t = ls[at];
        const LineKeys& k = docKeys_[size_t(at)];
        const double m = k.n > 0 ? addLine(t, op, doc, k) : std::numeric_limits<double>::quiet_NaN();
        s += std::isnan(m) ? money(t) : m;
      }
    } else if (doc == 3 || r31) {
      // The quantity and the prices alone; without the purchase-price
      // switch a receipt's or an act's lines add nothing to its money.
      ls.forEachAsking(251, 291, 0, 0, [&](const Prihod_2& t) { s += money(t); });
    }
    if (!own) return;
    if (in) {
      TPstRep r;
      r.DNom = z.n(), r.Dat = datt, r.DType = dtype, r.Sum = StoreReal48(double(s));
      r.CodeKl = Pst, r.OrgCode = z.org_code(), r.FlagCheck = false;
      StGListDoc.push_back(r);
    } else {
      DolgB = pstAdd(DolgB, sign * double(s));
    }
  }, LineReads::Mapped);
}

void TRepPst::SetPr() {
  const FileTable& ft = fileTable();
  documentPass<Prihod_1>(ft.pz_a.path, ft.pt_a.path, 2, [](const Prihod_1& z) { return z.k_p(); }, 1, 2, 1, 1, 1);
}

void TRepPst::SetNk() {
  const FileTable& ft = fileTable();
  documentPass<Naklad_1>(ft.nz_a.path, ft.nt_a.path, 5, [](const Naklad_1& z) { return z.kod(); }, -1, -2, 3, 2, -1);
}

void TRepPst::SetRePr() {
  const FileTable& ft = fileTable();
  documentPass<Prihod_1>(ft.az_a.path, ft.at_a.path, 6, [](const Prihod_1& z) { return z.k_p(); }, 3, 4, 4, 4, 1);
}

void TRepPst::SetBalans() {
  if (progress) progress(4, 3 * 100 / 8);
  TypedFile<TAccountRec> f(fileTable().balans);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    for (const TAccountRec& b : f.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      datt = EncodeDateSafe(b.d(), b.m(), b.g());
      if (b.n() < 0 || (b.KodI() != Pst && b.KodP() != Pst)) continue;
      double t = 0;
      if (b.KodI() == Pst) t = b.Sum();
      if (b.KodP() == Pst) t = -b.Sum();
      if (datt >= datb && datt < date) {
        TPstRep r;
        r.DNom = b.n(), r.Dat = datt, r.DType = 3, r.Sum = t, r.CodeKl = Pst, r.OrgCode = b.org_code();
        r.Comment = (b.DNom() != 0 ? QString::asprintf("за пр.нк. %1d", b.DNom()) + b.Coment() : b.Coment()).left(50);
        StGListDoc.push_back(r);
      } else if (datt < datb) {
        DolgB = pstAdd(DolgB, t);
      }
    }
  }
  f.close();
}

void TRepPst::forEachOpeningCard(const std::function<void(TInitBazCollect&, const Baz&)>& fn) {
  if (progress) progress(1, 0);
  OpenInitBaz(W);
  struct Close {
    ~Close() { CloseInitBaz(); }
  } close;
  TInitBazCollect* base = CurInitBaz();
  if (!base) return;
  // A row a card at most: the index is made its size once, not grown
  // through the cards (the rows of whole codes are found by byCode_).
  if (!codeRows_) index_.reserve(size_t(base->Count()));
  for (int i = 0; i < base->Count(); ++i) fn(*base, base->InitBz(i));
}

void TRepPst::SetOst() {
  // By goods, the cards where they lie when they can be walked so in the
  // collection's order: the report reads a few fields of each card, and
  // copies none.
  if (CBoxTv) {
    OpeningInPlace cards(W);
    if (cards.ready()) {
      sums_.reserve(size_t(cards.count()));
      if (progress) progress(1, 0);
      for (qint64 i = 0; i < cards.count(); ++i) {
        const Baz& b = cards.card(i);
        openingRow(b, b.model(), [&](double& kol, double& sumZ, double& sumU) {
          cards.ReadKolSum(i, Pst, b.model(), kol, sumZ, sumU);
        });
      }
      return;
    }
  }
  forEachOpeningCard([this](TInitBazCollect& base, const Baz& b) {
    const double key = CBoxTv ? b.model() : -1;
    openingRow(b, key, [&](double& kol, double& sumZ, double& sumU) { base.ReadKolSum(Pst, -1, key, kol, sumZ, sumU); });
  });
}

template <class Sums>
void TRepPst::openingRow(const Baz& b, double key, Sums sums) {
  if (Find(key) != -1) return;
  double kol = 0, sumZ = 0, sumU = 0;
  sums(kol, sumZ, sumU);
  TRepObVedDCD& row = addRow(PstRowKey{key, 0, 0, 0});
  // The card's name is the row's until a line names it: decoded at the
  // end of the passes, if it is still the row's. The report shows none of
  // the card's other texts.
  row.TRepObVed::Set02(b, false, false);
  nameRowBytes(int(rows_.size()) - 1, b.nameView());
  row.nn = key;
  row.ok = kol, row.ozs = sumZ;
  catchUpSums();  // the row's figures copied while it is at hand
}

void TRepPst::SetData(const Prihod_2& t, int op, int doc) {
  r31_ = globals().ZakCenRep;
  LineKeys k;
  keysInto(k, t, doc);
  if (k.n > 0) addLine(t, op, doc, k);
  if (!inPasses_) putSums();  // a line added alone goes into its row at once
}

[[gnu::noinline]] int TRepPst::freshCodeRow(const Prihod_2& t, double nn) {
  const int i = int(rows_.size());
  byCode_.set(nn, uint32_t(i) + 1);
  // Made where it is kept: the rows are large. Its name is the line's
  // until a receipt names it, decoded once at the end of the passes.
  TRepObVedDCD& row = rows_.emplace_back();
  row.TRepObVed::Set01(t, false, false);
  row.nn = nn;
  nameRow(i, t);
  catchUpSums();
  return i;
}

[[gnu::always_inline]] inline double TRepPst::addSums(RowSums& r, const Prihod_2& t, int op, int doc) const {
  const bool r31 = r31_;
  const double kol = t.kol();
  double A = 0, B = 0, C = 0, D = 0, E = 0;
  if (doc == 1) {
    A = B = kol * t.cen();
    C = r31 ? kol * t.cz() : 0;
  } else if (doc == 3) {
    A = kol * t.czg(), B = kol * t.cen();
    C = r31 ? kol * t.cz() : 0;
    D = A - B;
  } else if (doc == 4) {
    D = kol * (t.sum() - t.cen());
    E = r31 ? kol * (t.czg() - t.cz()) : 0;
  }
  // The document's money of the line, as the pass would work it out again.
  const double lineMoney = doc == 1 ? C : doc == 3 ? A : doc == 4 ? E : std::numeric_limits<double>::quiet_NaN();
  auto shipped = [&r, &t]() {
    if (const double kmp = t.kmp(); kmp > 0) r.mip = kmp;
    r.gr = t.s();
  };
  // A row's sums are values the format holds (+0 for nought: pstAdd and
  // the opening's sums give no other), which a zero added leaves as they
  // are; most lines add zeros to the revaluation's sums.
  auto add = [](double& to, double v) {
    if (v != 0) to = pstAdd(to, v);
  };
  switch (op) {
    case 1: add(r.pk, kol), add(r.pzs, C), add(r.prs, B), add(r.dzs, E), add(r.drs, D); break;
    case -1:
      add(r.rk, kol), add(r.rzs, C), add(r.rrs, A), add(r.dzs, E), add(r.drs, D);
      shipped();
      break;
    case 2: add(r.ok, kol), add(r.ozs, C + E), add(r.ors, B + D); break;
    case -2:
      add(r.ok, -kol), add(r.ozs, -(C - E)), add(r.ors, -(A - D));
      shipped();
      break;
    case 3: add(r.dk, kol), add(r.dzs, E), add(r.drs, D); break;
    case 4: add(r.ozs, E), add(r.ors, D); break;
    default: break;
  }
  return lineMoney;
}

// Its calls made inline: a line's figures are decoded and its sums rounded
// to the store's 6-byte reals several times a line, which as calls of their
// own came to a fourteenth of the report's instructions.
[[gnu::flatten]] double TRepPst::addLine(const Prihod_2& t, int op, int doc, const LineKeys& k) {
  int i = k.row[0];
  if (i < 0 && k.slot[0] != kNoCode) {
    i = int(byCode_.at(k.slot[0])) - 1;
    if (i < 0) i = freshCodeRow(t, k.key[0].nn);
  } else if (i < 0) {
    const auto [slot, made] = index_.emplaceHashed(k.key[0], k.hash[0], int(rows_.size()));
    i = *slot;
    if (made) {
      TRepObVedDCD& row = rows_.emplace_back();
      row.TRepObVed::Set01(t, false, false);
      row.nn = k.key[0].nn;
      nameRow(i, t);
    }
  }
  if (sums_.size() < rows_.size()) catchUpSums();
  const double m = addSums(sums_[size_t(i)], t, op, doc);
  if (op == 1 || op == 2) nameRow(i, t);
  return m;
}

// Its calls made inline (a line's reals decoded and its sums rounded), but
// the making of a new row.
template <class Lines, class Money>
[[gnu::flatten]] bool TRepPst::addCodeLines(const Lines& lines, int op, int doc, Money money, long double& s) {
  if (lineRows_.size() < size_t(lines.size())) lineRows_.resize(size_t(lines.size()));
  if (sums_.size() < rows_.size()) catchUpSums();
  const bool namesLater = namesHeld(lines);
  // The cache line of a row's sums the document's kind adds to; a sale
  // before the period adds to both.
  const int half = doc == 1 || op == 2 || op == 4 ? 64 : 0;
  const bool both = op == -2;
  const bool anyPst = Pst == -1;
  size_t n = 0;
  bool slotless = false;
  // The fields the adding reads (code to the purchase price with tax,
  // 242..291, and the supplier) asked for a few lines ahead, no more.
  lines.forEachAsking(242, 291, 1214, 1218, [&](const Prihod_2& t) {
    int32_t& row = lineRows_[n++];
    if (slotless) return;
    if (t.pst() != Pst && !anyPst) {
      row = kNoRow;
      return;
    }
    const uint32_t slot = CodeSlots<uint32_t>::slotOf(CBoxTv ? t.nn() : -1);
    if (slot == kNoCode) {
      slotless = true;
      return;
    }
    const int32_t i = int32_t(byCode_.at(slot)) - 1;
    if (i < 0) {
      row = kFreshRow;
      askLineDescription(reinterpret_cast<const char*>(&t), true, doc, namesLater);
      return;
    }
    row = i;
    const char* p = reinterpret_cast<const char*>(&sums_[size_t(i)]);
    prefetchLine(p + half);
    if (both) prefetchLine(p + 64 - half);
    if (doc == 1 && !namesLater) askLineDescription(reinterpret_cast<const char*>(&t), false, doc, false);
  });
  if (slotless) return false;
  ++lineWalks_;
  for (qint64 at = 0; at < lines.size(); ++at) {
    const Prihod_2& t = lines[at];
    int i = lineRows_[size_t(at)];
    if (i == kNoRow) {
      s += money(t);
      continue;
    }
    if (i == kFreshRow) {
      // An earlier line of the document may have made it.
      const double nn = t.nn();
      i = int(byCode_.at(CodeSlots<uint32_t>::slotOf(nn))) - 1;
      if (i < 0) i = freshCodeRow(t, nn);
    }
    const double m = addSums(sums_[size_t(i)], t, op, doc);
    s += std::isnan(m) ? money(t) : m;
    if (op == 1 || op == 2) nameRow(i, t);
  }
  return true;
}

void TRepPst::Clear() {
  if (progress) progress(7, 6 * 100 / 8);
  auto live = [](double v) { return std::fabs(v) > 0.0001; };
  keepSorted([&live](const TRepObVedDCD& r) {
    return live(r.pk) || live(r.pzs) || live(r.rk) || live(r.rzs) || live(r.ok) || live(r.ozs);
  }, false, [this](const TRepObVedDCD& r) {
    SumTv = pstAdd(SumTv, r.ozs + r.pzs - r.rzs + r.dzs);
    SumSale = pstAdd(SumSale, r.rzs);
  });
}

QString TRepPst::titleTail() const {
  const TParamRec& p = ParamRec();
  return NameKl(Pst, false) + QLatin1Char('/') + QString::number(Pst) + QLatin1Char('/') + QStringLiteral(" с ") +
         DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

// The print's lines encoded into a block, written to the file by this thread
// each time it fills, while its bytes are in this core's cache (handed to a
// kept thread, they were written no sooner).
class TRepPst::PrintOut {
 public:
  explicit PrintOut(TextReportFile& f) : f_(f) { block_.reserve(kBlock + 1024); }
  // The lines of out not yet encoded.
  void pending(const QStringList& out) {
    for (; encoded_ < out.size(); ++encoded_) {
      const QString& l = out[encoded_];
      put(reinterpret_cast<const char16_t*>(l.constData()), l.size());
    }
  }
  // The line out is given next, as its units.
  void line(const QStringList& out, const char16_t* units, qsizetype n) {
    pending(out);
    put(units, n);
    ++encoded_;
  }
  // The rest of out, then every block written and the file closed; raises
  // what a write raised.
  void finish(const QStringList& out) {
    pending(out);
    write();
    f_.close();
  }

 private:
  static constexpr qsizetype kBlock = qsizetype(1) << 18;
  void put(const char16_t* units, qsizetype n) {
    const qsizetype at = block_.size();
    block_.resize(at + n + 2);
    char* p = block_.data() + at;
    cp::toCp1251(QStringView(units, n), p);
    p[n] = '\r', p[n + 1] = '\n';
    if (block_.size() >= kBlock) write();
  }
  void write() {
    f_.writeBytes(block_.constData(), block_.size());
    block_.resize(0);
  }
  TextReportFile& f_;
  QByteArray block_;
  qsizetype encoded_ = 0;  // the lines of out in the blocks
};

void TRepPst::writePrint(QStringList& out, const std::function<void()>& make) {
  TextReportFile& f = RepTextFile();
  f.assign(globals().DirTemp + QLatin1Char('/') + PrintFN);
  struct Unset {
    PrintOut*& at;
    ~Unset() { at = nullptr; }
  };
  try {
    f.rewrite();
    // The notice lines alone: this report names no goods position.
    if (globals().FlagUseFastOpt) WriteNoticePst(0);
    PrintOut po(f);
    Unset unset{printOut_};
    printOut_ = &po;
    make();
    po.finish(out);
  } catch (...) {
    f.close();
    throw;
  }
  MemoPrint = out;
}

void TRepPst::Print() {
  PrintFN = QStringLiteral("rep_pst-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет по расчетам с поставщиком ") + titleTail() << QString();
  // The grid, then the money section's lines, are made beside the goods
  // section's lines: each only reads the rows and the documents.
  const bool grid = CBoxTv, money = CBoxAc;
  QStringList moneyLines;
  std::optional<sys::Beside> beside;
  if (grid || money)
    beside.emplace(sys::Beside::orHere([this, grid, money, &moneyLines] {
      if (grid) VideoGrid();
      if (money) Print02(moneyLines);
    }));
  GridShown = grid;
  writePrint(out, [&] {
    if (grid) Print01(out);
    if (beside) beside->join();
    out.append(std::move(moneyLines));
    if (CBoxItog) Print03(out);
    out << QString();
  });
}

void TRepPst::Print01(QStringList& out) {
  out << QStringLiteral(" Обороты и остатки по товарам") << QString();
  QString h1 = pstRj("Код  ", 6) + pstRj("Наименование      ", 34) + pstRj("Нач.ост.", 10) + pstRj("Нач.ост.", 11) + pstRj("Приход", 10) +
               pstRj("Приход", 11) + pstRj("Расход", 10);
  if (CBoxMP) h1 += pstRj("МП", 10);
  h1 += pstRj("Расход", 11) + pstRj("Переоценка", 11) + pstRj("Кон.ост.", 10) + pstRj("Кон.ост.", 11);
  QString h2 = QString(40, QLatin1Char(' ')) + pstRj("кол-во", 10) + pstRj("зак.сумма", 11) + pstRj("кол-во", 10) +
               pstRj("зак.сумма", 11) + pstRj("кол-во", 10);
  if (CBoxMP) h2 += QString(10, QLatin1Char(' '));
  h2 += pstRj("зак.сумма", 11) + pstRj("зак.сумма", 11) + pstRj("кол-во", 10) + pstRj("зак.сумма", 11);
  out << h1 << h2 << QString();
  double t[9] = {};
  if (progress) progress(8, 7 * 100 / 8);
  out.reserve(out.size() + qsizetype(StGRep.size()) + 16);
  // A row's line is encoded from its units while they are at hand, not
  // read again from its text for the file.
  PrintOut* po = printOut_;
  UnitsLine l;
  // The lines' texts kept in shared blocks: one allocation a block, not one
  // a row.
  RepCellTexts lineTexts;
  PstCells qty(PstCells::Qty, 10), sum(PstCells::Sum, 11);
  for (const TRepObVed& r : StGRep) {
    l.p = nameCutInto(codeInto(l.start(), int32_t(r.nn), 6), r.name, 33);
    l.put(qty.of(r.ok)), l.put(sum.of(r.ozs)), l.put(qty.of(r.pk)), l.put(sum.of(r.pzs)), l.put(qty.of(r.rk));
    if (CBoxMP) l.put(FmtKolZero(10, r.mip != std::floor(r.mip) ? 1 : 0, QStringLiteral("- "), r.mip));
    l.put(sum.of(r.rzs)), l.put(sum.of(r.dzs)), l.put(qty.of(r.ok + r.pk - r.rk));
    l.put(sum.of(r.ozs + r.pzs - r.rzs + r.dzs));
    if (po) po->line(out, l.units.data(), l.p - l.units.data());
    out << lineTexts.text(QStringView(l.units.data(), l.p - l.units.data()));
    const double v[] = {r.ok, r.ozs, r.pk, r.pzs, r.rk, r.rzs, r.dzs};
    for (int i = 0; i < 7; ++i) t[i] = pstAdd(t[i], v[i]);
  }
  out << QString();
  QString tot = QString(40, QLatin1Char(' ')) + pstFixedQty(10, t[0]) + pstFixed(11, t[1]) + pstFixedQty(10, t[2]) +
                pstFixed(11, t[3]) + pstFixedQty(10, t[4]);
  if (CBoxMP) tot += QString(10, QLatin1Char(' '));
  tot += pstFixed(11, t[5]) + pstFixed(11, t[6]) + pstFixedQty(10, t[0] + t[2] - t[4]) +
         pstFixed(11, t[1] + t[3] - t[5] + t[6]);
  out << tot << QString();
}

void TRepPst::Print02(QStringList& out) {
  out << QStringLiteral(" Обороты и остатки по деньгам.     Начальный долг поставщику ") + pstFixed(12, DolgB) << QString();
  out << pstRj("Дата", 8) + pstRj("Ном.", 5) + pstRj("Приход", 12) + pstRj("Расход", 12) + pstRj("Выплата", 12) + pstRj("Переоценка", 12) +
             pstRj("Долг", 12) + QStringLiteral(" Примечание");
  out << QString();
  double D = DolgB;
  const QString dash = QStringLiteral("- ").rightJustified(12);
  // Each line built in one kept text and given a text of its own length;
  // the documents run by date, so a date's text is made once for its
  // documents.
  QString line;
  line.reserve(256);
  double shownDay = std::numeric_limits<double>::quiet_NaN();
  QString dayText;
  for (const TPstRep& r : StGListDoc) {
    int cell = -1;
    double v = 0;
    switch (r.DType) {
      case 1: cell = 0, v = r.Sum, D = pstAdd(D, r.Sum); break;
      case 2: cell = 1, v = r.Sum, D = pstAdd(D, -r.Sum); break;
      case 3: cell = 2, v = -r.Sum, D = pstAdd(D, r.Sum); break;
      case 4: cell = 3, v = r.Sum, D = pstAdd(D, r.Sum); break;
      default: break;
    }
    if (!(r.Dat == shownDay)) {
      dayText = toQDate(r.Dat).toString(globals().ShortDateFormat);
      shownDay = r.Dat;
    }
    EmptyKeepingRoom(line);
    AppendUnits(line, dayText);
    char16_t u[12 + 400];
    AppendUnits(line, u, intUnits(u, r.DNom, 5) - u);
    for (int c = 0; c < 4; ++c) {
      if (c == cell) AppendUnits(line, u, fixedUnits(u, v, 12, 2) - u);
      else AppendUnits(line, dash);
    }
    char16_t* e = fixedUnits(u, D, 12, 2);
    *e++ = u' ';
    AppendUnits(line, u, e - u);
    AppendUnits(line, r.Comment);
    out << QString(line.constData(), line.size());
  }
  out << QString();
  out << QString(13, QLatin1Char(' ')) + pstFixed(12, SumPr) + pstFixed(12, SumNk) + pstFixed(12, -SumAc) +
             pstFixed(12, SumRePr) + pstFixed(12, D);
  out << QString();
}

void TRepPst::Print03(QStringList& out) {
  const TParamRec& p = ParamRec();
  const QString b = DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb));
  const QString e = DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
  const double end = pstAdd(pstAdd(pstAdd(pstAdd(DolgB, SumPr), -SumNk), SumAc), SumRePr);
  out << QStringLiteral(" Итоговый расчет") << QString();
  out << QStringLiteral(" Долг на             ") + b + pstFixed(12, DolgB);
  out << QStringLiteral(" Приход товаров              ") + pstFixed(12, SumPr);
  out << QStringLiteral(" Расход товаров              ") + pstFixed(12, SumNk);
  out << QStringLiteral(" Выплаты                     ") + pstFixed(12, -SumAc);
  out << QStringLiteral(" Переоценка                  ") + pstFixed(12, SumRePr);
  out << QStringLiteral(" Долг на             ") + e + pstFixed(12, end);
  out << QStringLiteral(" Товарный остаток на ") + e + pstFixed(12, SumTv);
  out << QStringLiteral(" Продажа за период           ") + pstFixed(12, SumSale);
  out << QStringLiteral(" Сумма к выплате             ") + pstFixed(12, pstAdd(end, -SumTv));
  out << QString();
}

void TRepPst::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 11);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = std::vector<int>(11, 55);
  StGrid.setWidth(0, 40);
  StGrid.setWidth(1, 150);
  const char* heads[] = {"Код",           "Наименование",  "Нач.ост.кол-во",   "Нач.ост.сумма",
                         "Приход кол-во", "Приход сумма",  "Расход кол-во",    "Расход сумма",
                         "Переоценка сумма", "Кон.ост.кол-во", "Кон.ост.сумма"};
  for (int c = 0; c < 11; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  // The code and name cells of every row take their texts from shared
  // blocks, each built in one kept line; a figure's text is made once for
  // its value and width and shared by the cells that show it (the goods'
  // quantities and sums repeat).
  RepCellTexts texts;
  QString l;
  l.reserve(200);
  auto text = [&texts, &l]() { return texts.text(QStringView(l)); };
  PstCells qty12(PstCells::Qty, 12), qty10(PstCells::Qty, 10), sum11(PstCells::Sum, 11);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepObVed& r = StGRep[i];
    const int row = int(i) + 1;
    QString* cell = &StGrid.cell(0, row);
    auto clear = [&l] { EmptyKeepingRoom(l); };
    clear(), addCode(l, int32_t(r.nn), 5), cell[0] = text();
    clear(), l.append(r.name), l += QLatin1Char(' '), cell[1] = text();
    cell[2] = qty12.of(r.ok);
    cell[3] = sum11.of(r.ozs);
    cell[4] = qty12.of(r.pk);
    cell[5] = sum11.of(r.pzs);
    cell[6] = qty10.of(r.rk);
    cell[7] = sum11.of(r.rzs);
    cell[8] = sum11.of(r.dzs);
    cell[9] = qty10.of(r.ok + r.pk - r.rk);
    cell[10] = sum11.of(r.ozs + r.pzs - r.rzs + r.dzs);
  }
}

// ---- the report with prices ----

TRepPstDC::TRepPstDC() {
  ComponentName = QStringLiteral("FormRepPstDC");
  CBoxMP = false;
  codeRows_ = false;  // its keys are of prices too
  ownLines_ = false;  // and its figures lie in hot_
}

bool TRepPstDC::StGRepCompXE(const TRepObVedDCD& a, const TRepObVedDCD& b) {
  if (a.name != b.name) return a.name < b.name;
  return a.dt < b.dt;
}

int TRepPstDC::FindDCD(double nn, double zcen, double rcen, int32_t dt) {
  return findKey(PstRowKey{nn, zcen, rcen, CBoxDatPr ? dt : 0});
}

// One probe of the index: the key's row, or a new one made from the line.
int TRepPstDC::findOrAdd(const Prihod_2& t, const PstRowKey& k, size_t hash) {
  const auto [slot, fresh] = index_.emplaceHashed(k, hash, int(rows_.size()));
  if (!fresh) return *slot;
  // Made where it is kept: the rows are large. Its name is the line's until
  // a receipt names it, decoded once at the end of the passes.
  rows_.emplace_back().Set01(t, t.dt_pr(), k.zcen, k.rcen, false);
  const int i = int(rows_.size()) - 1;
  nameRow(i, t);
  return i;
}

// The row of the line's purchase and catalogue price, and for a sale at
// another price (and a revaluation) the row of the price it moves to.
int TRepPstDC::lineKeys(const Prihod_2& t, int doc, PstRowKey (&keys)[2]) const {
  if (t.pst() != Pst) return 0;
  const bool r31 = globals().ZakCenRep;
  // Each field read once: a 6-byte real is decoded at every read.
  const double zold = r31 ? t.cz() : 0, nn = t.nn(), cen = t.cen();
  const int32_t dt = CBoxDatPr ? t.dt_pr() : 0;
  keys[0] = PstRowKey{nn, zold, cen, dt};
  if (doc != 3 && doc != 4) return 1;
  const double czg = t.czg();
  if (doc == 3) {
    if (czg == cen) return 1;
    keys[1] = PstRowKey{nn, zold, czg, dt};
    return 2;
  }
  keys[1] = PstRowKey{nn, r31 ? czg : 0, t.sum(), dt};
  return 2;
}

double TRepPstDC::addLine(const Prihod_2& t, int op, int, const LineKeys& k) {
  const int i1 = k.row[0] >= 0 ? k.row[0] : findOrAdd(t, k.key[0], k.hash[0]);
  const int i2 = k.n < 2 ? i1 : k.row[1] >= 0 ? k.row[1] : findOrAdd(t, k.key[1], k.hash[1]);
  if (hot_.size() < rows_.size()) catchUp();
  Hot& a = hot_[size_t(i1)];
  Hot& b = hot_[size_t(i2)];
  const double kol = t.kol();
  switch (op) {
    case 1:
      b.pk = pstAdd(b.pk, kol);
      nameRow(i2, t);
      break;
    case -1: {
      const double kmp = t.kmp();
      if (i1 == i2) {
        a.rk = pstAdd(a.rk, kol);
        if (kmp > 0) a.mip = kmp;
      } else {
        a.dk = pstAdd(a.dk, -kol);
        b.dk = pstAdd(b.dk, kol);
        b.rk = pstAdd(b.rk, kol);
        if (kmp > 0) a.mip = b.mip = kmp;
      }
      a.sn = t.sn();
      break;
    }
    case 2:
      b.ok = pstAdd(b.ok, kol);
      nameRow(i2, t);
      break;
    case -2: {
      a.ok = pstAdd(a.ok, -kol);
      const double kmp = t.kmp();
      if (kmp > 0) a.mip = kmp;
      a.sn = t.sn();
      break;
    }
    case 3:
      a.dk = pstAdd(a.dk, -kol);
      b.dk = pstAdd(b.dk, kol);
      break;
    case 4:
      a.ok = pstAdd(a.ok, -kol);
      b.ok = pstAdd(b.ok, kol);
      break;
    default: break;
  }
  // Its sums are of quantities: the pass works the money out itself.
  return std::numeric_limits<double>::quiet_NaN();
}

void TRepPstDC::catchUp() {
  for (size_t i = hot_.size(); i < rows_.size(); ++i) {
    const TRepObVedDCD& r = rows_[i];
    hot_.push_back({r.pk, r.rk, r.ok, r.dk, r.mip, r.sn});
  }
}

void TRepPstDC::beginPasses() {
  TRepPst::beginPasses();
  hot_.clear();
}

void TRepPstDC::endPasses() {
  for (size_t i = 0; i < hot_.size(); ++i) {
    TRepObVedDCD& r = rows_[i];
    const Hot& h = hot_[i];
    r.pk = h.pk, r.rk = h.rk, r.ok = h.ok, r.dk = h.dk, r.mip = h.mip, r.sn = h.sn;
  }
  hot_.clear();
  TRepPst::endPasses();
}

void TRepPstDC::prefetchRow(int i) const {
  if (size_t(i) < hot_.size()) prefetchLine(&hot_[size_t(i)]);
  else TRepPst::prefetchRow(i);
}

void TRepPstDC::SetOst() {
  forEachOpeningCard([this](TInitBazCollect& base, const Baz& c) {
    if (FindDCD(c.model(), c.z_c(), c.p_c(), c.dt_pr()) != -1) return;
    const double kol = base.ReadKol(Pst, -1, c.model(), c.z_c(), c.p_c(), c.dt_pr());
    TRepObVedDCD& row = addRow(PstRowKey{c.model(), c.z_c(), c.p_c(), CBoxDatPr ? c.dt_pr() : 0});
    row.Set02(c);
    row.dt = c.dt_pr();
    row.ok = pstAdd(row.ok, kol);
  });
}

void TRepPstDC::Clear() {
  if (progress) progress(7, 6 * 100 / 8);
  auto live = [](double v) { return std::fabs(v) > 0.009; };
  keepSorted([&live](const TRepObVedDCD& r) { return live(r.pk) || live(r.rk) || live(r.ok) || live(r.dk); }, true,
             [this](const TRepObVedDCD& r) {
               const double q = r.ok + r.pk - r.rk + r.dk;
               SumTv = pstAdd(SumTv, q * r.zcen);
               SumSale = pstAdd(SumSale, r.rk * r.zcen);
             });
}

void TRepPstDC::Print() {
  PrintFN = QStringLiteral("rep_pst2-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет по расчетам с поставщиком (с ценами)") + titleTail() << QString();
  writePrint(out, [&] {
    if (CBoxTv) Print01(out);
    if (CBoxAc) Print02(out);
    if (CBoxItog) Print03(out);
    out << QString();
  });
}

void TRepPstDC::Print01(QStringList& out) {
  out << QStringLiteral(" Обороты и остатки по товарам") << QString();
  QString h1 = pstRj("Код ", 7) + pstRj("Наименование ", 30) + pstRj("Зак.цена", 8) + pstRj("Нач.ост.", 9) + pstRj("Нач.ост.", 11) +
               pstRj("Приход", 9) + pstRj("Приход", 11) + pstRj("Расход", 9) + pstRj("Расход", 11) + pstRj("Кон.ост.", 9) +
               pstRj("Кон.ост.", 11);
  if (CBoxDatPr) h1 += pstRj("Дата", 9);
  h1 += pstRj("Уч.цена", 8);
  QString h2 = QString(45, QLatin1Char(' '));
  for (int i = 0; i < 4; ++i) h2 += pstRj("кол-во", 9) + pstRj("зак.сумма", 11);
  if (CBoxDatPr) h2 += pstRj("прихода", 9);
  out << h1 << h2 << QString();
  if (progress) progress(8, 7 * 100 / 8);
  double t[8] = {};
  out.reserve(out.size() + qsizetype(StGRep.size()) + 16);
  PstCells qty(PstCells::Qty, 9), sum(PstCells::Sum, 11), price(PstCells::Fixed, 8);
  PrintOut* po = printOut_;
  UnitsLine l;
  RepCellTexts lineTexts;  // as the report's without prices
  for (const TRepObVedDCD& r : StGRep) {
    const double q = r.ok + r.pk - r.rk + r.dk;
    const double v[] = {r.ok, r.pk, r.rk, q};
    l.p = nameCutInto(codeInto(l.start(), int32_t(r.nn), 6), r.name, 30);
    l.put(price.of(r.zcen));
    for (int i = 0; i < 4; ++i) l.put(qty.of(v[i])), l.put(sum.of(v[i] * r.zcen));
    if (CBoxDatPr) l.put(PackDateToStr(r.dt, true).rightJustified(9));
    l.put(price.of(r.rcen));
    if (po) po->line(out, l.units.data(), l.p - l.units.data());
    out << lineTexts.text(QStringView(l.units.data(), l.p - l.units.data()));
    for (int i = 0; i < 4; ++i) {
      t[2 * i] = pstAdd(t[2 * i], v[i]);
      t[2 * i + 1] = pstAdd(t[2 * i + 1], v[i] * r.zcen);
    }
  }
  out << QString();
  QString tot = QString(45, QLatin1Char(' '));
  for (int i = 0; i < 4; ++i) tot += pstFixedQty(9, t[2 * i]) + pstFixed(11, t[2 * i + 1]);
  out << tot << QString();
}

}  // namespace lmw::reports
