// The SalesWorks export run: the dBase tables of "\OUT" from the goods, the
// clients, the price lists, the stock, the period's documents and the
// unpaid invoices, in the order SalesWorks reads them.
#include <QDate>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <utility>
#include <vector>
#include <charconv>

#include "base/Dates.h"
#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/office/DBF.h"
#include "exchange/salesforce/shared/CodeOrder.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/WriteBuffer.h"
#include "exchange/salesforce/shared/WritePipe.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Fd.h"
#include "model/reports/stock/RecTest.h"
#include "platform/sys/Clock.h"
#include "service/stockmoves/StockMoves.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordsPrices.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

// A run's tables written on a thread of their own: the pipe, and the
// buffers of rows that go round between the tables and its jobs (the daily
// stock's apart: its blocks come back with the fields every row shares).
struct SwWriting {
  WriteBuffers<WriteBuffer> rows, days;
  // The older tables the new ones replace, closed and so freed.
  WritePipe freeing;
  WritePipe pipe;  // destroyed first: it waits for its running job
};

namespace {

struct SwFld {
  const char* name;
  char type;  // C, N, D, L
  int size, dec;
};

dbf::TFLDType swType(char t) {
  switch (t) {
    case 'N': return dbf::bfNumber;
    case 'D': return dbf::bfDate;
    case 'L': return dbf::bfBoolean;
    default: return dbf::bfString;
  }
}

// A number for a numeric field, at the decimals the field has.
struct SwNumber {
  double x;
  int d;
};

// A code's decimal digits made in place, for a row's value.
struct SwDigits {
  char b[24];
  int n;
  explicit SwDigits(qint64 c) : n(int(std::to_chars(b, b + sizeof b, c).ptr - b)) {}
};

// A value of a row: a text, Windows-1251 bytes, or a number written as such.
class SwVal {
 public:
  SwVal(const QString& t) : text_(&t) {}  // NOLINT: a text converts
  SwVal(SwNumber n) : num_(n) {}           // NOLINT: a number converts
  SwVal(const QByteArray& b) : bytes_(b), isBytes_(true) {}  // NOLINT: bytes made once for many rows
  SwVal(const SwDigits& d) : bytes_(d.b, d.n), isBytes_(true) {}  // NOLINT: a code's digits
  const QString* text() const { return text_; }
  bool isBytes() const { return isBytes_; }
  QByteArrayView bytes() const { return bytes_; }
  const SwNumber& number() const { return num_; }

 private:
  const QString* text_ = nullptr;
  QByteArrayView bytes_;
  bool isBytes_ = false;
  SwNumber num_{0, 0};
};

// One table of "\OUT": created over an older file of the name, Windows-1251
// marked in its header, rows appended one by one; a number goes in as the
// text of its decimals would. With a run's writing, the file is created,
// written a megabyte of rows at a time and closed by the pipe's jobs while
// the next rows are made; the rows are made here against a description of
// the same fields that no file is behind.
class SwTable {
 public:
  SwTable(SwWriting* w, const QString& path, std::initializer_list<SwFld> fields)
      : SwTable(w, path, std::span<const SwFld>(fields.begin(), fields.size())) {}
  SwTable(SwWriting* w, const QString& path, std::span<const SwFld> fields)
      : w_(w), file_(std::make_shared<dbf::TDBF>()), fields_(int(fields.size())) {
    for (dbf::TDBF* d : {&fmt_, file_.get()}) {
      d->SetTableName(path);
      d->SetExclusive(true);
      for (const SwFld& f : fields) d->AddFieldDefs(QString::fromLatin1(f.name), swType(f.type), f.size, f.dec);
    }
    for (const SwFld& f : fields) dec_.push_back(f.type == 'N' ? f.dec : -1);
    last_.resize(fields.size());
    for (int i = 1; i <= fields_; ++i) {
      const dbf::TFLDType t = fmt_.GetFieldType(i);
      place_.push_back({fmt_.FieldOffset(i), fmt_.GetFieldSize(i), t == dbf::bfString || t == dbf::bfDate});
    }
    recordSize_ = fields_ ? place_.back().off + place_.back().width : 1;
    // The rows go out a megabyte at least at a time: the table then writes
    // them as they stand instead of copying them into its own tail first.
    chunkRows_ = int((size_t(1) << 20) / size_t(recordSize_) + 1);
    run([f = file_, w] {
      // The older table of the name is held open across its removal and
      // let go of by another thread: freeing its pages is then no part of
      // the writing.
      auto held = std::make_unique<fs::Fd>(
          w ? ::open(QFile::encodeName(f->TableName()).constData(), O_RDONLY | O_CLOEXEC) : -1);
      f->CreateTable();
      if (held->get() >= 0) w->freeing.post([h = std::move(held)]() mutable { h->reset(); });
      f->SetCodePage(dbf::WIN);
      f->SetWriteBehind(true);  // written whole, read once closed
    });
  }
  SwTable(const SwTable&) = delete;
  SwTable& operator=(const SwTable&) = delete;
  // Rows still kept go to the table as the table class's own would; the
  // file is closed once its last job is done.
  ~SwTable() {
    try {
      send();
    } catch (const std::exception&) {
      // A table left unclosed after a failure: nothing to report it to.
    }
  }
  void row(std::initializer_list<SwVal> values) {
    // A fresh row is blank: an empty value leaves its field so.
    char* r = room();
    std::memset(r, ' ', size_t(recordSize_));
    const int at = rows() + 1;
    int i = 0;
    for (const SwVal& v : values) {
      if (++i > fields_) break;
      put(r, at, i, v);
    }
    kept();
  }
  // A row whose values but those set are the row before's: startLike
  // (true for the first row, which is blank and takes every field),
  // setLike for each field that may differ from the row before, keepLike.
  // The row is kept made here, only the fields set are formatted into it.
  // Rows by row() between them are not the row before here.
  bool startLike() {
    if (!rec_.empty()) return false;
    rec_.assign(size_t(recordSize_), ' ');
    return true;
  }
  [[gnu::always_inline]] void setLike(int i, const SwVal& v) {
    // The same number as the row before's is in the row already.
    if (!v.text() && !v.isBytes() && sameNumber(i, v.number())) return;
    into(rows() + 1, i, v);
  }
  void keepLike() {
    std::memcpy(room(), rec_.data(), rec_.size());
    kept();
  }
  void close() {
    send();
    run([f = file_] { f->Close(); });
  }
  // Whole rows made by the caller: the record's size and where field i
  // lies in it, field i of a record given bytes or a number (as the rows
  // above set it), and n records appended.
  int recordSize() const { return recordSize_; }
  int offset(int i) const { return place_[size_t(i - 1)].off; }
  int rows() const { return sent_ + keptRows_; }
  void bytesInto(char* record, int row, int i, QByteArrayView b) const {
    // A text or date field as the table class fills it: the bytes but the
    // blanks at their end, left-aligned, spaces after. The rest, and a
    // value too long, go to the table class.
    const Place& p = place_[size_t(i - 1)];
    qsizetype n = b.size();
    while (n > 0 && static_cast<uint8_t>(b[n - 1]) <= ' ') --n;
    if (!p.text || n > p.width) return fmt_.FieldInto(record, row, i, b.data(), b.size());
    char* out = record + p.off;
    if (n > 0) std::memcpy(out, b.data(), size_t(n));
    std::memset(out + n, ' ', size_t(p.width - n));
  }
  void numberInto(char* record, int row, int i, SwNumber n) const {
    if (dec_[size_t(i - 1)] == n.d) {
      fmt_.NumberInto(record, row, i, n.x);
    } else {
      char b[48];  // Num's text
      if (const int len = NumPointInto(b, n.d, n.x); len >= 0) {
        fmt_.FieldInto(record, row, i, b, len);
        return;
      }
      const QByteArray t = cp::toCp1251(Num(n.x, n.d));
      fmt_.FieldInto(record, row, i, t.constData(), t.size());
    }
  }
  // n records of a block (a buffer of rows made by the caller) appended;
  // the block goes with the job that writes it, and the caller goes on in
  // one the pool gives back (as an earlier job left it, or empty). Without
  // a run's writing the block is written at once and stays the caller's.
  void append(WriteBuffer& block, int n, WriteBuffers<WriteBuffer>* pool) {
    send();
    if (n > 0) write(block, n, pool);
  }

 private:
  template <class Job>
  void run(Job&& job) {
    if (w_)
      w_->pipe.post(std::forward<Job>(job));
    else
      job();
  }
  // Where the next kept row goes.
  char* room() {
    return kept_.at(size_t(keptRows_) * size_t(recordSize_), size_t(recordSize_),
                    size_t(chunkRows_) * size_t(recordSize_));
  }
  void kept() {
    if (++keptRows_ == chunkRows_) send();
  }
  // The rows kept, to the table.
  void send() {
    if (keptRows_ == 0) return;
    write(kept_, std::exchange(keptRows_, 0), w_ ? &w_->rows : nullptr);
  }
  // n records of b to the table: with a run's writing b goes with the job,
  // given back to pool once written, and is followed here by one of pool's.
  void write(WriteBuffer& b, int n, WriteBuffers<WriteBuffer>* pool) {
    sent_ += n;
    if (!w_) {
      file_->AppendRecords(b.bytes.get(), n);
      return;
    }
    w_->pipe.post([f = file_, rows = std::move(b), n, pool]() mutable {
      f->AppendRecords(rows.bytes.get(), n);
      pool->giveBack(std::move(rows));
    });
    b = pool->take();
  }
  bool sameNumber(int i, const SwNumber& n) const {
    const Last& l = last_[size_t(i - 1)];
    return l.number && l.d == n.d && std::memcmp(&l.x, &n.x, sizeof n.x) == 0;
  }
  // Field i of the kept row given v, as put() sets it on a fresh row.
  [[gnu::always_inline]] void into(int row, int i, const SwVal& v) {
    Last& l = last_[size_t(i - 1)];
    l.number = !v.text() && !v.isBytes();
    char* r = rec_.data();
    if (v.isBytes()) {
      bytesInto(r, row, i, v.bytes());
    } else if (const QString* t = v.text()) {
      fmt_.TextInto(r, row, i, *t);
    } else {
      l.x = v.number().x, l.d = v.number().d;
      numberInto(r, row, i, v.number());
    }
  }
  // Field i of a fresh row as the table class's setters would fill it:
  // an empty value leaves it blank.
  void put(char* r, int row, int i, const SwVal& v) const {
    if (const QString* t = v.text()) {
      if (!t->isEmpty()) fmt_.TextInto(r, row, i, *t);
    } else if (v.isBytes()) {
      if (!v.bytes().isEmpty()) fmt_.FieldInto(r, row, i, v.bytes().data(), v.bytes().size());
    } else {
      numberInto(r, row, i, v.number());
    }
  }
  SwWriting* w_;
  // The fields described, no file behind them: what the rows are made by.
  dbf::TDBF fmt_;
  // The file, held by the jobs that write it; the last of them closes it.
  std::shared_ptr<dbf::TDBF> file_;
  int fields_;
  int recordSize_ = 0, chunkRows_ = 0;
  std::vector<char> rec_;  // the row being made, the row before's until set
  WriteBuffer kept_;       // rows kept, not yet given to the table
  int keptRows_ = 0, sent_ = 0;
  // The number each field of that row was last given, if it was one.
  struct Last {
    bool number = false;
    double x = 0;
    int d = 0;
  };
  std::vector<Last> last_;
  std::vector<int> dec_;
  // Where each field lies in a record, its width, and whether it is filled
  // as a text.
  struct Place {
    int off, width;
    bool text;
  };
  std::vector<Place> place_;
};

QString swCode(double nn) { return CodeText(nn); }
SwNumber swNum(double x, int d) { return {x, d}; }
QString swDay8(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyyMMdd")); }
const QString kSwTwo = QStringLiteral("2"), kSwZero = QStringLiteral("0"), kSwDash = QStringLiteral("-"),
              kSwFalse = QStringLiteral("FALSE"), kSwTime0 = QStringLiteral("00:00");

// The line tables of the sales and the receipts: the receipts' table has
// the first eight fields of the sales'.
constexpr SwFld kSwLineFields[] = {{"VAT", 'N', 5, 2},          {"LocalCode", 'C', 20, 0}, {"Price", 'N', 15, 8},
                                   {"Qty", 'N', 14, 3},         {"Invoice_No", 'C', 58, 0}, {"Lot_id", 'C', 20, 0},
                                   {"DTLM", 'C', 14, 0},        {"Status", 'N', 11, 0},    {"Order_No", 'N', 20, 0},
                                   {"AccPrice", 'N', 15, 8}};
constexpr size_t kSwInLineFields = 8;

// The time of writing of a table's rows, "yyyymmdd hh:nn".
QString swStamp() { return sys::clock().now().toString(QStringLiteral("yyyyMMdd hh:mm")); }

// The day of a document date within the period; 14 gathers every later day.
int swDayIndex(TDateTime begin, TDateTime d) {
  const int i = int(std::floor(datePart(d) - datePart(begin)));
  return std::clamp(i, 0, 14);
}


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

}  // namespace

SwArhMove& SwMoveList::operator[](qint64 code) {
  const auto [at, fresh] = index_.emplace(code, uint32_t(items_.size()));
  if (fresh) items_.emplace_back(code, SwArhMove{});
  return items_[*at].second;
}

void SwMoveList::reserve(size_t n) {
  items_.reserve(n);
  index_.reserve(n);
}

void SwMoveList::clear() {
  items_.clear();
  index_.reset();  // its slots kept for the next run
}

void SwGoodsList::clear() {
  items_.clear();
  spare_.clear();
  index_.reset();  // its slots kept for the next run
  textBlock_ = textUsed_ = 0;
}

void SwGoodsList::reserve(size_t n) {
  items_.reserve(n);
  index_.reserve(n);
}

QByteArray SwGoodsList::keepText(std::string_view bytes) {
  constexpr size_t kBlock = size_t(1) << 18;
  if (bytes.empty()) return QByteArray();
  if (bytes.size() > kBlock) return QByteArray(bytes.data(), qsizetype(bytes.size()));
  if (textBlock_ < texts_.size() && textUsed_ + bytes.size() > kBlock) ++textBlock_, textUsed_ = 0;
  if (textBlock_ == texts_.size()) texts_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
  char* at = texts_[textBlock_].get() + textUsed_;
  std::memcpy(at, bytes.data(), bytes.size());
  textUsed_ += bytes.size();
  return QByteArray::fromRawData(at, qsizetype(bytes.size()));
}

SwGoods* SwGoodsList::find(qint64 code) {
  const uint32_t* at = index_.find(code);
  return at ? &items_[*at] : nullptr;
}

const SwGoods* SwGoodsList::find(qint64 code) const {
  const uint32_t* at = index_.find(code);
  return at ? &items_[*at] : nullptr;
}

std::pair<SwGoods*, bool> SwGoodsList::add(qint64 code) {
  const auto [at, fresh] = index_.emplace(code, uint32_t(items_.size()));
  if (!fresh) return {&items_[*at], false};
  items_.emplace_back();
  items_.back().Code = code;
  return {&items_.back(), true};
}

namespace {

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

void SwGoodsList::putInOrder(std::vector<uint32_t>* placeOfOut) {
  const size_t n = items_.size();
  std::vector<uint32_t> local;
  std::vector<uint32_t>& placeOf = placeOfOut ? *placeOfOut : local;
  placeOf.resize(n);
  const std::vector<uint32_t> order = codeTextOrder(n, [this](size_t i) { return items_[i].Code; });
  for (size_t j = 0; j < n; ++j) placeOf[order[j]] = uint32_t(j);
  // The slots stay where they are, pointed at the items' new places.
  index_.forEachValue([&placeOf](uint32_t& at) { at = placeOf[at]; });
  // The items moved once each, in order, into the list the run before left
  // empty: the order of the texts scatters them, and they are asked for a
  // few ahead (swaps along the cycles moved each three times, a miss each).
  constexpr size_t kAhead = 8;
  spare_.clear();
  spare_.reserve(n);
  for (size_t j = 0; j < n; ++j) {
    if (j + kAhead < n) __builtin_prefetch(&items_[order[j + kAhead]]);
    spare_.push_back(std::move(items_[order[j]]));
  }
  items_.swap(spare_);
  spare_.clear();
}

QString SwGoodsList::PackageName(qint64 code) const {
  const SwGoods* g = find(code);
  return g ? sfa::PackageName(cp::fromCp1251(g->Name)) : QStringLiteral("Товар с кодом ") + QString::number(code);
}

QString SwExport::path(const char* table) const { return s_.OutBox() + QLatin1Char('/') + QLatin1String(table); }

template <class Fn>
void SwExport::forSelectedClients(Fn fn) {
  salesForceStorage().Clients([&](const SfaClient& c) {
    if (c.Kod <= 1000) return;
    const bool ticked = TestTopGrupInList(c.Kod, s_.SetGrK) && !c.Name.trimmed().isEmpty();
    if (ticked || s_.ListCodeKl.count(QString::number(c.Kod))) fn(c);
  });
}

const std::vector<SwExport::Invoice>& SwExport::invoices(TDateTime debtsFrom) {
  if (docsRead_ && docsFrom_ == debtsFrom && docsBegin_ == s_.DatBegin && docsEnd_ == s_.DatEnd) return docs_;
  docsRead_ = true;
  docsFrom_ = debtsFrom, docsBegin_ = s_.DatBegin, docsEnd_ = s_.DatEnd;
  docs_.clear();
  auto take = [&](const Naklad_1& z) {
    if (z.n() <= 0 || !z.f1() || !z.f2()) return false;
    const TDateTime d = HeadDate(z);
    return d >= debtsFrom || (d >= s_.DatBegin && d < s_.DatEnd);
  };
  salesForceStorage().SwSaleInvoices(take, [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
    Invoice v{z.n(), z.kod(), HeadDate(z), z.prim(), z.prim2(), {}};
    v.lines.reserve(lines.size());
    for (const Prihod_2& t : lines)
      v.lines.push_back({int32_t(std::trunc(t.nn())), int32_t(t.s()), t.kol(), t.cz(), t.czg(), t.pnds()});
    docs_.push_back(std::move(v));
  });
  return docs_;
}

namespace {

// A pipe kept for the process's life that runs the runs' jobs apart: what
// its thread's heap freed after a run is there for the next (a thread of
// each run would take its pages afresh from the system).
WritePipe& keptPipe() {
  static WritePipe p;
  return p;
}

}  // namespace

// The opening stock gathered on the kept pipe's thread, or where it is
// taken when no thread is to be had or none is wanted; what the gathering
// raised comes back at take. The gathering is waited for on every way out.
class SwExport::OpeningStockRun {
 public:
  OpeningStockRun(const SwExport& e, bool apart) : e_(e) {
    apart_ = apart && keptPipe().apart();
    if (!apart_) return;
    // The job keeps what it raises for take: the kept pipe is left clear
    // for the next run.
    keptPipe().post([this] {
      try {
        sums_ = e_.openingStock();
      } catch (...) {
        failed_ = std::current_exception();
      }
    });
  }
  ~OpeningStockRun() {
    if (apart_) keptPipe().wait();
  }
  OpeningStockRun(const OpeningStockRun&) = delete;
  OpeningStockRun& operator=(const OpeningStockRun&) = delete;
  std::vector<std::pair<qint64, double>> take() {
    if (!apart_) return e_.openingStock();
    keptPipe().wait();
    apart_ = false;
    if (failed_) std::rethrow_exception(failed_);
    return std::move(sums_);
  }

 private:
  const SwExport& e_;
  bool apart_ = false;
  std::vector<std::pair<qint64, double>> sums_;
  std::exception_ptr failed_;
};

void SwExport::ExportAll() {
  QDir().mkpath(s_.OutBox());
  s_.ListCodeKl.clear();
  s_.ListMove.clear();
  docs_.clear();
  docsRead_ = false;
  debtsFrom_ = std::numeric_limits<double>::infinity();
  // No workstation posts while the tables are written: the stock, the
  // documents and the debts are of one moment.
  FlatStoreLocker lock(FlatLockWrite);
  struct EmptyMoves {
    SwState& s;
    ~EmptyMoves() { s.ListMove.clear(); }
  } emptyMoves{s_};
  auto at = [&](int step) {
    if (s_.progress) s_.progress(step);
  };
  // The tables are written by a thread of their own while the next rows
  // are made, in the order they are made.
  SwWriting writing;
  writing_ = &writing;
  struct Unset {
    SwExport& e;
    ~Unset() { e.writing_ = nullptr; }
  } unset{*this};
  // In file mode the opening stock only reads the store's files: it is
  // gathered on a thread of its own while the goods list and the tables
  // before the daily stock are made. The database's connection serves one
  // thread: there it is gathered where it is wanted.
  OpeningStockRun opening(*this, salesForceStorage().side() == StoreSide::File);
  try {
    LoadGoodsList(), at(2);
    LoadDebts(), at(3);
    ExportLocalProducts(), at(4);
    ExportProductDetails(), at(5);
    ExportPriceLists(), at(6);
    ExportOutletPriceForms(), at(7);
    ExportInitialStock(), at(8);
    ExportOutletDebts(), at(9);
    ExportDebtDetails(), at(10);
    ExportSalesOut(), at(11);
    ExportSalesIn(), at(12);
    // The opening stock is wanted first by the daily stock (the period's
    // moves only add to each day).
    bookOpeningStock(opening.take());
    ExportArchiveStock(), at(14);
    ExportParComp(), at(15);
    ExportOutlets(), at(16);
  } catch (...) {
    // The tables made before the failure are written whole; a failure of
    // their writing came before this one and is the one raised.
    writing.pipe.finish();
    throw;
  }
  writing.pipe.finish();
  writing.freeing.finish();
  docs_.clear();
  docsRead_ = false;
  cards_ = {};
  cardsMet_ = false;
}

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

void SwExport::LoadDebts() {
  s_.ListDolg.clear();
  debtOf_.clear();
  // Six calendar months back from this moment: an invoice of that very day
  // (dated without time) falls out.
  const TDateTime from = fromQDateTime(sys::clock().now().addMonths(-6));
  debtsFrom_ = from;
  for (const Invoice& v : invoices(from)) {
    if (v.date < from || !TestTopGrupInList(v.kod, s_.SetGrK)) continue;
    double sum = 0;
    for (const Line& t : v.lines) sum += t.kol * t.czg;
    if (sum > 0) s_.ListDolg.try_emplace(QString::number(v.n), SwDebt{v.n, v.kod, v.date, sum, 0});
  }
  SalesForceStorage& st = salesForceStorage();
  const bool numbered = st.side() == StoreSide::File;
  st.Payments([&](const TAccountRec& r) {
    if (numbered && r.n() <= 0) return;
    auto it = s_.ListDolg.find(QString::number(r.DNom()));
    if (it != s_.ListDolg.end() && r.KodI() == it->second.DocKl) it->second.MoneySum += r.Sum();
  });
  for (const auto& [k, d] : s_.ListDolg)
    if (d.DolgSum() > 1) debtOf_[d.DocKl] += d.DolgSum();
}

double SwExport::ClientDebt(int32_t kod) const {
  auto it = debtOf_.find(kod);
  return it == debtOf_.end() ? 0 : it->second;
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

void SwExport::ExportOutletPriceForms() {
  SwTable t(writing_, path("OLPFORM.DBF"),
          {{"OL_Code", 'C', 25, 0}, {"PayForm_ID", 'N', 11, 0}, {"DTLM", 'C', 14, 0}, {"Status", 'N', 11, 0}});
  QStringList ids;
  if (s_.FlagMainPrice) ids << s_.MainPriceID;
  for (int slot = 0; slot < kSwPriceSlots; ++slot)
    if (!s_.PriceSlotFile(slot).isEmpty()) ids << s_.NameDopPrice[size_t(slot)].trimmed();
  const QString dtlm = swStamp();
  if (!ids.isEmpty())
    forSelectedClients([&](const SfaClient& c) {
      for (const QString& id : ids) t.row({QString::number(c.Kod), id, dtlm, kSwTwo});
    });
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

void SwExport::ExportOutletDebts() {
  SwTable t(writing_, path("OLDEBTS.DBF"), {{"OL_Code", 'C', 25, 0},   {"Debt", 'N', 19, 2},       {"PayDate", 'D', 8, 0},
                                {"CanSale", 'L', 1, 0},    {"Avg_Amount", 'N', 8, 2},  {"Details1", 'C', 50, 0},
                                {"Details2", 'C', 50, 0},  {"Details3", 'C', 50, 0},   {"Details4", 'C', 50, 0},
                                {"Details5", 'C', 50, 0},  {"Details6", 'C', 50, 0},   {"Details7", 'C', 50, 0},
                                {"Details8", 'C', 50, 0},  {"Details9", 'C', 50, 0},   {"Details10", 'C', 50, 0},
                                {"Details11", 'C', 50, 0}, {"Details12", 'C', 50, 0},  {"Details13", 'C', 50, 0},
                                {"Details14", 'C', 50, 0}, {"Details15", 'C', 50, 0},  {"Details16", 'C', 50, 0},
                                {"Details17", 'C', 50, 0}, {"Details18", 'C', 50, 0},  {"Details19", 'C', 50, 0},
                                {"Details20", 'C', 50, 0}, {"DTLM", 'C', 14, 0},       {"Status", 'N', 11, 0}});
  const QString dtlm = swStamp(), none;
  forSelectedClients([&](const SfaClient& c) {
    const double debt = ClientDebt(c.Kod);
    if (debt > 0)
      t.row({QString::number(c.Kod), swNum(debt, 2), QStringLiteral("20000101"), QStringLiteral("TRUE"), kSwZero,
             none, none, none, none, none, none, none, none, none, none,
             none, none, none, none, none, none, none, none, none, none,
             dtlm, kSwTwo});
  });
  t.close();
}

void SwExport::ExportDebtDetails() {
  SwTable t(writing_, path("OLDEBDET.DBF"), {{"OL_Code", 'C', 25, 0},
                                 {"DATE", 'D', 8, 0},
                                 {"COMMENT", 'C', 50, 0},
                                 {"DEBT", 'N', 16, 2},
                                 {"DebTypCode", 'C', 20, 0},
                                 {"DTLM", 'C', 14, 0},
                                 {"Status", 'N', 11, 2},
                                 {"INVOICE_NO", 'C', 58, 0},
                                 {"Qty", 'N', 12, 3},
                                 {"D_OVERDUE", 'N', 16, 2},
                                 {"DOCUMENT", 'C', 58, 0},
                                 {"Merch_id", 'N', 11, 0}});
  const QString dtlm = swStamp();
  for (const auto& [k, d] : s_.ListDolg) {
    if (!(d.DolgSum() > 1)) continue;
    const QString n = QString::number(d.DocNom);
    t.row({QString::number(d.DocKl), swDay8(d.DocDate), QStringLiteral("накл. N ") + n, swNum(d.DolgSum(), 2),
           QStringLiteral("8"), dtlm, kSwTwo, QStringLiteral("RN-") + swDay8(d.DocDate) + QLatin1Char('-') + n, QString(),
           swNum(0, 2), n, kSwZero});
  }
  t.close();
}

void SwExport::ExportSalesOut() {
  SwTable h(writing_, path("SALOUTH.DBF"), {{"Merch_ID", 'C', 11, 0},
                                {"Date", 'D', 8, 0},
                                {"Ol_Code", 'C', 25, 0},
                                {"Order_No", 'C', 100, 0},
                                {"Invoice_No", 'C', 58, 0},
                                {"Status", 'N', 11, 0},
                                {"DateTo", 'D', 8, 0},
                                {"Param1", 'N', 11, 0},
                                {"VatCalcMod", 'N', 11, 0},
                                {"PrintCheck", 'L', 1, 0},
                                {"PrintOrder", 'L', 1, 0},
                                {"DTLM", 'C', 14, 0},
                                {"PrnChkOnly", 'L', 1, 0},
                                {"Doc_Type", 'N', 2, 0},
                                {"WAREH_CODE", 'C', 20, 0}});
  SwTable l(writing_, path("SALOUTLD.DBF"), std::span<const SwFld>(kSwLineFields));
  const bool byNotes = salesForceStorage().SwDocTypeByNotes();
  const QString dtlm = swStamp();
  const QString except = QLatin1Char(';') + s_.EdControlCen.trimmed() + QLatin1Char(';');
  struct Entry {
    Line line;
    double kol;
  };
  std::map<QString, Entry> work;
  for (const Invoice& v : invoices(debtsFrom_)) {
    if (v.date < s_.DatBegin || v.date >= s_.DatEnd) continue;
    const int day = swDayIndex(s_.DatBegin, v.date);
    const QString kod = QString::number(v.kod);
    const QString merch = s_.MerchandiserOfClient(v.kod, GrupOfKl(v.kod));
    const bool control = s_.ControlCen && !except.contains(QLatin1Char(';') + kod + QLatin1Char(';'));
    work.clear();
    for (const Line& t : v.lines) {
      Line x = t;
      if (control && x.czg < x.cz) x.czg = x.cz;
      if (!GroupPasses(s_.SetGr, x.s)) continue;
      // Lines of one goods item at one price net: a sale against a return.
      auto [it, fresh] = work.try_emplace(QString::number(x.nn) + QLatin1Char('=') + FmtNumPoint(15, 8, x.czg),
                                          Entry{x, 0});
      it->second.kol += x.kol;
    }
    const QString date = swDay8(v.date), n = QString::number(v.n);
    const QString saleNo = QStringLiteral("RN-") + date + QStringLiteral("-2-") + n;
    const QString backNo = QStringLiteral("RN-") + date + QStringLiteral("-4-") + n;
    bool sale = false, back = false;
    for (const auto& [key, e] : work) {
      if (l.startLike()) {
        l.setLike(6, kSwZero);
        l.setLike(7, dtlm);
        l.setLike(8, kSwTwo);
        l.setLike(9, QString());
      }
      l.setLike(1, swNum(e.line.pnds, 2));
      l.setLike(2, SwDigits(e.line.nn));
      l.setLike(3, swNum(e.line.czg, 8));
      l.setLike(4, swNum(e.kol, 3));
      l.setLike(5, e.kol >= 0 ? saleNo : backNo);
      l.setLike(10, swNum(e.line.cz, 8));
      l.keepLike();
      s_.ListMove[e.line.nn].M[size_t(day)] -= e.kol;
      (e.kol >= 0 ? sale : back) = true;
    }
    QString type = kSwTwo;
    if (byNotes) {
      const QString a = v.prim.trimmed().toUpper(), b = v.prim2.trimmed().toUpper();
      if (a == QLatin1String("N+1") || b == QLatin1String("N+1")) type = QStringLiteral("9");
      if (a == QLatin1String("SALE") || b == QLatin1String("SALE")) type = QStringLiteral("3");
    }
    // A head for the sales, another for the returns, alike but for the number and the type.
    auto head = [&](const QString& no, const QString& docType) {
      h.row({merch, date, kod, QString(), no, kSwTwo, date, QStringLiteral("1"), QStringLiteral("1"), kSwFalse, kSwFalse,
             dtlm, kSwFalse, docType, s_.WarehCode});
    };
    if (sale) head(saleNo, type);
    if (back) head(backNo, QStringLiteral("4"));
    s_.ListCodeKl.insert(kod);
  }
  h.close();
  l.close();
}

void SwExport::ExportSalesIn() {
  SwTable h(writing_, path("SALINH.DBF"), {{"Date", 'D', 8, 0},
                               {"Invoice_No", 'C', 58, 0},
                               {"Status", 'N', 11, 0},
                               {"VatCalcMod", 'N', 11, 0},
                               {"DTLM", 'C', 14, 0},
                               {"Doc_Type", 'N', 2, 0},
                               {"WAREH_CODE", 'C', 20, 0},
                               {"Custdoc_No", 'C', 58, 0}});
  SwTable l(writing_, path("SALINLD.DBF"), std::span<const SwFld>(kSwLineFields).first(kSwInLineFields));
  const QString dtlm = swStamp();
  salesForceStorage().SwReceipts(s_.DatBegin, s_.DatEnd, [&](const SwReceipt& r) {
    if (!r.done || r.n <= 0 || r.date < s_.DatBegin || r.date >= s_.DatEnd) return;
    const int day = swDayIndex(s_.DatBegin, r.date);
    const QString date = swDay8(r.date), n = QString::number(r.n);
    const QString inNo = QStringLiteral("PN-") + date + QStringLiteral("-1-") + n;
    const QString backNo = QStringLiteral("PN-") + date + QStringLiteral("-4-") + n;
    bool in = false, back = false;
    for (const SwReceiptLine& t : r.lines) {
      if (!GroupPasses(s_.SetGr, t.s)) continue;
      const QString c = QString::number(t.nn);
      l.row({swNum(t.pnds, 2), c, swNum(t.cz, 8), swNum(t.kol, 3), t.kol >= 0 ? inNo : backNo, kSwZero, dtlm, kSwTwo});
      s_.ListMove[t.nn].M[size_t(day)] += t.kol;
      (t.kol >= 0 ? in : back) = true;
    }
    auto head = [&](const QString& no, const QString& docType) {
      h.row({date, no, kSwTwo, QStringLiteral("1"), dtlm, docType, s_.WarehCode, QString()});
    };
    if (in) head(inNo, QStringLiteral("1"));
    if (back) head(backNo, QStringLiteral("4"));
  });
  h.close();
  l.close();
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

void SwExport::ExportParComp() {
  SwTable t(writing_, path("PARCOMP.DBF"), {{"PComp_Code", 'C', 25, 0}, {"PC_Name", 'C', 50, 0},   {"PC_Addr", 'C', 80, 0},
                                {"PC_Zkpo", 'C', 20, 0},    {"PC_Tax_Num", 'C', 20, 0}, {"PC_Vat_Num", 'C', 10, 0},
                                {"PC_B_Name", 'C', 80, 0},  {"PC_B_MFO", 'C', 20, 0},   {"PC_B_Acc", 'C', 30, 0},
                                {"DTLM", 'C', 14, 0},       {"Status", 'N', 11, 0},     {"PC_Direct", 'C', 50, 0},
                                {"PC_Phone", 'C', 20, 0},   {"PC_Fax", 'C', 20, 0},     {"PC_EMail", 'C', 50, 0},
                                {"PC_Account", 'C', 50, 0}, {"PC_Acc_Ph", 'C', 20, 0},  {"PC_MManag", 'C', 50, 0},
                                {"PC_MM_Ph", 'C', 20, 0},   {"PC_PManag", 'C', 50, 0}});
  const QString dtlm = swStamp(), none;
  forSelectedClients([&](const SfaClient& c) {
    t.row({QString::number(c.Kod), c.Name.left(50), none, none, none, none, none, none, none, dtlm, kSwTwo, none, none,
           none, none, none, none, none, none, none});
  });
  t.close();
}

void SwExport::ExportOutlets() {
  SwTable t(writing_, path("OUTLETS.DBF"), {{"OL_ID", 'N', 20, 0},       {"OL_Code", 'C', 25, 0},     {"SubType_ID", 'N', 11, 0},
                                {"Area_ID", 'N', 11, 0},     {"Name", 'C', 255, 0},       {"Trade_Name", 'C', 255, 0},
                                {"Director", 'C', 50, 0},    {"Address", 'C', 255, 0},    {"Deliv_Addr", 'C', 255, 0},
                                {"Telephone", 'C', 20, 0},   {"Fax", 'C', 20, 0},         {"EMail", 'C', 50, 0},
                                {"Accountant", 'C', 50, 0},  {"Acc_Phone", 'C', 20, 0},   {"M_Manager", 'C', 50, 0},
                                {"MM_Phone", 'C', 20, 0},    {"P_Manager", 'C', 50, 0},   {"Open_Time", 'C', 5, 0},
                                {"Close_Time", 'C', 5, 0},   {"Break_From", 'C', 5, 0},   {"Break_To", 'C', 5, 0},
                                {"ZKPO", 'C', 20, 0},        {"IPN", 'C', 20, 0},         {"VATN", 'C', 20, 0},
                                {"RR", 'C', 20, 0},          {"BankCode", 'C', 20, 0},    {"BankName", 'C', 50, 0},
                                {"BankAddr", 'C', 50, 0},    {"DTLM", 'C', 14, 0},        {"Owner_ID", 'N', 11, 0},
                                {"CONTR_NUM", 'C', 50, 0},   {"CONTR_DATE", 'D', 8, 0},   {"Status", 'N', 11, 0},
                                {"PComp_Code", 'C', 25, 0},  {"DC_Allow", 'N', 3, 0},     {"OLDistCent", 'C', 25, 0},
                                {"OLDistShar", 'N', 7, 3},   {"DC_Deliver", 'L', 1, 0},   {"DC_Payer", 'L', 1, 0},
                                {"Lic_Usage", 'N', 5, 0},    {"CNTR_DT_F", 'D', 8, 0}});
  const QString dtlm = swStamp(), none;
  const QString logical = salesForceStorage().SwOutletLogicals() ? kSwFalse : QString();
  forSelectedClients([&](const SfaClient& c) {
    const QString k = QString::number(c.Kod);
    t.row({kSwZero, k, kSwZero, kSwZero, c.Name, c.Name, kSwDash, c.Adress, c.Adress, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash,
           kSwDash, kSwDash, kSwDash, kSwTime0, kSwTime0, kSwTime0, kSwTime0, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash, kSwDash, dtlm,
           s_.MerchandiserOfClient(c.Kod, GrupOfKl(c.Kod)), none, none, kSwTwo, k, none, none, none, logical, logical,
           kSwZero, none});
  });
  t.close();
}

}  // namespace lmw::sfa
