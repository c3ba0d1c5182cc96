#pragma once
// Inside the SalesWorks export's sources only: a table of "\OUT" and the
// values of its rows, the writing of a run's tables on a thread of their
// own, and the texts every table's rows share.
#include <QDate>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <charconv>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/NumberText.h"
#include "base/dates/DateTime.h"
#include "base/text/CodePage.h"
#include "common/office/DBF.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "exchange/salesforce/shared/WriteBuffer.h"
#include "exchange/salesforce/shared/WritePipe.h"
#include "platform/fs/Fd.h"
#include "platform/sys/Clock.h"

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

struct SwFld {
  const char* name;
  char type;  // C, N, D, L
  int size, dec;
};

inline dbf::TFLDType swType(char t) {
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

inline QString swCode(double nn) { return CodeText(nn); }
inline SwNumber swNum(double x, int d) { return {x, d}; }
inline QString swDay8(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyyMMdd")); }
inline const QString kSwTwo = QStringLiteral("2"), kSwZero = QStringLiteral("0"), kSwDash = QStringLiteral("-"),
              kSwFalse = QStringLiteral("FALSE"), kSwTime0 = QStringLiteral("00:00");

// The time of writing of a table's rows, "yyyymmdd hh:nn".
inline QString swStamp() { return sys::clock().now().toString(QStringLiteral("yyyyMMdd hh:mm")); }

}  // namespace lmw::sfa
