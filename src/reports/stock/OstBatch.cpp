#include "reports/stock/OstBatch.h"

#include <QDate>
#include <QStringBuilder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "reports/framework/FlatIndex.h"
#include "reports/stock/KccSpan.h"
#include "reports/stock/KeptMemory.h"
#include "reports/stock/StockNowText.h"
#include "reports/stock/moves/TextMemo.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "store/index/GoodsCardIndex.h"
#include "store/records/RecordSpan.h"
#include "reports/framework/RepCopy.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

constexpr double kTol = 0.0001;
bool isZero(double v) { return std::fabs(v) <= kTol; }

// Two 32-bit numbers in one word, for the hashes below.
uint64_t pair32(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }

// The stored reals compared exactly, -0 taken as 0.
struct BatchKey {
  uint64_t model, p_c, z_c;
  int32_t sek, ps, dt_pr;
  bool operator==(const BatchKey&) const = default;
};
struct BatchHash {
  size_t operator()(const BatchKey& k) const {
    // splitmix64 over the parts in turn: the reals' bits differ mostly in
    // their high bits. Only the index's speed depends on it.
    const uint64_t ints = pair32(k.ps, k.dt_pr) ^ uint64_t(uint32_t(k.sek)) * 0x9e3779b97f4a7c15ULL;
    return spreadBits(k.model ^ spreadBits(k.p_c ^ spreadBits(k.z_c ^ spreadBits(ints))));
  }
};
// Code, supplier and receipt date: the key of the sales and receipts passes.
struct SaleKey {
  uint64_t model;
  int32_t ps, dt_pr;
  bool operator==(const SaleKey&) const = default;
};
struct SaleHash {
  size_t operator()(const SaleKey& k) const { return spreadBits(k.model ^ spreadBits(pair32(k.ps, k.dt_pr))); }
};

// Asks for the fields the report's walks read of row i + 6: the rows lie
// apart in the heap and the walks go in the report's order, so each row
// would wait for memory otherwise.
void prefetchRow(const std::vector<std::unique_ptr<TOstSpecElem>>& rows, size_t i) {
  if (i + 6 >= rows.size()) return;
  const char* p = reinterpret_cast<const char*>(rows[i + 6].get());
  // Code, supplier, prices and stock; date and section; the unit; the
  // sell-by date and the name; the quantities past the card.
  // (prefetchLine: GCC drops a bare prefetch of an address it loads.)
  for (int off : {0, 332, 418, 604, 664, 728, int(sizeof(Baz)) + 8}) prefetchLine(p + off);
}
// The same for the filter's walks, which read the code, the stock and the
// sales only.
void prefetchRowStock(const std::vector<std::unique_ptr<TOstSpecElem>>& rows, size_t i) {
  if (i + 6 >= rows.size()) return;
  const char* p = reinterpret_cast<const char*>(rows[i + 6].get());
  for (int off : {0, int(sizeof(Baz)) + 8}) prefetchLine(p + off);
}

// A stable sort of v: runs of 16 sorted in place, then merged back and
// forth between v and buf (the caller keeps buf for the next sort).
template <class T, class Less>
void stableSortKept(std::vector<T>& v, std::vector<T>& buf, Less less) {
  const size_t n = v.size();
  constexpr size_t kRun = 16;
  for (size_t i = 0; i < n; i += kRun) {
    const auto first = v.begin() + std::ptrdiff_t(i), last = v.begin() + std::ptrdiff_t(std::min(i + kRun, n));
    for (auto it = first + (first != last ? 1 : 0); it < last; ++it)
      std::rotate(std::upper_bound(first, it, *it, less), it, it + 1);
  }
  if (n <= kRun) return;
  buf.resize(n);
  T *from = v.data(), *to = buf.data();
  for (size_t w = kRun; w < n; w *= 2) {
    for (size_t i = 0; i < n; i += 2 * w) {
      const size_t mid = std::min(i + w, n), end = std::min(i + 2 * w, n);
      std::merge(from + i, from + mid, from + mid, from + end, to + i, less);
    }
    std::swap(from, to);
  }
  if (from != v.data()) std::copy(from, from + n, v.data());
}

// How many rows or cards ahead a pass asks for the index slot it will use.
constexpr size_t kAhead = 12;

BatchKey batchKey(const Baz& b) {
  return {realKeyBits(b.model()), realKeyBits(b.p_c()), realKeyBits(b.z_c()), int32_t(b.sek()), b.ps(), b.dt_pr()};
}

// The card pass's index of batches: a slot is its key's hash's high half
// and the number of the key's row in the list (0 = free), eight bytes
// where the key and a pointer took 56, so that the table of a hundred
// thousand batches stays in the cache while the stock file streams past it.
// A key is compared with its row's card only where the halves agree.
class BatchSlots {
 public:
  using Rows = std::vector<std::unique_ptr<TOstSpecElem>>;
  // Empty, the slots of the last run kept.
  void reset() {
    std::fill(slots_.begin(), slots_.end(), 0);
    used_ = 0;
  }
  void prefetch(size_t h) const {
    if (!slots_.empty()) prefetchLine(slots_.data() + (h & mask_));
  }
  // k's row in rows, or null with the free slot it takes (put it there).
  TOstSpecElem* find(const BatchKey& k, size_t h, const Rows& rows, uint64_t*& slot) {
    const size_t n = findNumber(k, h, [&rows](size_t r) { return batchKey(rows[r]->b); }, slot);
    return n ? rows[n - 1].get() : nullptr;
  }
  // The same by the number (from 1) of k's row, 0 for none, the rows' keys
  // given by keyOf(row's place).
  template <class KeyOf>
  size_t findNumber(const BatchKey& k, size_t h, KeyOf keyOf, uint64_t*& slot) {
    if ((used_ + 1) * 2 > slots_.size()) grow(keyOf);
    const uint64_t tag = uint64_t(h) & ~uint64_t(0xFFFFFFFF);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const uint64_t v = slots_[i];
      if (v == 0) {
        slot = &slots_[i];
        return 0;
      }
      if ((v & ~uint64_t(0xFFFFFFFF)) == tag && keyOf(size_t(v & 0xFFFFFFFF) - 1) == k) return size_t(v & 0xFFFFFFFF);
    }
  }
  // Row number n (from 1) into the slot find gave for a key of hash h.
  void put(uint64_t* slot, size_t h, size_t n) {
    *slot = (uint64_t(h) & ~uint64_t(0xFFFFFFFF)) | uint64_t(n);
    ++used_;
  }
  size_t keptBytes() const { return slots_.capacity() * sizeof(uint64_t); }

 private:
  template <class KeyOf>
  void grow(KeyOf keyOf) {
    std::vector<uint64_t> old(std::max<size_t>(slots_.size() * 2, size_t(1) << 17));
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const uint64_t v : old) {
      if (v == 0) continue;
      size_t i = BatchHash{}(keyOf(size_t(v & 0xFFFFFFFF) - 1)) & mask_;
      while (slots_[i] != 0) i = (i + 1) & mask_;
      slots_[i] = v;
    }
  }
  std::vector<uint64_t> slots_;
  size_t mask_ = 0, used_ = 0;
};

QString padRight(const QString& s, int w) { return (s + QString(w, QLatin1Char(' '))).left(w); }
QString ostBatchKol(int w, double x) { return FmtKolZero(w, 2, QStringLiteral("- "), x); }

// The supplier buffer keeps its own key beside the program's list.
OstSpecBufKey& specKey() {
  static OstSpecBufKey k;
  return k;
}
OstSpecBufKey& pstKey() {
  static OstSpecBufKey k;
  return k;
}

}  // namespace

// The run's memory the object keeps for the next one: rows made before (all
// of the largest run so far), the indexes of the store pass, the sort keys
// and the sorted order.
struct TRepOstSpec::Kept {
  std::vector<std::unique_ptr<TOstSpecElem>> spare;
  BatchSlots batches;
  FlatIndex<SaleKey, TOstSpecElem*, SaleHash> first;
  // The receipts by key, and each sorted row's sum (null for a row that is
  // not the first of its key).
  FlatIndex<SaleKey, double, SaleHash> received;
  std::vector<double*> receivedSums;
  std::vector<SaleKey> rowKeys;
  FlatIndex<uint64_t, char, SpreadHash> stocked;
  struct Key {
    int64_t major;
    // The name's first sixteen bytes, zero-filled, read as two big-endian
    // numbers: where they differ they order the names alone.
    uint64_t head, head2;
    size_t name, length;  // the stored name's bytes in names
    int64_t minor;
    size_t at;
  };
  std::vector<Key> keys, keysMerged;
  std::string names;
  std::vector<std::unique_ptr<TOstSpecElem>> sorted;
  std::vector<SaleKey> receiptKeys;
  std::vector<double> cardKols;  // each card's stock, summed in parts
  std::vector<BatchKey> cardKeys;  // and its batch key and the key's hash
  std::vector<size_t> cardHashes;
  // The card pass's new rows' cards (in the mapping) and stock, before the
  // cards are copied into them.
  std::vector<const Baz*> rowCards;
  std::vector<double> rowStock;
  // One document's line keys and rows in the receipts pass.
  std::vector<SaleKey> lineKeys;
  // The filter's notes of each row: its code and what may become of it.
  std::vector<uint64_t> filterCodes;
  std::vector<uint8_t> filterFate;
  // The grid's texts of values, shared by its cells from one run to the
  // next: a cell that shows what it showed before is left as it is, and
  // none is allocated or freed. They depend on the number and date
  // formats, which the stamp's text shows; another stamp empties them.
  struct GridTexts {
    QString stamp;
    std::vector<QString> rowNumbers;  // " 1", " 2", ...
    TextMemo zc, pc, mip, kl, pr, sale, dates, suppliers;
  };
  std::unique_ptr<GridTexts> grid;
  size_t bytes() const {
    size_t n = spare.capacity() * (sizeof(void*) + sizeof(TOstSpecElem)) + batches.keptBytes() + first.keptBytes() +
               received.keptBytes() + stocked.keptBytes() + (keys.capacity() + keysMerged.capacity()) * sizeof(Key) + names.capacity() +
               sorted.capacity() * sizeof(void*) + receiptKeys.capacity() * sizeof(SaleKey) +
               receivedSums.capacity() * sizeof(double*) + rowKeys.capacity() * sizeof(SaleKey) +
               cardKols.capacity() * sizeof(double) + rowCards.capacity() * sizeof(void*) +
               cardKeys.capacity() * sizeof(BatchKey) + cardHashes.capacity() * sizeof(size_t) +
               rowStock.capacity() * sizeof(double) + filterCodes.capacity() * sizeof(uint64_t) +
               filterFate.capacity();
    if (grid) {
      n += sizeof(GridTexts) + grid->rowNumbers.capacity() * sizeof(QString);
      for (const TextMemo* m : {&grid->zc, &grid->pc, &grid->mip, &grid->kl, &grid->pr, &grid->sale, &grid->dates,
                                &grid->suppliers})
        n += m->keptBytes();
    }
    return n;
  }
};

namespace {
// The memory of the freed buffer rows. It goes back to the system at the
// end of the program; a row freed after that goes straight back too.
struct FreeBufRows {
  std::vector<void*> blocks;
  static inline bool gone = false;
  void release() {
    for (void* p : blocks) ::operator delete(p);
    std::vector<void*>().swap(blocks);
  }
  ~FreeBufRows() {
    release();
    gone = true;
  }
};
FreeBufRows& freeBufRows() {
  static FreeBufRows f;
  return f;
}
}  // namespace

void* OstSpecBufRow::operator new(size_t size) {
  if (size == sizeof(OstSpecBufRow) && !FreeBufRows::gone) {
    auto& blocks = freeBufRows().blocks;
    if (!blocks.empty()) {
      void* p = blocks.back();
      blocks.pop_back();
      return p;
    }
  }
  return ::operator new(size);
}

void OstSpecBufRow::operator delete(void* p, size_t size) noexcept {
  if (p && size == sizeof(OstSpecBufRow) && !FreeBufRows::gone) {
    try {
      freeBufRows().blocks.push_back(p);
      return;
    } catch (...) {
    }
  }
  ::operator delete(p);
}

size_t OstSpecBufRow::FreeBytes() {
  return FreeBufRows::gone ? 0 : freeBufRows().blocks.size() * sizeof(OstSpecBufRow);
}
void OstSpecBufRow::ReleaseFree() {
  if (!FreeBufRows::gone) freeBufRows().release();
}

OstSpecBuffer OstSpecRowBuf() {
  CreateOstSpecBuf();
  return {OstSpecBuf(), &OstSpecBufTime(), &specKey()};
}
OstSpecBuffer OstSpecPstRowBuf() { return {&OstSpecPstBuf(), &OstSpecPstBufTime(), &pstKey()}; }

TRepOstSpec::TRepOstSpec() = default;

TRepOstSpec::Kept& TRepOstSpec::kept() {
  if (!kept_) kept_ = std::make_unique<Kept>();
  return *kept_;
}

std::unique_ptr<TOstSpecElem> TRepOstSpec::NewRow(TOstSpecElem&& e) {
  auto& spare = kept().spare;
  if (spare.empty()) return std::make_unique<TOstSpecElem>(std::move(e));
  std::unique_ptr<TOstSpecElem> r = std::move(spare.back());
  spare.pop_back();
  *r = std::move(e);
  return r;
}

std::unique_ptr<TOstSpecElem> TRepOstSpec::SpareRow() {
  auto& spare = kept().spare;
  if (spare.empty()) return std::make_unique<TOstSpecElem>();
  std::unique_ptr<TOstSpecElem> r = std::move(spare.back());
  spare.pop_back();
  return r;
}

std::unique_ptr<TOstSpecElem> TRepOstSpec::NewRow(const Baz& card) {
  auto& spare = kept().spare;
  if (spare.empty()) return std::make_unique<TOstSpecElem>(TOstSpecElem::CreateNew(card));
  std::unique_ptr<TOstSpecElem> r = std::move(spare.back());
  spare.pop_back();
  r->AssignNew(card);
  return r;
}

void TRepOstSpec::KeepRows() {
  auto& spare = kept().spare;
  spare.reserve(spare.size() + StGRep.size());
  for (auto& r : StGRep) spare.push_back(std::move(r));
  StGRep.clear();
}

size_t TRepOstSpec::KeptBytes() const {
  size_t n = kept_ ? kept_->bytes() : 0;
  n += StGRep.capacity() * sizeof(void*) + size_t(StGrid.texts.capacity()) * sizeof(QString) +
       size_t(MemoPrint.capacity()) * sizeof(QString);
  return n;
}

size_t TRepOstSpec::BatchIndexBytes() const { return kept_ ? kept_->batches.keptBytes() : 0; }

void TRepOstSpec::ReleaseKept() {
  saving_.reset();
  kept_.reset();
  OstSpecBufRow::ReleaseFree();
  std::vector<std::unique_ptr<TOstSpecElem>>().swap(StGRep);
  StGrid.clear();
  MemoPrint = QStringList();
}
// A closed window gives back the freed buffer rows' memory too.
TRepOstSpec::~TRepOstSpec() {
  saving_.reset();
  OstSpecBufRow::ReleaseFree();
}

void TRepOstSpec::FormCreate() {
  FVideo = true;
  Sh = globals().DefShSkl;
  ShSet = {};
  SelSek = -1;
  const QDateTime now = sys::clock().now();
  DatToday = fromQDate(now.date());
  DatSale = now.time().hour() < 12 ? DatToday - 1 : DatToday;
}

TDateTime TRepOstSpec::ReadDatSale(const QString& text) const {
  const QString t = text.trimmed();
  for (const char* f : {"dd.MM.yy", "d.M.yy", "dd.MM.yyyy", "d.M.yyyy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (!d.isValid()) continue;
    if (QString::fromLatin1(f).endsWith(QLatin1String(".yy")) && d.year() < 1950) d = d.addYears(100);
    return fromQDate(d);
  }
  return fromQDate(sys::clock().today());
}

int32_t TRepOstSpec::ReadSelSek(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

QString TRepOstSpec::ShText() const { return NameKl(Sh, false) + QLatin1Char('/') + QString::number(Sh) + QLatin1Char('/'); }

QString TRepOstSpec::InfoLog() {
  return QStringLiteral("С = ") + ShText() + QStringLiteral(" Секц. = ") + QString::number(SelSek);
}

char16_t TRepOstSpec::ZnakChar(const Baz& b, TDateTime today) {
  char16_t z = u' ';
  const double real = std::trunc(b.dat_real());
  if (std::fabs(real - std::trunc(today)) <= 40) z = u'*';
  if (b.dat_real() > kDateTime2000 && real < std::trunc(today)) z = u'Б';
  return z;
}

QString TRepOstSpec::Znak(const Baz& b, TDateTime today) { return QString(QChar(ZnakChar(b, today))); }

QString TRepOstSpec::FString(double model, int32_t ps, int32_t dt_pr) {
  return FormatFixed(3, 2, model, DefaultFormatSettings(), true) + QLatin1Char('_') + QString::number(ps) +
         QLatin1Char('_') + QString::number(dt_pr);
}

bool TRepOstSpec::StGRepCompXE(const TOstSpecElem& a, const TOstSpecElem& b) const {
  if (SortMajor(a.b) != SortMajor(b.b)) return SortMajor(a.b) > SortMajor(b.b);
  const QByteArray na = cp::toCp1251(a.b.name()), nb = cp::toCp1251(b.b.name());
  if (na != nb) return na > nb;
  return SortByDate() && a.b.dt_pr() > b.b.dt_pr();
}

void TRepOstSpec::SortRows() {
  // The order of StGRepCompXE, with each row's key made once: its major
  // field (section or supplier), the stored name's bytes and the receipt
  // date. Equal keys keep the order the rows came in.
  // The keys, their names' bytes and the sorted order are kept for the next
  // run; the names compare as bytes, unsigned, as QByteArray compares them.
  Kept& kp = kept();
  auto& keys = kp.keys;
  std::string& names = kp.names;
  keys.clear();
  names.clear();
  keys.reserve(StGRep.size());
  // toCp1251(name()) is the stored bytes, each as its round trip gives it.
  const unsigned char* rt = cp1251RoundTrip();
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const Baz& b = StGRep[i]->b;
    const StoredName name = storedCardName(b);
    const size_t at = names.size(), n = size_t(name.n);
    for (int c = 0; c < name.n; ++c) names.push_back(char(rt[name.p[c]]));
    const auto* bytes = reinterpret_cast<const unsigned char*>(names.data() + at);
    keys.push_back({SortMajor(b), leadingBytesKey(bytes, n), leadingBytesKey(bytes, n, 8), at, n,
                    SortByDate() ? b.dt_pr() : 0, i});
  }
  const char* base = names.data();
  // Equal keys keep the order the rows came in; the merges go through
  // memory kept for the next run (a stable sort asks for fresh memory at
  // every run).
  stableSortKept(keys, kp.keysMerged, [base](const Kept::Key& x, const Kept::Key& y) {
    if (x.major != y.major) return x.major < y.major;
    if (x.head != y.head) return x.head < y.head;
    if (x.head2 != y.head2) return x.head2 < y.head2;
    const int c = std::string_view(base + x.name, x.length).compare(std::string_view(base + y.name, y.length));
    if (c != 0) return c < 0;
    return x.minor < y.minor;
  });
  auto& sorted = kp.sorted;
  sorted.clear();
  sorted.reserve(StGRep.size());
  for (const Kept::Key& k : keys) sorted.push_back(std::move(StGRep[k.at]));
  StGRep.swap(sorted);
  sorted.clear();
}

void TRepOstSpec::report(int stage, qint64 pos, qint64 count) {
  if (progress && (pos % 1024 == 0 || pos + 1 == count)) progress(stage, count > 0 ? int(pos * 100 / count) : 100);
}

OstSpecBufKey TRepOstSpec::BufKey() const { return {DatSale, SelSek, Sh, ShSet}; }

void TRepOstSpec::SaveToBuf() {
  finishSaving();
  OstSpecBuffer buf = Buffer();
  *buf.time = 0;
  // The rows are copied on a kept thread while the filter, the text and the
  // grid go on here: those only read the rows and mark some removed, and
  // the rows stay where they are (a removed one waits among the spare ones)
  // until the run ends, which waits for the copy first. The buffer is
  // stamped when its copy is whole.
  std::vector<const TOstSpecElem*> rows;
  rows.reserve(StGRep.size());
  for (const auto& r : StGRep) rows.push_back(r.get());
  saving_ = std::make_unique<sys::Beside>(sys::Beside::orHere([buf, rows = std::move(rows), key = BufKey()] {
    buf.list->Clear();
    // The rows lie apart in memory, in the report's order: each one is
    // asked for whole a few rows ahead of its copy.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i + 4 < rows.size()) {
        const char* p = reinterpret_cast<const char*>(rows[i + 4]);
        for (size_t off = 0; off < sizeof(TOstSpecElem); off += 64) prefetchLine(p + off);
      }
      buf.list->Add(std::make_unique<OstSpecBufRow>(*rows[i], OstSpecBufRow::Unmarked{}));
    }
    *buf.time = fromQDateTime(sys::clock().now());
    *buf.key = key;
  }));
}

void TRepOstSpec::finishWriting() {
  if (!writing_) return;
  const std::unique_ptr<sys::Beside> w = std::move(writing_);
  w->join();
}

void TRepOstSpec::finishSaving() {
  if (!saving_) return;
  const std::unique_ptr<sys::Beside> s = std::move(saving_);
  s->join();
}

void TRepOstSpec::LoadOfBuf() {
  OstSpecBuffer buf = Buffer();
  for (int i = 0; i < buf.list->Count(); ++i)
    if (auto* c = dynamic_cast<OstSpecBufRow*>(buf.list->Items(i))) StGRep.push_back(NewRow(TOstSpecElem(c->e)));
  SortRows();
}

bool TRepOstSpec::TestBuf() {
  OstSpecBuffer buf = Buffer();
  if (*buf.time <= 0) return false;
  const TDateTime now = fromQDateTime(sys::clock().now());
  const qint64 minutes = qint64(std::floor((now - *buf.time) * 1440.0 + 1e-9));
  return minutes >= 0 && minutes < 90 && *buf.key == BufKey();
}

void TRepOstSpec::Work() {
  readStore = false;
  AddParam();
  KeepRows();
  struct Finish {
    TRepOstSpec& w;
    ~Finish() {
      w.writeBeside_ = false;
      w.writing_.reset();  // waits, as the copy below
      w.saving_.reset();  // waits; on the way out of an error, its own error goes
      w.KeepRows();
      if (w.FVideo && w.video) w.video(false);
    }
  } finish{*this};
  if (FVideo && video) video(true);
  if (TestBuf()) {
    LoadOfBuf();
  } else {
    ReadStore();
    AddInfo();
    SaveToBuf();
  }
  Filter();
  writeBeside_ = true;
  Print();
  writeBeside_ = false;
  PrintGrid();
  finishWriting();
  finishSaving();
  ClearParam();
}

void TRepOstSpec::ReadStore() {
  readStore = true;
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  // Goods pass: one row per batch, equal batches merged.
  Kept& kp = kept();
  {
    // The kept rows are taken in the order they lie in memory, so that the
    // cards are copied into them as one stream.
    auto& spare = kp.spare;
    std::sort(spare.begin(), spare.end(), [](const auto& a, const auto& b) { return a.get() > b.get(); });
    auto& batches = kp.batches;
    batches.reset();
    // CardPass's walk, a block of cards at a time: the batch slots of a
    // block's cards are asked for before its rows are merged, in card
    // order, so that their misses in the table overlap.
    static_assert(sizeof(Baz) == Baz::kSize);
    RecordSpan<Baz> baza(ft.baza, SpanMode::Mapped);
    KccSpan kcc(SpanMode::Mapped);
    const qint64 n = baza.count();
    // With both files mapped, the cards' stock is summed first, in parts at
    // once: a block of accounts is a few kilobytes of the stock file for
    // each card, and the parts wait for memory side by side. A card whose
    // block the mapping does not hold is left to kcc.kol below, which reads
    // or refuses it as it always did.
    auto& stockOf = kp.cardKols;
    stockOf.clear();
    // The parts make each card's batch key and its hash too, which the
    // walk below then reads instead of the cards: the cards are a hundred
    // megabytes, their keys a few.
    auto& cardKeys = kp.cardKeys;
    auto& cardHashes = kp.cardHashes;
    cardKeys.clear();
    cardHashes.clear();
    const int parts = GoodsWalkParts(n);
    if (parts > 1 && baza.mapped() && kcc.mapped()) {
      stockOf.resize(size_t(n));
      cardKeys.resize(size_t(n));
      cardHashes.resize(size_t(n));
      const unsigned char* cardsAt = baza.mapped();
      const unsigned char* stockAt = kcc.mapped();
      const qint64 records = kcc.count();
      const int top = globals().KSMax, sh = Sh;
      sys::InParts(parts, [&](int p) {
        const qint64 from = n * p / parts, to = n * (p + 1) / parts;
        for (qint64 i = from; i < to; ++i) {
          const Baz& card = *reinterpret_cast<const Baz*>(cardsAt + i * Baz::kSize);
          const int32_t base = card.uk();
          const bool inMap = base >= 0 && sh >= -1 && sh <= top && qint64(base) + top + 1 <= records;
          stockOf[size_t(i)] = !inMap ? std::numeric_limits<double>::quiet_NaN()
                            : sh >= 0 ? real48ToDouble(stockAt + (qint64(base) + sh) * Kcc::kSize)
                                      : KccSpan::blockSum(stockAt + qint64(base) * Kcc::kSize, top);
          cardKeys[size_t(i)] = batchKey(card);
          cardHashes[size_t(i)] = BatchHash{}(cardKeys[size_t(i)]);
        }
      });
    }
    // With the cards mapped, each new row notes its card where it lies and
    // its stock as the row's field would hold it, and the cards are copied
    // into the rows afterwards, in parts at once: the copies are a hundred
    // megabytes at a hundred thousand batches. A batch's stock is added as
    // the row's field adds it, through the field's 6-byte form at each step,
    // so that it ends the same to the bit.
    const bool deferred = parts > 1 && baza.mapped();
    const size_t firstRow = StGRep.size();
    auto& from = kp.rowCards;
    auto& stockSum = kp.rowStock;
    from.clear();
    stockSum.clear();
    const auto asStored = [](double v) {
      unsigned char b[6];
      doubleToReal48(v, b);
      return real48ToDouble(b);
    };
    const auto keyOfRow = [&](size_t r) { return batchKey(*from[r - firstRow]); };
    constexpr qint64 kBlock = 16;
    std::array<BatchKey, kBlock> keys;
    std::array<size_t, kBlock> hashes;
    std::array<double, kBlock> kols;
    std::array<const Baz*, kBlock> cards;
    for (qint64 i = 0; i < n; i += kBlock) {
      const qint64 m = std::min(kBlock, n - i);
      // The block's cards lie together in the cards' read window; the
      // stock file has a window of its own.
      const Baz* block = reinterpret_cast<const Baz*>(baza.view(i, m));
      size_t held = 0;
      for (qint64 j = 0; j < m; ++j) {
        report(1, i + j, n);
        const Baz& card = block[j];
        // A stock sum is never NaN: the mark of a card left to the reader.
        const double k = !stockOf.empty() && !std::isnan(stockOf[size_t(i + j)]) ? stockOf[size_t(i + j)]
                                                                                  : kcc.kol(Sh, card.uk());
        if (isZero(k)) continue;
        if (!cardKeys.empty()) {
          const BatchKey& key = cardKeys[size_t(i + j)];
          if (SelSek != -1 && SelSek != key.sek) continue;
          keys[held] = key;
          hashes[held] = cardHashes[size_t(i + j)];
        } else {
          if (SelSek != -1 && SelSek != card.sek()) continue;
          keys[held] = batchKey(card);
          hashes[held] = BatchHash{}(keys[held]);
        }
        batches.prefetch(hashes[held]);
        kols[held] = k;
        cards[held++] = &card;
      }
      for (size_t j = 0; j < held; ++j) {
        uint64_t* free = nullptr;
        if (deferred) {
          if (const size_t r = batches.findNumber(keys[j], hashes[j], keyOfRow, free)) {
            double& sum = stockSum[r - 1 - firstRow];
            sum = asStored(sum + kols[j]);
            continue;
          }
          stockSum.push_back(asStored(kols[j]));
          from.push_back(cards[j]);
          StGRep.push_back(SpareRow());
        } else {
          TOstSpecElem* row = batches.find(keys[j], hashes[j], StGRep, free);
          MergeRow(row, *cards[j], kols[j]);
        }
        if (free) batches.put(free, hashes[j], StGRep.size());
      }
    }
    if (deferred) {
      const qint64 made = qint64(from.size());
      sys::InParts(GoodsWalkParts(made), [&](int p) {
        const int of = GoodsWalkParts(made);
        for (qint64 r = made * p / of, to = made * (p + 1) / of; r < to; ++r) {
          TOstSpecElem& row = *StGRep[firstRow + size_t(r)];
          row.AssignNew(*from[size_t(r)]);
          row.b.setKl(stockSum[size_t(r)]);
        }
      });
    }
  }
  // Sales pass. A line finds the first row of its code, supplier and
  // receipt date in the report's order: among rows of one key the one that
  // sorts first, the earliest of equals.
  {
    auto& first = kp.first;
    first.reset();
    first.reserve(StGRep.size());
    auto offer = [&](TOstSpecElem* r) {
      auto [slot, fresh] = first.emplace(SaleKey{realKeyBits(r->b.model()), r->b.ps(), r->b.dt_pr()}, r);
      if (!fresh && StGRepCompXE(**slot, *r)) *slot = r;
    };
    // The rows' keys first; each row is then offered with the slot of the
    // key kAhead rows on asked for, the slots lying apart in the table.
    auto& rowKeys = kp.rowKeys;
    rowKeys.clear();
    rowKeys.reserve(StGRep.size());
    for (const auto& r : StGRep) rowKeys.push_back(SaleKey{realKeyBits(r->b.model()), r->b.ps(), r->b.dt_pr()});
    for (size_t i = 0; i < StGRep.size(); ++i) {
      if (i + kAhead < rowKeys.size()) first.prefetch(rowKeys[i + kAhead]);
      TOstSpecElem* r = StGRep[i].get();
      auto [slot, fresh] = first.emplace(rowKeys[i], r);
      if (!fresh && StGRepCompXE(**slot, *r)) *slot = r;
    }
    qint64 pos = 0;
    forEachDocumentInPlace<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
      report(2, pos++, 0);
      if (z.n() <= 0 || !z.f1() || !z.f2()) return;
      const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
      if (std::fabs(d - DatSale) > 5) return;
      const bool onDay = d == DatSale;
      for (const Prihod_2& t : lines()) {
        if (TOstSpecElem** row = first.find(SaleKey{realKeyBits(t.nn()), t.pst(), t.dt_pr()})) {
          if (onDay) (*row)->KolSale += t.kol();
          continue;
        }
        if (SelSek != -1 && SelSek != t.sek()) continue;
        auto row = NewRow(TOstSpecElem::CreateNew(t));
        row->b.setKl(0);
        if (onDay) row->KolSale += t.kol();
        offer(row.get());
        StGRep.push_back(std::move(row));
      }
    }, LineReads::Mapped);
  }
  // Keyed as FString is: the code to two decimals, supplier, date.
  auto key = [](double model, int32_t ps, int32_t dt) {
    return SaleKey{uint64_t(std::llround(model * 100.0)), ps, dt};
  };
  // The rows' receipt keys, made in the order the rows were made (the
  // order they lie in memory) and taken in the sorted order below.
  auto& made = kp.receiptKeys;
  made.clear();
  made.reserve(StGRep.size());
  for (const auto& r : StGRep) made.push_back(key(r->b.model(), r->b.ps(), r->b.dt_pr()));
  SortRows();
  // Receipts pass over the batch index: the first row of each key in order.
  {
    // Each key's slot sums the quantities received into the first row of
    // the key, and the sums go into the rows at the end: a line then waits
    // for its slot only, not for the row behind it as well. The sum starts
    // at the row's quantity received (+0 in every row made above) and adds
    // the lines in the same order, so it ends the same to the bit. The
    // table is sized first, so the slots stay where they are.
    auto& FList = kp.received;
    auto& sums = kp.receivedSums;
    FList.reset();
    FList.reserve(StGRep.size());
    sums.clear();
    sums.reserve(StGRep.size());
    // SortRows left each sorted row's former place in keys.
    for (size_t i = 0; i < StGRep.size(); ++i) {
      if (i + kAhead < StGRep.size()) FList.prefetch(made[kp.keys[i + kAhead].at]);
      auto [sum, fresh] = FList.emplace(made[kp.keys[i].at], 0.0);
      sums.push_back(fresh ? sum : nullptr);
    }
    qint64 pos = 0;
    forEachDocumentInPlace<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
      report(3, pos++, 0);
      if (z.n() <= 0 || !z.f1() || !z.f2()) return;
      // The document's lines in two steps, so that their misses overlap:
      // the keys (and their slots asked for), then the quantities added in
      // line order.
      const LinesInPlace ls = lines();
      auto& keys = kp.lineKeys;
      keys.clear();
      for (const Prihod_2& t : ls) {
        keys.push_back(key(t.nn(), t.pst(), t.dt_pr()));
        FList.prefetch(keys.back());
      }
      for (qint64 i = 0; i < ls.size(); ++i)
        if (double* sum = FList.find(keys[size_t(i)])) *sum += ls[i].kol();
    }, LineReads::Mapped);
    for (size_t i = 0; i < StGRep.size(); ++i)
      if (sums[i]) StGRep[i]->KolPr += *sums[i];
  }
}

void TRepOstSpec::CardPass(const std::function<void(const Baz&, double)>& fn) {
  // The cards and their blocks through the files' read windows.
  RecordSpan<Baz> baza(fileTable().baza, SpanMode::Read);
  KccSpan kcc;
  const qint64 n = baza.count();
  for (qint64 i = 0; i < n; ++i) {
    report(1, i, n);
    const Baz& card = baza.at(i);
    fn(card, kcc.kol(Sh, card.uk()));
  }
}

void TRepOstSpec::MergeRow(TOstSpecElem*& slot, const Baz& card, double k) {
  if (slot) {
    slot->b.setKl(slot->b.kl() + k);
    return;
  }
  auto row = NewRow(card);
  row->b.setKl(k);
  slot = row.get();
  StGRep.push_back(std::move(row));
}

// One pass, the kept rows in their order; the removed ones wait for the next
// run.
void TRepOstSpec::RemoveMarked() {
  auto& spare = kept().spare;
  size_t w = 0;
  for (auto& r : StGRep) {
    if (r->FDel)
      spare.push_back(std::move(r));
    else
      StGRep[w++] = std::move(r);
  }
  StGRep.resize(w);
}

void TRepOstSpec::Filter() {
  // A batch without stock or sales goes where its goods has stock in
  // another batch. The rows are visited once, each one's code and what
  // may become of it noted; the rows that go are marked and taken out,
  // in order, from those notes, as RemoveMarked takes them.
  Kept& kp = kept();
  auto& stocked = kp.stocked;
  stocked.reset();
  const size_t n = StGRep.size();
  auto& codes = kp.filterCodes;
  auto& fate = kp.filterFate;
  codes.resize(n);
  fate.resize(n);
  enum : uint8_t { kStays, kGoesIfStocked, kMarked };
  for (size_t i = 0; i < n; ++i) {
    prefetchRowStock(StGRep, i);
    const TOstSpecElem& r = *StGRep[i];
    codes[i] = realKeyBits(r.b.model());
    const bool held = !isZero(r.b.kl());
    if (held) stocked.emplace(codes[i], 1);
    fate[i] = r.FDel ? kMarked : !held && isZero(r.KolSale) ? kGoesIfStocked : kStays;
  }
  auto& spare = kp.spare;
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    if (fate[i] == kMarked || (fate[i] == kGoesIfStocked && stocked.find(codes[i]))) {
      StGRep[i]->FDel = true;
      spare.push_back(std::move(StGRep[i]));
    } else {
      StGRep[w++] = std::move(StGRep[i]);
    }
  }
  StGRep.resize(w);
}

void TRepOstSpec::WritePrintFile(const QStringList& out) {
  WriteStockText(PrintFN, out);
  MemoPrint = out;
}

void TRepOstSpec::Print() {
  PrintFN = QStringLiteral("ost_spec-") + ComponentName + QStringLiteral(".txt");
  KeptLines out(MemoPrint);
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Остатки товаров на складе ") + ShText() + QStringLiteral(" на ") + DateToShortStr(DatToday);
  out << QStringLiteral(" продажи за ") + DateToShortStr(DatSale) << QString();
  QString h;
  const std::pair<const char*, int> cols[] = {{"Код", 6},     {"Наименование товара", 49}, {"Зак.цен", 8}, {"Уч.цен", 8},
                                              {"МП 2", 5},    {"Остаток", 8},              {"Приход", 8},  {"Прод/дн", 8},
                                              {"Дата пр.", 9}, {"КП", 5},                   {"Поставщик", 15}};
  for (const auto& [t, w] : cols) h += QString::fromUtf8(t).rightJustified(w);
  out << h << QString();
  bool firstRow = true;
  int sek = 0;
  // The columns' texts repeat over the rows: each is made once per value.
  const TFormatSettings fs = DefaultFormatSettings();
  TextMemo zc, pc, mip, kl, pr, sale, dates, suppliers;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    prefetchRow(StGRep, i);
    const TOstSpecElem& r = *StGRep[i];
    const Baz& b = r.b;
    if (firstRow || b.sek() != sek) {
      out << QLatin1Char('+') + QString(127, QLatin1Char('-')) + QLatin1Char('+');
      out << QStringLiteral("      *** Секция ") + QString::number(b.sek());
      sek = b.sek();
      firstRow = false;
    }
    // Each memo's text lasts until that memo's next call.
    const QString& tz = zc.get(b.z_c(), [&](double x) { return FormatFixed(8, 2, x, fs); });
    const QString& tp = pc.get(b.p_c(), [&](double x) { return FormatFixed(8, 2, x, fs); });
    const QString& tm = mip.get(b.mip2(), [&](double x) { return FormatFixed(5, 0, x, fs); });
    const QString& tk = kl.get(b.kl(), [](double x) { return ostBatchKol(8, x); });
    const QString& tr = pr.get(r.KolPr, [](double x) { return ostBatchKol(8, x); });
    const QString& ts = sale.get(r.KolSale, [](double x) { return ostBatchKol(8, x); });
    const QString& td =
        dates.get(b.dt_pr(), [&](double) { return PackDateToStrDef(b.dt_pr(), QStringLiteral("- ")).rightJustified(9); });
    const QString& tn = suppliers.get(b.ps(), [&](double) {
      return QString::number(b.ps()).rightJustified(5) + padRight(QLatin1Char(' ') + NameKl(b.ps(), false), 15);
    });
    // The code right-justified to 6, the mark, a blank, the name cut or
    // filled to 47 and the columns, written over the kept line.
    char code[24];
    const qsizetype codeLen = std::to_chars(code, code + sizeof code, qint64(std::trunc(b.model()))).ptr - code;
    const StoredName name = storedCardName(b);
    const int nameLen = std::min(name.n, 47);
    const qsizetype len = std::max<qsizetype>(codeLen, 6) + 2 + 47 + tz.size() + tp.size() + tm.size() + tk.size() +
                          tr.size() + ts.size() + td.size() + tn.size();
    CharsOut w{Overwrite(out.next(), len)};
    w.fill(QLatin1Char(' '), 6 - codeLen);
    w.put(code, codeLen);
    w.put(QChar(ZnakChar(b, DatToday)));
    w.put(QLatin1Char(' '));
    for (int c = 0; c < nameLen; ++c) w.put(QChar(cp::kCp1251ToUnicode[name.p[c]]));
    w.fill(QLatin1Char(' '), 47 - nameLen);
    for (const QString* t : {&tz, &tp, &tm, &tk, &tr, &ts, &td, &tn}) w.put(*t);
  }
  out << QString() << QString();
  out.finish();
  if (!writeBeside_) return WritePrintFile(MemoPrint);
  // The text is whole: its file is written on a kept thread while the grid
  // is made here (it reads the rows only); the run waits for the write
  // before it ends and raises its failure.
  // On one kept thread each run (past those the store's reading takes), so
  // that its report file's memory is the one the last print wrote through.
  constexpr int kPrintThread = 3;
  writing_ = std::make_unique<sys::Beside>(
      sys::Beside::orHere([name = PrintFN, lines = &MemoPrint] { WriteStockTextAlone(name, *lines); }, kPrintThread));
}

void TRepOstSpec::PrintGrid() {
  const int n = int(StGRep.size());
  ReshapeGrid(StGrid, n + 1, 12);
  StGrid.fixedRows = 1;
  const std::pair<const char*, int> head[] = {{"N", 30},      {"Код", 50},     {"Наименование товара", 200}, {"Зак.цен", 50},
                                              {"Уч.цен", 50}, {"МП 2", 30},    {"Остаток", 50},              {"Приход", 50},
                                              {"Прод/дн", 50}, {"Дата пр.", 50}, {"КП", 40},                  {"Поставщик", 100}};
  for (int c = 0; c < 12; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c].first);
    StGrid.widthsPx.push_back(head[c].second);
  }
  // The texts of values kept from the last run, while the formats are the
  // same. The suppliers' names are looked up again at every run.
  Kept& kp = kept();
  const QString stamp = FmtNumDash(8, 2, -1234.5) + ostBatchKol(8, 0.25) + FmtNumDash(5, 0, 7) +
                        PackDateToStrDef(440101, QStringLiteral("- "));
  if (!kp.grid || kp.grid->stamp != stamp) {
    kp.grid = std::make_unique<Kept::GridTexts>();
    kp.grid->stamp = stamp;
  }
  Kept::GridTexts& gt = *kp.grid;
  TextMemo names;
  auto& numbers = gt.rowNumbers;
  while (numbers.size() < size_t(n)) numbers.push_back(QLatin1Char(' ') + QString::number(numbers.size() + 1));
  // The cells through the table's data, taken once: a cell asked of the
  // list checks at each call that the table is its own.
  QString* const cells = StGrid.texts.data();
  auto cellAt = [cells](int col, int row) -> QString& { return cells[qsizetype(row) * 12 + col]; };
  // A cell showing t already (the same text, not a copy) is left alone.
  auto share = [&](int col, int row, const QString& t) {
    QString& c = cellAt(col, row);
    if (c.constData() != t.constData() || c.size() != t.size()) c = t;
  };
  for (int i = 0; i < n; ++i) {
    prefetchRow(StGRep, size_t(i));
    const TOstSpecElem& r = *StGRep[size_t(i)];
    const Baz& b = r.b;
    const int row = i + 1;
    const char16_t z = ZnakChar(b, DatToday);
    share(0, row, numbers[size_t(i)]);
    {
      // The code, and " <mark>" after it for a marked one.
      char d[24];
      const qsizetype len = std::to_chars(d, d + sizeof d, qint64(std::trunc(b.model()))).ptr - d;
      CharsOut w{Overwrite(cellAt(1, row), len + (z != u' ' ? 4 : 0))};
      w.put(d, len);
      if (z != u' ') {
        w.put(QLatin1Char(' '));
        w.put(QLatin1Char('<'));
        w.put(QChar(z));
        w.put(QLatin1Char('>'));
      }
    }
    {
      const StoredName name = storedCardName(b);
      CharsOut w{Overwrite(cellAt(2, row), name.n)};
      for (int c = 0; c < name.n; ++c) w.put(QChar(cp::kCp1251ToUnicode[name.p[c]]));
    }
    share(3, row, gt.zc.get(b.z_c(), [](double x) { return FmtNumDash(8, 2, x); }));
    share(4, row, gt.pc.get(b.p_c(), [](double x) { return FmtNumDash(8, 2, x); }));
    share(5, row, gt.mip.get(b.mip2(), [](double x) { return FmtNumDash(5, 0, x); }));
    share(6, row, gt.kl.get(b.kl(), [](double x) { return ostBatchKol(8, x); }));
    share(7, row, gt.pr.get(r.KolPr, [](double x) { return ostBatchKol(8, x); }));
    share(8, row, gt.sale.get(r.KolSale, [](double x) { return ostBatchKol(8, x); }));
    share(9, row, gt.dates.get(b.dt_pr(), [&](double) {
      return QLatin1Char(' ') + PackDateToStrDef(b.dt_pr(), QStringLiteral("- "));
    }));
    share(10, row, gt.suppliers.get(b.ps(), [&](double) { return QLatin1Char(' ') + QString::number(b.ps()); }));
    share(11, row, names.get(b.ps(), [&](double) { return NameKl(b.ps(), false); }));
  }
}

void GridFind::key(QChar ch, bool backspace) {
  if (backspace) {
    text.chop(1);
    return;
  }
  const char16_t u = ch.unicode();
  const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= u'А' && u <= u'я');
  const bool digit = u >= '0' && u <= '9';
  if (letter || digit || QStringLiteral(" (),-./\"").contains(ch))
    text += ch;
  else
    text.clear();
}

int GridFind::find(const RepGrid& g, int col) const {
  if (text.isEmpty()) return -1;
  const QString t = text.toUpper();
  for (int r = 1; r < g.rows; ++r)
    if (g.cell(col, r).left(t.size()).toUpper() == t) return r;
  return -1;
}

}  // namespace lmw::reports
