#include "reports/settlements/books/FirmBooks.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <limits>
#include <thread>
#include <cstring>
#include <string>
#include <string_view>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "platform/sys/LargeBlocks.h"
#include "reports/framework/AmountTexts.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/books/BookWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// Digits written at b + 8 (n of them), right-aligned in w (up to 8 blanks
// before them).
QStringView padded(char16_t* b, int n, int w) {
  const int pad = std::min(std::max(w - n, 0), 8);
  for (int j = 8 - pad; j < 8; ++j) b[j] = u' ';
  return QStringView(b + 8 - pad, n + pad);
}


// What a book derives from a row's text, made once for each text. The rows
// share their texts (the read gives one text to all the lines of a name),
// so a text is known by where its characters lie; a row with a text of its
// own takes an entry of its own, with the same result.
template <class Entry>
class PerText {
 public:
  template <class Make>
  Entry& of(const QString& s, Make make) {
    const Key k{s.constData(), s.size()};
    if (last_ >= 0 && k == lastKey_) return entries_[size_t(last_)];
    size_t p = slotOf(k);
    for (; slots_[p].entry >= 0; p = (p + 1) & mask_)
      if (slots_[p].key == k) {
        lastKey_ = k;
        last_ = slots_[p].entry;
        return entries_[size_t(last_)];
      }
    entries_.push_back(make(s));
    if (2 * entries_.size() > slots_.size()) {
      grow();
      for (p = slotOf(k); slots_[p].entry >= 0;) p = (p + 1) & mask_;
    }
    slots_[p] = {k, ptrdiff_t(entries_.size() - 1)};
    lastKey_ = k;
    last_ = slots_[p].entry;
    return entries_.back();
  }
  std::vector<Entry>& entries() { return entries_; }

 private:
  struct Key {
    const QChar* at;
    qsizetype size;
    bool operator==(const Key& o) const { return at == o.at && size == o.size; }
  };
  struct Slot {
    Key key{nullptr, 0};
    ptrdiff_t entry = -1;
  };
  size_t slotOf(const Key& k) const {
    const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(k.at)) ^ (uint64_t(k.size) << 48)) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 32) & mask_;
  }
  // Open addressing over twice as many slots as entries at least.
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& o : old) {
      if (o.entry < 0) continue;
      size_t p = slotOf(o.key);
      while (slots_[p].entry >= 0) p = (p + 1) & mask_;
      slots_[p] = o;
    }
  }
  std::vector<Slot> slots_ = std::vector<Slot>(256);
  size_t mask_ = 255;
  std::vector<Entry> entries_;
  Key lastKey_{nullptr, 0};
  ptrdiff_t last_ = -1;
};

// The Windows-1251 bytes of a text added to out.
void appendBytes(std::string& out, QStringView s) {
  const size_t at = out.size();
  out.resize(at + size_t(s.size()));
  cp::toCp1251(s, out.data() + at);
}
void appendLineBytes(std::string& out, QStringView s) {
  appendBytes(out, s);
  out += "\r\n";
}

// The cell bytes of appendCellL (left-aligned, cut to w, then "|").
std::string cellLBytes(const QString& s, int w) {
  QString line;
  appendCellL(line, s, w);
  std::string out;
  appendBytes(out, line);
  return out;
}


// A row number's digits counted up in place, after blanks: the next row's
// number costs a digit or two instead of a conversion. A number below 1 is
// converted each time.
template <class Char>
class CountedDigits {
 public:
  explicit CountedDigits(int v) : v_(v) { render(); }
  // The digits end here; the room before them is blank.
  const Char* end() const { return buf_ + kRoom; }
  int size() const { return n_; }
  void next() {
    if (++v_ <= 1) return render();
    Char* p = buf_ + kRoom - 1;
    while (*p == Char('9')) *p-- = Char('0');
    if (*p == Char(' ')) {
      *p = Char('1');
      ++n_;
    } else {
      ++*p;
    }
  }

 private:
  static constexpr int kRoom = 24;
  void render() {
    char b[16];
    n_ = int(std::to_chars(b, b + sizeof b, v_).ptr - b);
    std::fill(buf_, buf_ + kRoom - n_, Char(' '));
    for (int j = 0; j < n_; ++j) buf_[kRoom - n_ + j] = Char(b[j]);
  }
  int v_;
  int n_ = 0;
  Char buf_[kRoom];
};

// A cell's bytes of up to 32 kept in place, so that putting them is one
// copy of a known size (the buffer they go to keeps room past its mark);
// a longer cell keeps them apart.
struct CellBytes {
  char b[32];
  uint32_t n = 0;
  std::string longer;
  CellBytes() = default;
  explicit CellBytes(const std::string& s) : n(uint32_t(s.size())) {
    if (n <= sizeof b)
      std::memcpy(b, s.data(), n);
    else
      longer = s;
  }
  void putAt(char*& w) const {
    if (n <= sizeof b)
      std::memcpy(w, b, sizeof b);
    else
      std::memcpy(w, longer.data(), n);
    w += n;
  }
};

// The cells made for a row's sixteen money columns, by the columns' bits:
// a book's rows repeat them (one goods sold at its price in a few
// quantities), and the same bits make the same cells. Open addressing over
// the rows seen; past kMost of them it starts again.
constexpr int kMoneyColumns = 16;
template <class Cells>
class MoneyCells {
 public:
  static constexpr int kColumns = kMoneyColumns;
  template <class Make>
  Cells& of(const double* k, Make make) {
    // The columns that carry a row's quantity, prices and rate, each folded
    // onto its high half (an amount's low bits are mostly zero); a row that
    // differs elsewhere only lies further along.
    auto part = [k](int c, uint64_t m) {
      const auto x = std::bit_cast<uint64_t>(k[c]);
      return (x ^ (x >> 29)) * m;
    };
    uint64_t h = (part(0, 0x9E3779B97F4A7C15ull) ^ part(1, 0xC2B2AE3D27D4EB4Full)) +
                 (part(3, 0x165667B19E3779F9ull) ^ part(4, 0xD6E8FEB86659FD93ull)) +
                 (part(5, 0xFF51AFD7ED558CCDull) ^ part(6, 0xC4CEB9FE1A85EC53ull)) +
                 (part(9, 0x94D049BB133111EBull) ^ part(15, 0xBF58476D1CE4E5B9ull));
    h = (h ^ (h >> 32)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    size_t p = size_t(h) & mask_;
    for (uint32_t e; (e = index_[p]) != 0; p = (p + 1) & mask_)
      if (std::memcmp(entries_[e - 1].bits, k, sizeof(Entry::bits)) == 0) return entries_[e - 1].cells;
    if (entries_.size() >= kMost) {
      entries_.clear();
      std::fill(index_.begin(), index_.end(), 0u);
      p = size_t(h) & mask_;
    } else if (2 * (entries_.size() + 1) > index_.size()) {
      grow();
      p = size_t(h) & mask_;
      while (index_[p] != 0) p = (p + 1) & mask_;
    }
    Entry& e = entries_.emplace_back();
    std::memcpy(e.bits, k, sizeof e.bits);
    e.hash = h;
    make(k, e.cells);
    index_[p] = uint32_t(entries_.size());
    return e.cells;
  }

 private:
  static constexpr size_t kMost = size_t(1) << 16;
  struct Entry {
    uint64_t bits[kColumns];
    uint64_t hash;
    Cells cells;
  };
  void grow() {
    index_.assign(index_.size() * 2, 0u);
    mask_ = index_.size() - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
      size_t p = size_t(entries_[i].hash) & mask_;
      while (index_[p] != 0) p = (p + 1) & mask_;
      index_[p] = uint32_t(i + 1);
    }
  }
  std::vector<Entry> entries_;
  std::vector<uint32_t> index_ = std::vector<uint32_t>(1024, 0u);
  size_t mask_ = 1023;
};

// One text given to many cells without an atomic count for each: the
// references are taken ahead in one step, and those not given are handed
// back when it changes or goes (the text itself holds one meanwhile, so
// the count cannot reach zero while cells free theirs).
class SharedCellText {
 public:
  SharedCellText() = default;
  explicit SharedCellText(QString s) : s_(std::move(s)) {}
  SharedCellText(SharedCellText&& o) noexcept : s_(std::move(o.s_)), ahead_(o.ahead_) { o.ahead_ = 0; }
  SharedCellText& operator=(SharedCellText&&) = delete;
  SharedCellText(const SharedCellText&) = delete;
  ~SharedCellText() { handBack(); }
  void set(const QString& s) {
    handBack();
    s_ = s;
  }
  QString give() {
    QString::DataPointer& p = s_.data_ptr();
    if (!p.d_ptr()) return s_;  // a null or static text counts no references
    if (ahead_ == 0) {
      p.d_ptr()->ref_.fetchAndAddRelaxed(kAhead);
      ahead_ = kAhead;
    }
    --ahead_;
    return QString(QString::DataPointer(p.d_ptr(), p.data(), p.size));
  }
  // The same into a cell; a null cell holds nothing to let go, so it takes
  // the text's parts as they are.
  void giveTo(QString& cell) {
    QString::DataPointer& c = cell.data_ptr();
    const QString::DataPointer& p = s_.data_ptr();
    if (c.d_ptr() || !p.d) {
      cell = give();
      return;
    }
    if (ahead_ == 0) {
      p.d->ref_.fetchAndAddRelaxed(kAhead);
      ahead_ = kAhead;
    }
    --ahead_;
    c.d = p.d;
    c.ptr = p.ptr;
    c.size = p.size;
  }

 private:
  static constexpr int kAhead = 4096;
  void handBack() {
    if (ahead_ > 0) s_.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(ahead_);
    ahead_ = 0;
  }
  QString s_;
  int ahead_ = 0;
};

// A document number's cell by its number, direct-mapped (the rows of one
// document lie among those of its day's other documents).
template <class Cell>
class NumberCells {
 public:
  template <class Make>
  Cell& of(int32_t v, Make make) {
    Slot& s = slots_[size_t((uint32_t(v) * 0x9E3779B9u) >> (32 - kBits))];
    if (!s.used || s.v != v) {
      s.used = false;
      make(v, s.cell);
      s.v = v;
      s.used = true;
    }
    return s.cell;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    int32_t v = 0;
    bool used = false;
    Cell cell;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(size_t(1) << kBits);
};

// A print's blocks written on a thread of their own while the next block is
// made: one block at a time, which its maker leaves alone until it hands
// over the next. A failed write comes back at the next hand-over or at the
// end, and the blocks after it are not written.
class BlockWriter {
 public:
  explicit BlockWriter(std::function<void(const char*, size_t)> write) : write_(std::move(write)) {
    thread_ = std::thread([this] { run(); });
  }
  ~BlockWriter() { stop(); }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  // Waits for the block before to be written, then hands this one over.
  void hand(const char* p, size_t n) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return at_ == nullptr; });
    if (failed_) std::rethrow_exception(failed_);
    at_ = p;
    size_ = n;
    cv_.notify_all();
  }
  // Waits for the last block to be written.
  void finish() {
    stop();
    if (failed_) std::rethrow_exception(failed_);
  }

 private:
  void stop() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return at_ != nullptr || stopping_; });
      if (!at_) return;
      const char* p = at_;
      const size_t n = size_;
      const bool skip = bool(failed_);
      lock.unlock();
      std::exception_ptr failed;
      try {
        if (!skip) write_(p, n);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      if (failed) failed_ = failed;
      at_ = nullptr;
      cv_.notify_all();
    }
  }
  std::function<void(const char*, size_t)> write_;
  std::mutex m_;
  std::condition_variable cv_;
  const char* at_ = nullptr;
  size_t size_ = 0;
  bool stopping_ = false;
  std::exception_ptr failed_;
  std::thread thread_;
};

QString periodText() {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}


}  // namespace

std::set<int> BookTypeSet(const std::set<int>& checked) {
  std::set<int> out;
  for (int t : checked)
    if (t >= 0 && t < 208) out.insert(t);
  return out;
}

// ---- Оборотно-сальдовая ведомость по отгрузке и оплате ----

void TBuhOb::AddLine(const Prihod_2& t) {
  Sum62D += t.kol() * t.czg();
  Sum76K += t.kol() * (t.czg() * t.pnds() / (100 + t.pnds()));
}

void TBuhOb::Work() {
  bookPeriod(datb, date);
  Sum62D = Sum62K = Sum76D = Sum76K = Sum68D = Sum68K = 0;
  SetR1 = BookTypeSet(CheckedR1), SetR2 = BookTypeSet(CheckedR2);
  SetP1 = BookTypeSet(CheckedP1), SetP2 = BookTypeSet(CheckedP2);
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    settlementStorage(RepRunsSQL() ? StoreSide::Sql : StoreSide::File).ReadBuhOb(*this);
  }
  Print();
}

template <>
void SettlementStorageSide<StoreSide::File>::ReadBuhOb(TBuhOb& r) {
  BookStoreRead read;
  walkBookFile<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, r.progress, [&](const Naklad_1& h, auto lines) {
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (h.n() < 1 || !h.f1() || !h.f2() || d < r.datb || d >= r.date || !r.SaleType(h.prov())) return;
    for (const Prihod_2& t : lines()) r.AddLine(t);
  });
  walkMoneyFile(2, r.progress, [&](const TAccountRec& b) {
    const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
    if (b.n() >= 1 && d >= r.datb && d < r.date && r.PayType(b.CodeB())) r.Sum62K += b.Sum();
  });
}

template <>
void SettlementStorageSide<StoreSide::Sql>::ReadBuhOb(TBuhOb& r) {
  TDmReports& dm = DataModReports();
  const TDataModCore::TGrSet none{};
  if (r.progress) r.progress(1, 30);
  forEachRow(dm.SelectRepNklNoBuf(r.datb, r.date, -1, 1000, -1, -1, QString(), QString(), none, none, false, false,
                                  nullptr, false, false),
             nullptr, [&](const fb::Query& q) {
               const Naklad_1 h = TDmDocs::FieldsToZagNkl(q);
               if (h.n() >= 1 && r.SaleType(h.prov())) r.AddLine(TDmDocs::FieldsToRecTl(q));
             });
  if (r.progress) r.progress(2, 60);
  forEachRow(dm.SelectRepBalansNoBuf(r.datb, r.date, 1000, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (b.n() >= 1 && r.PayType(b.CodeB())) r.Sum62K += b.Sum();
  });
}

void TBuhOb::Print() {
  PrintFN = QStringLiteral("BuhOb-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  RepTextLine(LogStampOperator(0));
  RepTextLine();
  RepTextLine(QStringLiteral(" Оборотно-сальдовая ведомость по отгрузке и оплате") + periodText());
  RepTextLine();
  PrnFrameLine(96);
  QString head = QString(17, QLatin1Char(' ')) + QLatin1Char('|');
  for (const char* t : {"Дебет ост.", "Кредит ост.", "Дебет об.", "Кредит об.", "Дебет ост.", "Кредит ост."})
    head += bookCellR(QString::fromUtf8(t), 12);
  RepTextLine(head);
  PrnFrameLine(96);
  const QString empty = bookCellR(QString(), 12);
  const struct {
    const char* label;
    double d, k;
  } lines[] = {{" Отгрузка/оплата ", Sum62D, Sum62K}, {"             НДС ", Sum76D, Sum76K},
               {"             НСП ", Sum68D, Sum68K}};
  for (const auto& l : lines)
    RepTextLine(QString::fromUtf8(l.label) + QLatin1Char('|') + empty + empty + BookAmount(l.d) + QLatin1Char('|') +
                BookAmount(l.k) + QLatin1Char('|') + empty + empty);
  PrnFrameLine(96);
  RepTextLine();
  RepTextLine();
}

// ---- Книга учета доходов и расходов ----

// The rows' names as the sort found them: each row's entry, one text for
// each entry.
struct BookRowNames {
  std::vector<uint32_t> ofRow;
  std::vector<QString> text;
};

// The rows' dates: one text for each run of rows of one date (the rows come
// in date order, and a date's text costs a time-zone lookup).
struct BookRowDays {
  std::vector<uint32_t> ofRow;
  std::vector<QString> text;
  explicit BookRowDays(const std::vector<TRepBookPM>& rows) {
    ofRow.resize(rows.size());
    BookDateText day;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i == 0 || rows[i].k2 != rows[i - 1].k2) text.push_back(day(rows[i].k2));
      ofRow[i] = uint32_t(text.size() - 1);
    }
  }
};

namespace {

// Lets the grid's thread go on once the rows are in order, or tells it to
// stop.
struct FillGate {
  std::mutex m;
  std::condition_variable cv;
  bool opened = false;
  std::atomic<bool> stop{false};
  std::exception_ptr failed;
  void open(bool stopping) {
    {
      std::lock_guard<std::mutex> lock(m);
      opened = true;
      if (stopping) stop = true;
    }
    cv.notify_one();
  }
  // False when the thread is to stop.
  bool waitOpen() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return opened; });
    return !stop;
  }
};

}  // namespace

TBookPMRun::TBookPMRun(Kind k) : kind(k) {
  ComponentName = k == Envd ? QStringLiteral("FormRepBookENVD")
                  : k == Opt ? QStringLiteral("FormRepBookOpt")
                             : QStringLiteral("FormRepBookPM");
}

bool TBookPMRun::Takes(int32_t n, bool f1, bool f2, int32_t h, const std::set<int>& types, int prov,
                       TDateTime datt) const {
  return n >= 1 && f2 && f1 && (Account == -1 || h == Account) && (types.empty() || types.count(prov) > 0) &&
         datb <= datt && datt < date;
}

void TBookPMRun::AddReceipt(RowsOut& out, const Prihod_1& h, const LinesInPlace& lines) const {
  const TRepBookPMDoc doc = TRepBookPMDoc::Of(h);
  for (Prihod_2 t : lines) {
    if (kind == Opt) {
      t.setCz(t.cbut());
      t.setPnds(t.ppnds());
    } else {
      if (CBoxComNDS) t.setPnds(globals().ComNDS);
      if (!SetPNDS.count(h.prov())) t.setPnds(0);
    }
    out.rows.push_back(TRepBookPM::CreateP(doc, t, out.texts.of(t)));
  }
}

void TBookPMRun::AddInvoice(RowsOut& out, const Naklad_1& h, const LinesInPlace& lines) const {
  const TRepBookPMDoc doc = TRepBookPMDoc::Of(h);
  if (kind == Envd) {
    for (Prihod_2 t : lines) {
      t.setPnds(0);
      out.rows.push_back(TRepBookPM::CreateRBuh(doc, t, out.texts.of(t)));
    }
    return;
  }
  if (kind == Opt) {
    // Transfer rows come from the "Перемещение" types alone, whether or not
    // types are ticked under "Расход".
    if (SetM.count(h.prov()))
      for (Prihod_2 t : lines) {
        t.setCzg(t.cbut());
        out.rows.push_back(TRepBookPM::CreateR(doc, t, out.texts.of(t)));
      }
    if (SetR.empty() || SetR.count(h.prov()))
      for (const Prihod_2& t : lines) out.rows.push_back(TRepBookPM::CreateR(doc, t, out.texts.of(t)));
    return;
  }
  // A line is copied only when its rate is to change.
  const bool comNds = CBoxComNDS, noNds = !SetRNDS.count(h.prov());
  Prihod_2 t;
  for (const Prihod_2& line : lines) {
    // The texts' bytes of a line a few ahead (the walk asks for the goods
    // fields only); the address is only counted, never read, past the end.
    prefetchFields(&line, 4, 561, 562);
    prefetchFields(&line, 4, 640, 641);
    prefetchFields(&line, 4, 690, 691);
    const Prihod_2* x = &line;
    if (comNds || noNds) {
      t = line;
      if (comNds) t.setPnds(globals().ComNDS);
      if (noNds) t.setPnds(0);
      x = &t;
    }
    const TRepBookPMText& text = out.texts.of(line);
    out.rows.push_back(CBoxDA ? TRepBookPM::CreateR2(doc, *x, text, &out.sums)
                              : TRepBookPM::CreateR(doc, *x, text, &out.sums));
  }
}

bool TBookPMRun::Work() {
  BookRowsPerPage(EdCount, 40);
  bookPeriod(datb, date);
  Account = ParamRec().h;
  SetP = BookTypeSet(CheckedP), SetPNDS = BookTypeSet(CheckedPNDS), SetR = BookTypeSet(CheckedR);
  SetRNDS = BookTypeSet(CheckedRNDS), SetM = BookTypeSet(CheckedM);
  Rows.clear();
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    if (!settlementStorage().ReadBookPM(*this)) return false;
  }
  // The grid is filled on a second thread: its table is made while the
  // rows are put in order, its rows while the print is written. Both sides
  // only read the rows and the texts made before; each makes its own.
  const int rowCount = int(Rows.size()), first = BookIntOr(EdBegin, 1);
  BookRowNames names;
  std::optional<BookRowDays> days;
  FillGate gate;
  StGrid.reserve(rowCount + 1, 21);  // the table's room taken here, its cells made there
  std::thread filler([&, rowCount, first] {
    try {
      QString* cell = gridHead(rowCount);
      if (gate.waitOpen()) fillGrid(cell, first, &names, *days, &gate.stop);
    } catch (...) {
      gate.failed = std::current_exception();
    }
  });
  struct Joined {
    std::thread& t;
    FillGate& gate;
    ~Joined() {
      if (t.joinable()) {
        gate.open(true);
        t.join();
      }
    }
  } joined{filler, gate};
  sortRows(names);
  days.emplace(Rows);
  gate.open(false);
  printRows(&names, &*days);
  filler.join();
  if (gate.failed) std::rethrow_exception(gate.failed);
  return true;
}

namespace {

// The rows' order by date, then name rank, equal keys in their order, where
// a day's rank and a name's rank fit in 32 bits together (and no date is
// NaN): the row numbers are sorted by the ranks, a few bits at a time, each
// pass keeping the order of the one before. False, with order untouched,
// otherwise.
template <class RankOf>
bool rankedOrder(const std::vector<TRepBookPM>& rows, std::vector<uint32_t>& order, RankOf rankOf, uint32_t names) {
  const size_t n = rows.size();
  std::vector<TDateTime> days;
  for (size_t i = 0; i < n; ++i) {
    const TDateTime d = rows[i].k2;
    if (std::isnan(d)) return false;
    if (i == 0 || d != rows[i - 1].k2) days.push_back(d);
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  auto width = [](uint64_t count) { return count <= 1 ? 0 : int(std::bit_width(count - 1)); };
  const int nameBits = width(names), bits = nameBits + width(days.size());
  if (bits > 32) return false;
  std::vector<uint32_t> key(n);
  uint32_t day = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0 || rows[i].k2 != rows[i - 1].k2)
      day = uint32_t(std::lower_bound(days.begin(), days.end(), rows[i].k2) - days.begin());
    key[i] = uint32_t((uint64_t(day) << nameBits) | rankOf(i));
  }
  constexpr int kDigit = 11;
  std::vector<uint32_t> from(n), to(n);
  for (size_t i = 0; i < n; ++i) from[i] = uint32_t(i);
  for (int shift = 0; shift < bits; shift += kDigit) {
    size_t at[(1 << kDigit) + 1] = {};
    for (size_t i = 0; i < n; ++i) ++at[((key[i] >> shift) & ((1u << kDigit) - 1)) + 1];
    for (int d = 0; d < (1 << kDigit); ++d) at[d + 1] += at[d];
    for (size_t i = 0; i < n; ++i) {
      const uint32_t r = from[i];
      to[at[(key[r] >> shift) & ((1u << kDigit) - 1)]++] = r;
    }
    from.swap(to);
  }
  order = std::move(from);
  return true;
}

}  // namespace

// By date, then by the names' bytes as stored (Windows-1251), equal keys in
// their order: every name is encoded once and ranked among the others, so
// the sort compares numbers; each row's name entry is kept for the print.
void TBookPMRun::sortRows(BookRowNames& rowNames) {
  const size_t n = Rows.size();
  struct Name {
    std::string bytes;
    uint32_t rank = 0;
    QString text;
  };
  PerText<Name> names;
  std::vector<uint32_t> nameOf(n);
  for (size_t i = 0; i < n; ++i) {
    const Name& e = names.of(Rows[i].Name, [](const QString& s) {
      Name x;
      appendBytes(x.bytes, s);
      x.text = s;
      return x;
    });
    nameOf[i] = uint32_t(&e - names.entries().data());
  }
  // Equal bytes take equal ranks: comparing ranks is comparing the names.
  std::vector<Name>& all = names.entries();
  std::vector<uint32_t> byName(all.size());
  for (size_t i = 0; i < all.size(); ++i) byName[i] = uint32_t(i);
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return all[a].bytes < all[b].bytes; });
  for (size_t i = 0, rank = 0; i < byName.size(); ++i) {
    if (i > 0 && all[byName[i]].bytes != all[byName[i - 1]].bytes) ++rank;
    all[byName[i]].rank = uint32_t(rank);
  }
  // An entry of the same text as one before it (a name that more than one
  // part of the read decoded) gives its rows to that one: the print and the grid
  // make each name's cells once.
  std::vector<uint32_t> same(all.size());
  for (size_t i = 0, run = 0; i < byName.size(); ++i) {
    if (i > 0 && all[byName[i]].rank != all[byName[i - 1]].rank) run = i;
    const uint32_t e = byName[i];
    same[e] = e;
    for (size_t j = run; j < i; ++j)
      if (all[byName[j]].text == all[e].text) {
        same[e] = same[byName[j]];
        break;
      }
  }
  // The rows' order: by the days' and the names' ranks where they fit in
  // one number together; otherwise the dates sit beside the row numbers.
  // Either way the sort reads no row.
  std::vector<uint32_t> order(n);
  if (!rankedOrder(Rows, order, [&](size_t i) { return all[nameOf[i]].rank; }, uint32_t(all.size()))) {
    struct Key {
      TDateTime day;
      uint32_t name;
      uint32_t row;
    };
    std::vector<Key> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = {Rows[i].k2, all[nameOf[i]].rank, uint32_t(i)};
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.day != b.day ? a.day < b.day : a.name < b.name; });
    for (size_t i = 0; i < n; ++i) order[i] = keys[i].row;
  }
  rowNames.ofRow.resize(n);
  for (size_t i = 0; i < n; ++i) rowNames.ofRow[i] = same[nameOf[order[i]]];
  rowNames.text.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) rowNames.text[i] = std::move(all[i].text);
  // The rows moved into a new table in their order, each asked for a few
  // rows ahead (the reads jump, the writes run on).
  std::vector<TRepBookPM> sorted;
  sorted.reserve(n);
  sys::adviseHugePages(sorted.data(), n * sizeof(TRepBookPM));
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const char* p = reinterpret_cast<const char*>(&Rows[order[i + kAhead]]);
      for (size_t off = 0; off < sizeof(TRepBookPM); off += 64) __builtin_prefetch(p + off);
    }
    sorted.push_back(std::move(Rows[order[i]]));
  }
  Rows.swap(sorted);
}

namespace {

// A document file's headers read in parts at once: the first here (with
// the progress), each other on a thread of its own into rows of its own,
// which then follow in the parts' order, so that the rows come out as one
// walk in file order makes them; each part reads its own bytes. A failure
// is the one the walk in order meets first.
template <class Head, class Add>
void walkInParts(const StoreFile& zf, const StoreFile& tf, int stage, const std::function<void(int, int)>& progress,
                 std::vector<TRepBookPM>& rows, Add add) {
  constexpr qint64 kParts = 4;
  const qint64 total = QFileInfo(zf.path).size() / qint64(Head::kSize);
  TRepBookPMTexts texts;
  TRepBookPMSums sums;
  TBookPMRun::RowsOut out{rows, texts, sums};
  if (total < 2) {
    bool first = true;
    forEachDocumentInPlace<Head>(zf.path, tf.path, [&](const Head& h, auto lines) {
      if (progress && first) progress(stage, 0);
      first = false;
      add(out, h, lines);
    });
    return;
  }
  const qint64 parts = std::min(kParts, total);
  auto from = [&](qint64 part) { return part == parts ? std::numeric_limits<qint64>::max() : total * part / parts; };
  struct Part {
    std::vector<TRepBookPM> rows;
    TRepBookPMTexts texts;
    TRepBookPMSums sums;
    std::exception_ptr failed;
    std::thread thread;
  };
  std::vector<Part> later(size_t(parts - 1));
  struct Joined {
    std::vector<Part>& parts;
    ~Joined() {
      for (Part& p : parts)
        if (p.thread.joinable()) p.thread.join();
    }
  } joined{later};
  // Each part's rows: room for every line, of which only those used are
  // touched.
  const qint64 lines = std::max<qint64>(QFileInfo(tf.path).size() / Prihod_2::kSize, 0);
  for (qint64 k = 1; k < parts; ++k) {
    Part& p = later[size_t(k - 1)];
    p.rows.reserve(size_t(lines));
    sys::adviseHugePages(p.rows.data(), p.rows.capacity() * sizeof(TRepBookPM));
    p.thread = std::thread([&, k, part = &p] {
      try {
        TBookPMRun::RowsOut o{part->rows, part->texts, part->sums};
        forEachDocumentRangeInPlace<Head>(zf.path, tf.path, from(k), from(k + 1),
                                          [&](const Head& h, auto lines) { add(o, h, lines); });
      } catch (...) {
        part->failed = std::current_exception();
      }
    });
  }
  const qint64 mine = from(1);
  qint64 at = 0;
  forEachDocumentRangeInPlace<Head>(zf.path, tf.path, 0, mine, [&](const Head& h, auto lines) {
    if (progress && at % kWalkChunk == 0) progress(stage, int(at * 100 / mine));
    ++at;
    add(out, h, lines);
  });
  for (Part& p : later) p.thread.join();
  for (Part& p : later)
    if (p.failed) std::rethrow_exception(p.failed);
  for (Part& p : later)
    rows.insert(rows.end(), std::make_move_iterator(p.rows.begin()), std::make_move_iterator(p.rows.end()));
}

}  // namespace

template <>
bool SettlementStorageSide<StoreSide::File>::ReadBookPM(TBookPMRun& r) {
  BookStoreRead read;
  const int stages = r.kind == TBookPMRun::Envd ? 1 : 2;
  // Room for a row per stored line: a book over the whole store moves no
  // row while it grows.
  qint64 lines = QFileInfo(fileTable().nt_a.path).size() / Prihod_2::kSize;
  if (stages == 2) lines += QFileInfo(fileTable().pt_a.path).size() / Prihod_2::kSize;
  r.Rows.reserve(size_t(std::max<qint64>(lines, 0)));
  sys::adviseHugePages(r.Rows.data(), r.Rows.capacity() * sizeof(TRepBookPM));
  if (stages == 2)
    walkInParts<Prihod_1>(fileTable().pz_a, fileTable().pt_a, 1, r.progress, r.Rows,
                         [&r](TBookPMRun::RowsOut& out, const Prihod_1& h, auto lines) {
                           if (r.Takes(h.n(), h.f1(), h.f2(), h.h(), r.SetP, h.prov(),
                                       EncodeDateSafe(h.d(), h.m(), h.g())))
                             r.AddReceipt(out, h, lines());
                         });
  walkInParts<Naklad_1>(fileTable().nz_a, fileTable().nt_a, stages, r.progress, r.Rows,
                       [&r](TBookPMRun::RowsOut& out, const Naklad_1& h, auto lines) {
                         const TDateTime datt = r.kind == TBookPMRun::Goods && r.CBoxDA
                                                    ? h.ptime()
                                                    : EncodeDateSafe(h.d(), h.m(), h.g());
                         // The wholesale book offers every invoice of the period to its
                         // two blocks, which test the types themselves.
                         const std::set<int> none;
                         if (r.Takes(h.n(), h.f1(), h.f2(), h.h(), r.kind == TBookPMRun::Opt ? none : r.SetR,
                                     h.prov(), datt))
                           r.AddInvoice(out, h, lines());
                       });
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadBookPM(TBookPMRun&) {
  ShowMessCode(300);
  return false;
}

void TBookPMRun::Print() { printRows(nullptr, nullptr); }

// The print file; with grid, the grid too, filled on a second thread while
// the print is written: both only read the rows and the texts made before,
// and each makes its own. The print's lines are built as the file's bytes
// in one buffer and written a block at a time.
void TBookPMRun::printRows(const BookRowNames* sorted, const BookRowDays* days) {
  PrintFN = (kind == Envd ? QStringLiteral("book_en-") : QStringLiteral("book_pm-")) + ComponentName +
            QStringLiteral(".txt");
  BookFile file(PrintFN);
  const int W = 214;
  const int per = BookRowsPerPage(EdCount, 40);
  std::optional<BookRowDays> ownDays;
  if (!days) days = &ownDays.emplace(Rows);
  const QString frame = QLatin1Char('+') + QString(W - 2, QLatin1Char('-')) + QLatin1Char('+');
  // The page heading, the same on every page: its bytes made once.
  std::string head;
  {
    appendLineBytes(head, QString());
    appendLineBytes(head, frame);
    appendLineBytes(head, QStringLiteral("|") + QString(52, QLatin1Char(' ')) + QLatin1Char('|') +
                              bookCellR(QStringLiteral("Стоим.показ.приобрет. товаров"), 29) +
                              bookCellR(QStringLiteral("Стоим.показ.к реал."), 19) +
                              bookCellR(QStringLiteral("Стоим.показ.реал. товаров по ед."), 39) +
                              bookCellR(QStringLiteral("Стоим.показ.реализованных товаров"), 59) +
                              bookCellR(QString(), 9));
    appendLineBytes(head, frame);
    static const char* const t[21][4] = {
        {"Номер", "п/п", "", ""}, {"Дата", "операции", "", ""}, {"Номер", "док", "", ""},
        {"Наименование", "изготовленных", "товаров", ""}, {"Ед", "изм.", "", ""},
        {"Стоимость", "единицы", "товара", ""}, {"Кол-во", "", "", ""}, {"Общая", "стоимость", "без", "НДС и НП"},
        {"Кол-во", "", "", ""}, {"Общая", "стоимость", "", ""}, {"Рыночная", "цена", "без", "НДС и НП"},
        {"Сумма", "НДС", "", ""}, {"Сумма", "НП", "", ""}, {"Общая", "стоимость", "", ""}, {"Кол-во", "", "", ""},
        {"Сумма", "дохода", "", ""}, {"Сумма", "НДС", "", ""}, {"Общая", "сумма", "с НДС", ""}, {"Сумма", "НП", "", ""},
        {"Общая", "стоимость", "сНДС и НП", ""}, {"Результат", "от сделки", "", ""}};
    const int w[5] = {5, 8, 5, 25, 5};
    for (int line = 0; line < 4; ++line) {
      QString s = QStringLiteral("|");
      for (int c = 0; c < 21; ++c) s += bookCellR(QString::fromUtf8(t[c][line]), c < 5 ? w[c] : 9);
      appendLineBytes(head, s);
    }
    appendLineBytes(head, frame);
  }
  std::string pageEnd;
  appendLineBytes(pageEnd, frame);
  if (globals().StandartPrint) appendLineBytes(pageEnd, QStringLiteral("</NP"));
  double totals[22] = {};
  std::string dash;
  appendBytes(dash, FmtNumDash(9, 2, 0));
  dash += '|';
  const char decSep = cp::toCp1251(globals().DecimalSeparator);
  // The name's and unit's cells once per text, the date's once per date,
  // a document number's once while it stays in its slot, a row's money
  // cells once while its columns do. After the sort each row knows its
  // name's entry; rows given otherwise are looked up by their texts.
  auto nameCell = [](const QString& s) { return CellBytes(cellLBytes(s, 25)); };
  PerText<CellBytes> names, units;
  std::vector<CellBytes> sortedCells;
  std::vector<char> sortedMade;
  if (sorted) {
    sortedCells.resize(sorted->text.size());
    sortedMade.assign(sorted->text.size(), 0);
  }
  std::vector<CellBytes> dayCells;
  dayCells.reserve(days->text.size());
  for (const QString& d : days->text) {
    QString c;
    appendCellR(c, d, 8);
    std::string bytes;
    appendBytes(bytes, c);
    dayCells.emplace_back(bytes);
  }
  // An amount's cell: 9 wide with the settings' separator.
  auto amountCell = [&](double x) {
    std::string t;
    char16_t b[112];
    const int n = FixedDigitsInto(b + 8, 2, x, QLatin1Char('.'));
    if (n < 0) {
      appendBytes(t, FmtNumDash(9, 2, x));
    } else {
      const QStringView v = padded(b, n, 9);
      appendBytes(t, v);
      t[size_t(v.size()) - 3] = decSep;
    }
    t += '|';
    return t;
  };
  AmountTexts<std::string> amounts;
  // Half the columns of a row are empty: their dash is the same text.
  MoneyCells<std::string> moneyCells;
  auto makeMoney = [&](const double* k, std::string& out) {
    out.clear();
    for (int c = 0; c < kMoneyColumns; ++c) out += k[c] == 0 ? dash : amounts.of(k[c], amountCell);
  };
  // A document number's cell: right-aligned in 5, then "|".
  NumberCells<CellBytes> docCells;
  auto makeDoc = [](int32_t v, CellBytes& out) {
    char b[16];
    const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
    const int pad = std::max(5 - n, 0);
    std::memset(out.b, ' ', size_t(pad));
    std::memcpy(out.b + pad, b, size_t(n));
    out.b[pad + n] = '|';
    out.n = uint32_t(pad + n + 1);
  };
  // The rows are written through a pointer into a buffer, which keeps room
  // for the longest row and a page's heading past its flush mark: a row has
  // twenty cells, and the text has a row per line of the invoices. Cells of
  // known size are copied whole, a little past their end. Two buffers take
  // turns: one is written to the file while the other fills.
  constexpr size_t kFlushAt = size_t(1) << 19;
  const size_t longest = head.size() + pageEnd.size() + 4096;
  struct Block {
    std::unique_ptr<char[]> p;
    size_t cap = 0;
  };
  Block blocks[2];
  for (Block& b : blocks) {
    b.cap = kFlushAt + longest;
    b.p.reset(new char[b.cap]);
  }
  int cur = 0;
  char* w = blocks[cur].p.get();
  auto put = [&w](const std::string& t) {
    std::memcpy(w, t.data(), t.size());
    w += t.size();
  };
  // A row whose cells pass the room kept (a name or an amount longer than
  // any seen so far) grows the buffer first.
  auto roomFor = [&](size_t n) {
    Block& b = blocks[cur];
    const size_t used = size_t(w - b.p.get());
    if (used + n <= b.cap) return;
    const size_t grown = std::max(b.cap * 2, used + n + longest);
    std::unique_ptr<char[]> more(new char[grown]);
    std::memcpy(more.get(), b.p.get(), used);
    b.p = std::move(more);
    b.cap = grown;
    w = b.p.get() + used;
  };
  BlockWriter writer([](const char* p, size_t n) { RepTextFile().writeBytes(p, qsizetype(n)); });
  auto flushRows = [&] {
    writer.hand(blocks[cur].p.get(), size_t(w - blocks[cur].p.get()));
    cur ^= 1;
    w = blocks[cur].p.get();
  };
  CountedDigits<char> number(BookIntOr(EdBegin, 1));
  put(head);
  int count = 0;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRepBookPM& r = Rows[i];
    const CellBytes* name;
    if (sorted) {
      const uint32_t e = sorted->ofRow[i];
      if (!sortedMade[e]) {
        sortedCells[e] = nameCell(sorted->text[e]);
        sortedMade[e] = 1;
      }
      name = &sortedCells[e];
    } else {
      name = &names.of(r.Name, nameCell);
    }
    const CellBytes& unit = units.of(r.Mera, [](const QString& s) { return CellBytes(cellLBytes(s, 5)); });
    const CellBytes& day = dayCells[days->ofRow[i]];
    const double* k = &r.k[6];
    for (int c = 0; c < kMoneyColumns; ++c) totals[c + 6] += k[c];
    const std::string& money = moneyCells.of(k, makeMoney);
    const CellBytes& doc = docCells.of(r.k3, makeDoc);
    roomFor(name->n + unit.n + day.n + money.size() + 128 + head.size() + pageEnd.size());
    *w++ = '|';
    const int digits = number.size();
    if (digits <= 5) {
      std::memcpy(w, number.end() - 5, 5);
      w += 5;
    } else {
      std::memcpy(w, number.end() - digits, size_t(digits));
      w += digits;
    }
    *w++ = '|';
    number.next();
    day.putAt(w);
    doc.putAt(w);
    name->putAt(w);
    unit.putAt(w);
    put(money);
    *w++ = '\r';
    *w++ = '\n';
    if (++count % per == 0 && i + 1 != Rows.size()) {
      put(pageEnd);
      put(head);
    }
    if (size_t(w - blocks[cur].p.get()) > kFlushAt) flushRows();
  }
  flushRows();
  writer.finish();
  PrnFrameLine(W);
  QString s = QStringLiteral("|") + bookCellR(QStringLiteral("Итого "), 52);
  for (int c = 6; c <= 21; ++c) {
    const bool cross = c == 6 || c == 7 || c == 9 || c == 10 || c == 11 || c == 15;
    s += (cross ? QStringLiteral("X    ").rightJustified(9) : FmtNumDash(9, 2, totals[c])) + QLatin1Char('|');
  }
  RepTextLine(s);
  PrnFrameLine(W);
  RepTextLine();
  RepTextLine();
}

// The grid's table with its title row; its first row's cells.
QString* TBookPMRun::gridHead(int rowCount) {
  StGrid.remake(rowCount + 1, 21);
  StGrid.fixedRows = 1;
  StGrid.widthsPx = {40, 50, 40, 150, 40};
  for (int c = 5; c < 21; ++c) StGrid.widthsPx.push_back(50);
  const char* caps[21] = {"Номер п/п", "Дата операции", "Номер документа", "Наименование товаров", "Ед.изм.",
                          "Стоимость единицы товар", "Кол-во", "Общая стоимость без НДС и НП", "Кол-во",
                          "Общая стоимость", "Рыночная цена без НДС и НП", "Сумма НДС", "Сумма НП", "Общая стоимость",
                          "Кол-во", "Сумма дохода", "Сумма НДС", "Общая сумма с НДС", "Сумма НП",
                          "Общая стоимость с НДС и НП", "Результат от сделки"};
  for (int c = 0; c < 21; ++c) StGrid.cell(c, 0) = QString::fromUtf8(caps[c]);
  return StGrid.texts.data() + 21;
}

// The rows' cells from cell on; an empty cell stays the null text the table
// was made with. Stops early when stop is set. A text many cells show is
// given to them through its references taken ahead, the row numbers come
// from one block of texts.
void TBookPMRun::fillGrid(QString* cell, int number, const BookRowNames* sorted, const BookRowDays& days,
                          const std::atomic<bool>* stop) {
  RepCellTexts cells;
  CountedDigits<char16_t> numbers(number);
  auto shownName = [](const QString& s) { return SharedCellText(TrimStrMode(s, 3)); };
  // An amount's cell: 4 wide with a point.
  auto amountCell = [](double x) {
    char16_t d[112];
    const int n = FixedDigitsInto(d + 8, 2, x, QLatin1Char('.'));
    return n < 0 ? FmtNumPoint(4, 2, x) : padded(d, n, 4).toString();
  };
  AmountTexts<QString> amounts;
  constexpr int kMoney = kMoneyColumns;
  struct Money {
    SharedCellText text[kMoney];
    uint32_t shown = 0;  // the columns that are not zero, by bit
  };
  MoneyCells<Money> moneyCells;
  auto makeMoney = [&](const double* k, Money& out) {
    out.shown = 0;
    for (int c = 0; c < kMoney; ++c) {
      if (k[c] == 0) {
        out.text[c].set(QString());
        continue;
      }
      out.text[c].set(amounts.of(k[c], amountCell));
      out.shown |= 1u << c;
    }
  };
  NumberCells<SharedCellText> docTexts;
  auto makeDoc = [](int32_t v, SharedCellText& out) {
    char b[16];
    const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
    out.set(QString::fromLatin1(b, n));
  };
  std::vector<SharedCellText> dayTexts;
  dayTexts.reserve(days.text.size());
  for (const QString& d : days.text) dayTexts.emplace_back(d);
  PerText<SharedCellText> names, units;
  std::vector<SharedCellText> sortedNames;
  std::vector<char> made;
  if (sorted) {
    sortedNames.resize(sorted->text.size());
    made.assign(sorted->text.size(), 0);
  }
  for (size_t i = 0; i < Rows.size(); ++i, cell += 21) {
    if (stop && (i & 1023) == 0 && stop->load(std::memory_order_relaxed)) return;
    const TRepBookPM& r = Rows[i];
    cell[0] = cells.text(QStringView(numbers.end() - numbers.size(), numbers.size()));
    numbers.next();
    dayTexts[days.ofRow[i]].giveTo(cell[1]);
    docTexts.of(r.k3, makeDoc).giveTo(cell[2]);
    if (sorted) {
      const uint32_t e = sorted->ofRow[i];
      if (!made[e]) {
        sortedNames[e].set(TrimStrMode(sorted->text[e], 3));
        made[e] = 1;
      }
      sortedNames[e].giveTo(cell[3]);
    } else {
      names.of(r.Name, shownName).giveTo(cell[3]);
    }
    units.of(r.Mera, [](const QString& s) { return SharedCellText(s); }).giveTo(cell[4]);
    Money& money = moneyCells.of(&r.k[6], makeMoney);
    for (uint32_t shown = money.shown; shown; shown &= shown - 1) {
      const int c = std::countr_zero(shown);
      money.text[c].giveTo(cell[5 + c]);
    }
  }
}

void TBookPMRun::InGrid() {
  fillGrid(gridHead(int(Rows.size())), BookIntOr(EdBegin, 1), nullptr, BookRowDays(Rows), nullptr);
}

// ---- Книга доходов и расходов по операциям с деньгами ----

void TBookMoneyPMRun::AddMoney(const TAccountRec& b) {
  const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
  if (b.n() < 1 || d < datb || d >= date) return;
  if (!SetT.empty() && !SetT.count(b.CodeB())) return;
  const bool in = b.KodP() <= 100 && b.KodI() >= 1001, out = b.KodI() <= 100 && b.KodP() >= 1001;
  if ((!in && !out) || b.Sum() == 0) return;
  Rows.push_back(TRepBookMoneyPM::Create(b));
}

bool TBookMoneyPMRun::Work() {
  BookRowsPerPage(EdCount, 50);
  bookPeriod(datb, date);
  SetT = BookTypeSet(CheckedT);
  DLine = 115;
  Rows.clear();
  {
    HideProgress hide{progress};
    if (progress) progress(1, 0);
    if (!settlementStorage().ReadBookMoneyPM(*this)) return false;
  }
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRepBookMoneyPM& a, const TRepBookMoneyPM& b) {
    return a.k2 != b.k2 ? a.k2 < b.k2 : a.k2a < b.k2a;
  });
  Print();
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::File>::ReadBookMoneyPM(TBookMoneyPMRun& r) {
  BookStoreRead read;
  walkMoneyFile(1, r.progress, [&](const TAccountRec& b) { r.AddMoney(b); });
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadBookMoneyPM(TBookMoneyPMRun&) {
  ShowMessCode(300);
  return false;
}

void TBookMoneyPMRun::Print() {
  PrintFN = QStringLiteral("book_mpm-") + ComponentName + QStringLiteral(".txt");
  BookFile file(PrintFN);
  auto head = [&] {
    RepTextLine(QStringLiteral("ДОХОДЫ И РАСХОДЫ                                  стр. ____").rightJustified(110));
    RepTextLine();
    PrnFrameLine(DLine);
    RepTextLine(QStringLiteral("|") + bookCellR(QStringLiteral("Регистрация               "), 61) +
                bookCellR(QStringLiteral("Сумма                     "), 51));
    PrnFrameLine(DLine);
    static const char* const t[7][3] = {{"Номер", "п/п", ""},
                                        {"Дата и номер", "первич.док-та", ""},
                                        {"Содержание операции          ", "", ""},
                                        {"Доходы", "всего", ""},
                                        {"в т.ч. учит.", "при расчете ", "единого нал."},
                                        {"Расходы", "всего", ""},
                                        {"в т.ч. учит.", "при расчете ", "единого нал."}};
    const int w[7] = {5, 14, 40, 12, 12, 12, 12};
    for (int line = 0; line < 3; ++line) {
      QString s = QStringLiteral("|");
      for (int c = 0; c < 7; ++c) s += bookCellR(QString::fromUtf8(t[c][line]), w[c]);
      RepTextLine(s);
    }
    PrnFrameLine(DLine);
  };
  auto total = [&](const QString& label, double in, double out) {
    RepTextLine(QStringLiteral("|") + bookCellR(label, 61) + FmtNumDash(12, 2, in) + QLatin1Char('|') +
                FmtNumDash(12, 2, in) + QLatin1Char('|') + FmtNumDash(12, 2, out) + QLatin1Char('|') +
                FmtNumDash(12, 2, out) + QLatin1Char('|'));
  };
  int number = BookIntOr(EdBegin, 1);
  BookPager pager(BookRowsPerPage(EdCount, 50), 2);
  BookDateText day;
  head();
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRepBookMoneyPM& r = Rows[i];
    RepTextLine(QStringLiteral("|") + bookCellR(QString::number(number++), 5) +
                bookCellR(day(r.k2) + QLatin1Char(' ') + FmtNumDash(5, 0, r.k2a), 14) + bookCellR(r.Info, 40) +
                FmtNumDash(12, 2, r.k4) + QLatin1Char('|') + FmtNumDash(12, 2, r.k4) + QLatin1Char('|') +
                FmtNumDash(12, 2, r.k6) + QLatin1Char('|') + FmtNumDash(12, 2, r.k6) + QLatin1Char('|'));
    if (pager.add({r.k4, r.k6}, i + 1 == Rows.size())) {
      PrnFrameLine(DLine);
      total(QStringLiteral("Итого        "), pager.page[0], pager.page[1]);
      PrnFrameLine(DLine);
      BookPageMark();
      head();
      pager.newPage();
    }
  }
  PrnFrameLine(DLine);
  total(QStringLiteral("Итого              "), pager.page[0], pager.page[1]);
  PrnFrameLine(DLine);
  total(QStringLiteral("Итого за период    "), pager.grand[0], pager.grand[1]);
  PrnFrameLine(DLine);
  RepTextLine();
  RepTextLine();
}

}  // namespace lmw::reports
