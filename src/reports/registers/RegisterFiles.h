#pragma once
// Guards of the registers' readers: a record file closed and a query's
// cursor closed on every way out, errors of the closing swallowed; and the
// fixed-width text pieces of their prints.
#include <QString>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "platform/fb/Query.h"
#include "store/TypedFile.h"

namespace lmw::reports::regfiles {

template <class R>
struct OpenFile {
  explicit OpenFile(const StoreFile& f) : file(f) { file.open(); }
  ~OpenFile() {
    try {
      file.close();
    } catch (...) {
    }
  }
  TypedFile<R> file;
};

struct QueryCloser {
  fb::Query* q;
  ~QueryCloser() {
    try {
      if (q) q->close();
    } catch (...) {
    }
  }
};

inline QString padCut(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }
inline QString right(const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); }
inline QString num(int w, int v) { return right(QString::number(v), w); }
// Two decimals, rounded as the program rounds money, right-aligned in w.
inline QString money(int w, double x) { return right(QString::number(RoundDig(2, x) + 0.0, 'f', 2), w); }
// The text of a frame line n wide, as the report frame writes it.
inline QString frame(int n) { return QLatin1Char('+') + QString(qMax(0, n - 2), QLatin1Char('-')) + QLatin1Char('+'); }
inline QString blanks(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }
inline QString shortDate(TDateTime x) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, x, fs);
}

}  // namespace lmw::reports::regfiles
