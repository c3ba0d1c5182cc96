#pragma once
// Inside the tax books' sources only: the report file of a run, closed
// whatever happens to the run; the progress window hidden at the end; and a
// header file walked with its lines under the copy switch and the read lock.
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

// The shared period: its first day and its end day (not in the period).
inline void bookPeriod(TDateTime& b, TDateTime& e) {
  const TParamRec& p = ParamRec();
  b = EncodeDateSafe(p.db, p.mb, p.gb);
  e = EncodeDateSafe(p.de, p.me, p.ge);
}
// Fixed point with 2 decimals right-aligned in w (a longer number widens it).
inline QString bookFixed(double v, int w) { return QString::number(v, 'f', 2).rightJustified(w); }

// The short date text of a day, remembered for the next row: the books'
// rows come in date order, and the text of a day costs a time-zone lookup.
class BookDateText {
 public:
  const QString& operator()(TDateTime t) {
    if (t != last_ || text_.isNull()) {
      last_ = t;
      text_ = DateToShortStr(t);
    }
    return text_;
  }

 private:
  TDateTime last_ = 0;
  QString text_;
};

// A cell and its "|": the text right-aligned, or left-aligned and cut.
inline QString bookCellR(const QString& s, int w) { return s.rightJustified(w) + QLatin1Char('|'); }
inline QString bookCellL(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true) + QLatin1Char('|'); }

// The same cells added to a line being built (a book's rows reuse one line).
inline void appendCellR(QString& line, QStringView s, int w) {
  if (s.size() < w) line.resize(line.size() + (w - s.size()), QLatin1Char(' '));
  line.append(s);
  line.append(QLatin1Char('|'));
}
inline void appendCellL(QString& line, QStringView s, int w) {
  line.append(s.size() > w ? s.first(w) : s);
  if (s.size() < w) line.resize(line.size() + (w - s.size()), QLatin1Char(' '));
  line.append(QLatin1Char('|'));
}
inline void appendIntCellR(QString& line, int v, int w) {
  char b[16];
  const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
  if (n < w) line.resize(line.size() + (w - n), QLatin1Char(' '));
  line.append(QLatin1StringView(b, n));
  line.append(QLatin1Char('|'));
}

struct BookFile {
  explicit BookFile(const QString& name) {
    RepTextFile().assign(globals().DirTemp + QLatin1Char('/') + name);
    RepTextFile().rewrite();
  }
  // The close may report the print's last failed write; it stays quiet
  // while another error unwinds.
  ~BookFile() noexcept(false) { RepTextFile().close(); }
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;
};

struct HideProgress {
  const std::function<void(int, int)>& p;
  ~HideProgress() {
    if (p) p(-1, 0);
  }
};

// A read of the data folder: the switch to the database copy when the
// operator asks for it, then the store's read lock; both given back when
// the read ends, on an error too (the lock first).
class BookStoreRead {
 public:
  BookStoreRead() {
    copy_.UseCopy();
    lock_.emplace(FlatLockRead);
  }

 private:
  RepCopySwitch copy_;
  std::optional<FlatStoreLocker> lock_;
};

// A header file with its lines; the copy switch and the lock are the
// caller's (several passes share them). InPlace gives the lines where they
// lie in the line file's read window (valid while fn runs), not a copy.
template <class Head, bool InPlace = false, class Fn>
void walkBookFile(const StoreFile& zf, const StoreFile& tf, int stage, const std::function<void(int, int)>& progress,
                  Fn fn) {
  const qint64 total = std::max<qint64>(1, QFileInfo(zf.path).size() / qint64(Head::kSize));
  qint64 at = 0;
  auto each = [&](const Head& h, auto lines) {
    if (progress && at % kWalkChunk == 0) progress(stage, int(at * 100 / total));
    ++at;
    fn(h, lines);
  };
  if constexpr (InPlace)
    forEachDocumentInPlace<Head>(zf.path, tf.path, each);
  else
    forEachDocument<Head>(zf.path, tf.path, each);
}

// The money file's records in file order (the caller holds the lock).
template <class Fn>
void walkMoneyFile(int stage, const std::function<void(int, int)>& progress, Fn fn) {
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) fn(b);
    if (progress && n > 0) progress(stage, int(std::min<qint64>(n, i + kWalkChunk) * 100 / n));
  }
  money.close();
}

}  // namespace lmw::reports
